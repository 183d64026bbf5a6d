#include "import/ImageKind.h"

#include "import/CvImage.h"

#include <algorithm>
#include <opencv2/imgproc.hpp>

namespace pinxel {

namespace {
constexpr int kLook = 400;                 // the longest side of the copy looked at
constexpr double kDetailLevel = 20;        // a pixel this far from its blurred surround is detail...
constexpr double kUniformDetail = 0.0005;  // ...and an image with less than this share of such pixels is uniform
constexpr int kPaperChroma = 48;           // paper is nearly grey...
constexpr int kPaperLightest = 110;        // ...light...
constexpr int kPaperBelowLocal = 40;       // ...and not much darker than the lightest around it
constexpr double kLinePaper = 0.6;         // a line drawing is mostly paper...
constexpr double kLineMasses = 0.02;       // ...and what is not paper is thin: hardly anything survives an erosion
}  // namespace

ImageKind ClassifyImage(const QImage& image) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return ImageKind::Uniform;
  const cv::Size look =
      FitSize({image.width(), image.height()}, {std::min(kLook, image.width()), std::min(kLook, image.height())});
  const cv::Mat bgr = ResizedBgr(image, look);
  const double total = double(bgr.total());
  const double side = std::max(look.width, look.height);

  cv::Mat blurred, difference;
  cv::GaussianBlur(bgr, blurred, {0, 0}, std::max(1.0, side / 60));
  cv::absdiff(bgr, blurred, difference);
  cv::Mat strongest = difference.reshape(1, int(bgr.total())), channelMax;
  cv::reduce(strongest, channelMax, 1, cv::REDUCE_MAX);
  if (cv::countNonZero(channelMax > kDetailLevel) < kUniformDetail * total) return ImageKind::Uniform;

  cv::Mat gray, chroma, lowest, highest;
  cv::cvtColor(bgr, gray, cv::COLOR_BGR2GRAY);
  cv::Mat pixels = bgr.reshape(1, int(bgr.total()));
  cv::reduce(pixels, highest, 1, cv::REDUCE_MAX);
  cv::reduce(pixels, lowest, 1, cv::REDUCE_MIN);
  chroma = cv::Mat(highest - lowest).reshape(1, bgr.rows);
  const int radius = std::max(2, int(side / 60));
  cv::Mat localLightest;
  cv::dilate(gray, localLightest, cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * radius + 1, 2 * radius + 1}));
  const cv::Mat paper = (chroma < kPaperChroma) & (gray >= kPaperLightest) & (gray + kPaperBelowLocal >= localLightest);
  if (cv::countNonZero(paper) < kLinePaper * total) return ImageKind::ColourPicture;

  // Strokes vanish in an erosion a few pixels wide; filled colour fields and shading do not.
  cv::Mat masses;
  cv::erode(~paper, masses, cv::getStructuringElement(cv::MORPH_ELLIPSE, {5, 5}));
  return cv::countNonZero(masses) <= kLineMasses * total ? ImageKind::LineDrawing : ImageKind::ColourPicture;
}

}  // namespace pinxel
