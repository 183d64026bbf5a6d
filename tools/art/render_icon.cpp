// Renders the program's SVG icon as a square PNG for the desktop's icon theme.
//   render_icon ICON.svg OUTPUT.png SIZE
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  bool ok = false;
  const int size = args.size() == 4 ? args[3].toInt(&ok) : 0;
  if (!ok || size <= 0 || size > 4096) {
    std::fputs("usage: render_icon ICON.svg OUTPUT.png SIZE\n", stderr);
    return 2;
  }
  QSvgRenderer svg(args[1]);
  if (!svg.isValid()) {
    std::fprintf(stderr, "%s: not a readable SVG picture\n", qPrintable(args[1]));
    return 1;
  }
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.setAspectRatioMode(Qt::KeepAspectRatio);
    svg.render(&painter, QRectF(0, 0, size, size));
  }
  if (!image.save(args[2], "PNG")) {
    std::fprintf(stderr, "%s: cannot write\n", qPrintable(args[2]));
    return 1;
  }
  return 0;
}
