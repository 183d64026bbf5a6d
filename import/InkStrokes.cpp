#include "import/InkStrokes.h"

#include "import/NearestFill.h"
#include "import/Regions.h"

#include <algorithm>
#include <vector>

#include <opencv2/imgproc.hpp>

namespace pinxel {

namespace {
constexpr int kDarkInk = 80;   // grey level: a drawn line, not a shadow
constexpr int kBlackInk = 45;  // grey level: black ink, not a dark colour (a brown door)
}  // namespace

DarkStrokes::DarkStrokes(const cv::Mat& bgr, int thickest) {
  cv::Mat grey;
  cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
  // A closing wider than a stroke fills it with its surroundings' brightness; the difference
  // (black-hat) is large only on dark things thinner than that.
  const int side = 2 * std::max(1, thickest / 2) + 1;
  const cv::Mat square = cv::getStructuringElement(cv::MORPH_RECT, {side, side});
  cv::Mat hat;
  cv::morphologyEx(grey, hat, cv::MORPH_BLACKHAT, square);
  constexpr int kContrast = 70;  // ink, not shading: dark and far below its ground
  const cv::Mat ink = (hat > kContrast) & (grey < kDarkInk);

  cv::Mat stats, centroids;
  const int count = cv::connectedComponentsWithStats(ink, m_pieces, stats, centroids, 8, CV_32S);
  m_extent.assign(size_t(count), 0);
  for (int i = 1; i < count; ++i)
    m_extent[size_t(i)] = std::max(stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT));
}

cv::Mat DarkStrokes::LongerThan(int shortest) const {
  cv::Mat strokes(m_pieces.size(), CV_8U, cv::Scalar(0));
  for (int y = 0; y < m_pieces.rows; ++y) {
    const int* row = m_pieces.ptr<int>(y);
    auto* out = strokes.ptr<uint8_t>(y);
    for (int x = 0; x < m_pieces.cols; ++x) out[x] = row[x] > 0 && m_extent[size_t(row[x])] >= shortest ? 255 : 0;
  }
  // The anti-aliased rim is half ink, half ground: it goes with the stroke.
  cv::dilate(strokes, strokes, cv::getStructuringElement(cv::MORPH_RECT, {5, 5}));
  return strokes;
}

void PaintOverStrokes(cv::Mat& bgr, const cv::Mat& strokes) { FillFromNearest<cv::Vec3b>(bgr, strokes); }

double EdgeShareOnStrokes(const cv::Mat& edge, double sharp, const cv::Mat& strokes) {
  const cv::Mat strong = edge > sharp;
  const int all = cv::countNonZero(strong);
  if (all == 0) return 0;
  // The edge of a stroke lies just outside its blended rim.
  cv::Mat near;
  cv::dilate(strokes, near, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
  return double(cv::countNonZero(strong & near)) / all;
}

namespace {
// Where the picture off the strokes falls apart into pieces the strokes enclose, every stroke
// pixel joins the piece nearest to it: the pieces then meet on the strokes' centre lines,
// closed wherever the strokes were closed. The pixels where two pieces meet, both sides.
cv::Mat WhereEnclosedPiecesMeet(const cv::Mat& strokes) {
  cv::Mat pieces;
  cv::connectedComponents(strokes == 0, pieces, 4, CV_32S);
  FillFromNearest<int>(pieces, strokes);
  return LabelBoundaries(pieces);
}
}  // namespace

cv::Mat StrokeCentreLines(const cv::Mat& strokes, int thickest) {
  if (cv::countNonZero(strokes) == 0) return cv::Mat(strokes.size(), CV_8U, cv::Scalar(0));
  // A stroke that ends open (an antenna, a ray, a mouth) encloses nothing: the inner part of it,
  // a fixed share of its own width, a band along its middle with rounded ends and no spurs.
  cv::Mat distance, widest;
  cv::distanceTransform(strokes > 0, distance, cv::DIST_L2, cv::DIST_MASK_5);
  const int side = 2 * std::max(1, thickest) + 1;
  cv::dilate(distance, widest, cv::getStructuringElement(cv::MORPH_ELLIPSE, {side, side}));
  const cv::Mat band = (distance >= 0.75 * widest) & (distance > 0);
  return band | WhereEnclosedPiecesMeet(strokes);
}

namespace {
// Blurred a little where masses are looked for: JPEG's noise along a rim would make a part
// about as wide as the limit of a mass one in some places and not in others.
cv::Mat DarkerThan(const cv::Mat& bgr, int level, bool blurred) {
  cv::Mat grey;
  cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
  if (blurred) cv::GaussianBlur(grey, grey, {0, 0}, 1.5);
  return grey < level;
}

// An opening keeps only what is wider than its element: the masses, their rims rounded.
cv::Mat WiderThan(const cv::Mat& mask, int widest) {
  cv::Mat masses;
  const int side = 2 * std::max(1, widest / 2) + 1;
  cv::morphologyEx(mask, masses, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_ELLIPSE, {side, side}));
  return masses;
}
}  // namespace

cv::Mat DarkMasses(const cv::Mat& bgr, int widest) { return WiderThan(DarkerThan(bgr, kDarkInk, true), widest); }

cv::Mat BlackMasses(const cv::Mat& bgr, int widest) { return WiderThan(DarkerThan(bgr, kBlackInk, true), widest); }

cv::Mat DrawnInk(const cv::Mat& bgr, const cv::Mat& masses) {
  // Slivers left at a mass's corners and rims would be lines too thin to hold at small sizes.
  cv::Mat ink = DarkerThan(bgr, kDarkInk, false) & ~masses;
  cv::morphologyEx(ink, ink, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_ELLIPSE, {5, 5}));
  return ink;
}

}  // namespace pinxel
