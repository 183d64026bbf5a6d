// The yardstick for start-up time: a bare Qt window that loads one bitmap and paints it.
// Prints the wall-clock time of its first paint and quits.
#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace pinxel {

namespace {
// With PINXEL_STARTUP_TRACE set, the time of each step in the line format of the program's
// own start-up trace (timeline.sh reads both). The yardstick links none of the program's code.
void StartupStamp(const char* what) {
  static const bool traceOn = std::getenv("PINXEL_STARTUP_TRACE") != nullptr;
  if (!traceOn) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::fprintf(stderr, "startup_stamp_us=%lld %s\n",
               static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()), what);
}

class BitmapWindow : public QWidget {
public:
  explicit BitmapWindow(QImage image) : m_image(std::move(image)) {}

protected:
  void paintEvent(QPaintEvent*) override {
    if (!m_reported) StartupStamp("paint area: first paint begins");
    QPainter painter(this);
    painter.drawImage(rect(), m_image);
    if (!m_reported) {
      StartupStamp("paint area: first paint done");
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
  StartupStamp("main");
  QApplication app(argc, argv);
  StartupStamp("application object (platform plugin, X connection)");
  if (argc < 2) {
    std::fputs("usage: bare_window IMAGE\n", stderr);
    return 2;
  }
  BitmapWindow window(QImage(QString::fromLocal8Bit(argv[1])));
  window.setWindowFlag(Qt::FramelessWindowHint);
  window.setGeometry(window.screen()->availableGeometry());
  StartupStamp("bitmap loaded");
  window.showMaximized();
  StartupStamp("main window shown");
  return app.exec();
}
