// The yardstick for `pinx scale --repeat`: cv::resize (INTER_LINEAR, 4 channels, one
// thread) timed the same way. The image is read and made RGB32 as pinx reads it, the first
// run makes the result and the others resize into it again; the last line is the median
// of those others.
//   bench_cv_scale IN W H [--repeat N]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace pinxel {

namespace {

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  const std::size_t middle = times.size() / 2;
  return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

int Usage() {
  std::fprintf(stderr, "usage: bench_cv_scale IN W H [--repeat N]\n");
  return 2;
}

}  // namespace

}  // namespace pinxel

using namespace pinxel;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() != 3 && !(args.size() == 5 && args[3] == "--repeat")) return Usage();
  bool widthOk = false, heightOk = false, repeatOk = true;
  const int width = args[1].toInt(&widthOk), height = args[2].toInt(&heightOk);
  const int repeat = args.size() == 5 ? args[4].toInt(&repeatOk) : 1;
  if (!widthOk || !heightOk || !repeatOk || width < 1 || height < 1 || width > 16384 || height > 16384 || repeat < 1)
    return Usage();
  QImageReader reader(args[0]);
  QImage image = reader.read();
  if (image.isNull()) {
    std::fprintf(stderr, "Cannot read the image: %s\n", qPrintable(reader.errorString()));
    return 1;
  }
  if (image.hasAlphaChannel()) {
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, image);
    image = paper;
  }
  image = image.convertToFormat(QImage::Format_RGB32);

  cv::setNumThreads(1);
  cv::Mat source(image.height(), image.width(), CV_8UC4);
  for (int y = 0; y < source.rows; ++y)
    std::memcpy(source.ptr(y), image.constScanLine(y), std::size_t(source.cols) * 4);
  QElapsedTimer timer;
  timer.start();
  cv::Mat result;
  cv::resize(source, result, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
  const double firstMs = double(timer.nsecsElapsed()) / 1e6;
  std::vector<double> times;
  for (int run = 1; run < repeat; ++run) {
    timer.start();
    cv::resize(source, result, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
    times.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  if (times.empty()) times.push_back(firstMs);
  std::printf("%dx%d -> %dx%d\n", source.cols, source.rows, result.cols, result.rows);
  std::printf("first_ms=%.3f\n", firstMs);
  std::printf("median_ms=%.3f\n", Median(times));
  return 0;
}
