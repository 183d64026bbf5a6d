/*
 * Starts a Qt application showing one label until it closes.
 */
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window(QStringLiteral("Pinxel"));
  window.show();
  return app.exec();
}
