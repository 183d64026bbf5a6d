#include "import/CvImage.h"

#include "import/CleanPage.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace pinxel {

cv::Size FitSize(cv::Size size, cv::Size box) {
  const double scale = std::min(double(box.width) / size.width, double(box.height) / size.height);
  return {std::clamp(int(std::lround(size.width * scale)), 1, box.width),
          std::clamp(int(std::lround(size.height * scale)), 1, box.height)};
}

cv::Mat ResizedBgr(const QImage& image, cv::Size size) {
  QImage paper = OnWhitePaper(image);
  if (paper.format() != QImage::Format_RGB32) paper = paper.convertToFormat(QImage::Format_RGB32);
  // Format_RGB32 lies in memory as B, G, R, 255 on a little-endian machine.
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
  const cv::Mat wrapped(paper.height(), paper.width(), CV_8UC4, const_cast<uchar*>(paper.constBits()),
                        size_t(paper.bytesPerLine()));
  const bool shrinking = size.width < paper.width() && size.height < paper.height();
  cv::Mat resized;
  const int whole = shrinking ? std::min(paper.width() / size.width, paper.height() / size.height) : 1;
  if (size == wrapped.size()) {
    resized = wrapped;
  } else if (whole >= 2) {
    // Averaging blocks of whole pixels is many times faster than of fractions; the rest of
    // the way, less than twice, is bilinear.
    cv::Mat blocks;
    cv::resize(wrapped(cv::Rect(0, 0, paper.width() / whole * whole, paper.height() / whole * whole)), blocks,
               {paper.width() / whole, paper.height() / whole}, 0, 0, cv::INTER_AREA);
    cv::resize(blocks, resized, size, 0, 0, blocks.size() == size ? cv::INTER_NEAREST : cv::INTER_LINEAR);
  } else {
    cv::resize(wrapped, resized, size, 0, 0, shrinking ? cv::INTER_AREA : cv::INTER_LINEAR);
  }
  cv::Mat bgr;
  cv::cvtColor(resized, bgr, cv::COLOR_BGRA2BGR);
  return bgr;
}

}  // namespace pinxel
