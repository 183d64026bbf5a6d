// The yardstick for start-up time: a bare Qt window that loads one bitmap and paints it.
// Prints the wall-clock time of its first paint and quits.
#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace pinxel {

namespace {
class BitmapWindow : public QWidget {
public:
  explicit BitmapWindow(QImage image) : m_image(std::move(image)) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(rect(), m_image);
    if (!m_reported) {
      m_reported = true;
      std::printf("first_paint_epoch_ms=%lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
      std::fflush(stdout);
      QTimer::singleShot(0, qApp, &QApplication::quit);
    }
  }

private:
  QImage m_image;
  bool m_reported = false;
};
}  // namespace

}  // namespace pinxel

using namespace pinxel;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fputs("usage: bare_window IMAGE\n", stderr);
    return 2;
  }
  BitmapWindow window(QImage(QString::fromLocal8Bit(argv[1])));
  window.setWindowFlag(Qt::FramelessWindowHint);
  window.setGeometry(window.screen()->availableGeometry());
  window.showMaximized();
  return app.exec();
}
