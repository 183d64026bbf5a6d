/*
 * Measures a cleaned page against the photo it was drawn from and returns figures about how the
 * drawing turned out. Both measures first build an ink mask in which only pixels whose RGB is
 * exactly black count as ink. MeasurePage counts the white areas between lines, the ink share and
 * solid black masses, and it compares the lines with the photo's strong edges inside the placed
 * rectangle. MeasureSubject checks how much of a subject mask's rim is drawn and how the white
 * areas split between the subject and its surroundings. The describe methods turn the figures into
 * readable text with percentages.
 */
#include "tests/import/PageFigures.h"

#include "import/CvImage.h"

#include <algorithm>
#include <opencv2/imgproc.hpp>

namespace pinxel {

namespace {
// White areas of fewer pixels than this count as small, and MeasureSubject skips them.
constexpr int kSmallArea = 400;
// A line pixel within this distance of a strong edge lies on it, and an edge pixel within it of a
// line is drawn.
constexpr int kNear = 8;
constexpr double kStrongEdge = 40;     // Sobel gradient of a colour channel (of 255 per pixel, times 4)...
constexpr double kStrongestEdge = 90;  // ...and the edges that must be drawn
constexpr int kFrame = 14;             // the frame line and its neighbourhood inside the placed picture
}  // namespace

QString PageFigures::describe() const {
  return QStringLiteral(
             "%1 areas (+%2 small), largest %3 %, ink %4 %, masses %5, lines on edges %6 %, edges drawn %7 %")
      .arg(areas)
      .arg(smallAreas)
      .arg(largestShare * 100, 0, 'f', 1)
      .arg(inkShare * 100, 0, 'f', 1)
      .arg(blackMasses ? "yes" : "no")
      .arg(linesOnEdges * 100, 0, 'f', 1)
      .arg(edgesDrawn * 100, 0, 'f', 1);
}

PageFigures MeasurePage(const CleanedPage& page, const QImage& photo) {
  const QImage& image = page.image;
  cv::Mat ink(image.height(), image.width(), CV_8U);
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    // Alpha is masked off, and any colour but pure black is paper, so 0x010101 is not ink.
    for (int x = 0; x < image.width(); ++x) ink.at<uint8_t>(y, x) = (row[x] & 0xffffff) == 0 ? 255 : 0;
  }
  PageFigures figures;
  const double total = double(ink.total());
  figures.inkShare = cv::countNonZero(ink) / total;
  cv::Mat eroded;
  // After a 25x25 erosion a pixel stays only where the whole square around it is ink, so any
  // survivor marks a solid mass at least that large.
  cv::erode(ink, eroded, cv::getStructuringElement(cv::MORPH_RECT, {25, 25}));
  figures.blackMasses = cv::countNonZero(eroded) > 0;

  cv::Mat labels, stats, centroids;
  // Components of the white pixels use 4-connectivity, so ink touching only diagonally still
  // separates areas. Label 0 holds the ink itself, which is why counting starts at 1.
  const int count = cv::connectedComponentsWithStats(ink == 0, labels, stats, centroids, 4, CV_32S);
  int largest = 0;
  for (int i = 1; i < count; ++i) {
    const int area = stats.at<int>(i, cv::CC_STAT_AREA);
    largest = std::max(largest, area);
    ++(area >= kSmallArea ? figures.areas : figures.smallAreas);
  }
  figures.largestShare = largest / total;

  // The photo's edges where the page shows it.
  const QRect placed = page.placedRect;
  // The photo is resized to the placed rectangle so its pixels line up with `lines`, cut from the
  // same rectangle of the ink mask.
  const cv::Mat bgr = ResizedBgr(photo, {placed.width(), placed.height()});
  cv::Mat smooth, dx, dy;
  cv::GaussianBlur(bgr, smooth, {0, 0}, 2);
  cv::Sobel(smooth, dx, CV_32F, 1, 0);
  cv::Sobel(smooth, dy, CV_32F, 0, 1);
  // Each pixel becomes a row of per-channel squared gradients. The row maximum picks the strongest
  // channel, and the square root turns it into a magnitude.
  cv::Mat magnitude = cv::Mat(dx.mul(dx) + dy.mul(dy)).reshape(1, int(smooth.total())), strongest;
  cv::reduce(magnitude, strongest, 1, cv::REDUCE_MAX);
  cv::sqrt(strongest.reshape(1, smooth.rows), strongest);
  const cv::Mat lines = ink(cv::Rect(placed.x(), placed.y(), placed.width(), placed.height()));
  cv::Mat inside(lines.size(), CV_8U, cv::Scalar(0));
  // A picture of 28 pixels or less in width or height leaves `inside` empty, so linesOnEdges
  // becomes 0 and edgesDrawn becomes 1.
  if (lines.cols > 2 * kFrame && lines.rows > 2 * kFrame)
    inside(cv::Rect(kFrame, kFrame, lines.cols - 2 * kFrame, lines.rows - 2 * kFrame)).setTo(255);

  cv::Mat notStrong = (strongest < kStrongEdge), toEdge;
  // The distance is measured to the nearest zero of notStrong, which is the nearest strong edge.
  cv::distanceTransform(notStrong, toEdge, cv::DIST_L2, cv::DIST_MASK_PRECISE);
  const cv::Mat counted = lines & inside;
  const int linePixels = cv::countNonZero(counted);
  figures.linesOnEdges = linePixels ? cv::countNonZero(counted & (toEdge <= kNear)) / double(linePixels) : 0;

  cv::Mat noLine = lines == 0, toLine;
  cv::distanceTransform(noLine, toLine, cv::DIST_L2, cv::DIST_MASK_PRECISE);
  const cv::Mat strongestEdges = (strongest >= kStrongestEdge) & inside;
  const int edgePixels = cv::countNonZero(strongestEdges);
  figures.edgesDrawn = edgePixels ? cv::countNonZero(strongestEdges & (toLine <= kNear)) / double(edgePixels) : 1;
  return figures;
}

QString SubjectFigures::describe() const {
  return QStringLiteral("outline drawn %1 %, %2 areas on the subject, %3 around it")
      .arg(outlineDrawn * 100, 0, 'f', 1)
      .arg(areasInside)
      .arg(areasOutside);
}

SubjectFigures MeasureSubject(const CleanedPage& page, const QImage& subjectMask) {
  constexpr int kOutlineNear = 14;
  const QImage& image = page.image;
  cv::Mat ink(image.height(), image.width(), CV_8U);
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) ink.at<uint8_t>(y, x) = (row[x] & 0xffffff) == 0 ? 255 : 0;
  }
  // The mask where the page shows the photo.
  const QRect placed = page.placedRect;
  // The aspect ratio is ignored so the mask fills the placed rectangle exactly. Values of 128 or
  // more mark the subject.
  const QImage scaled =
      subjectMask.convertToFormat(QImage::Format_Grayscale8).scaled(placed.size(), Qt::IgnoreAspectRatio);
  cv::Mat subject(ink.size(), CV_8U, cv::Scalar(0));
  for (int y = 0; y < scaled.height(); ++y)
    for (int x = 0; x < scaled.width(); ++x)
      subject.at<uint8_t>(placed.y() + y, placed.x() + x) = scaled.constScanLine(y)[x] >= 128 ? 255 : 0;

  SubjectFigures figures;
  std::vector<std::vector<cv::Point>> rims;
  // Only outer rims are taken, with every point kept, so each rim pixel is tested.
  cv::findContours(subject, rims, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
  cv::Mat noLine = ink == 0, toLine;
  cv::distanceTransform(noLine, toLine, cv::DIST_L2, cv::DIST_MASK_PRECISE);
  int rimPixels = 0, drawn = 0;
  for (const auto& rim : rims)
    for (const cv::Point& p : rim) {
      // The subject's rim along the photo's own edge is the frame's.
      if (p.x <= placed.left() + 1 || p.y <= placed.top() + 1 || p.x >= placed.right() - 1 ||
          p.y >= placed.bottom() - 1)
        continue;
      ++rimPixels;
      drawn += toLine.at<float>(p) <= kOutlineNear;
    }
  figures.outlineDrawn = rimPixels ? double(drawn) / rimPixels : 0;

  cv::Mat labels, stats, centroids;
  const int count = cv::connectedComponentsWithStats(ink == 0, labels, stats, centroids, 4, CV_32S);
  std::vector<int> onSubject(size_t(count), 0);
  for (int y = 0; y < labels.rows; ++y) {
    const int* row = labels.ptr<int>(y);
    const auto* in = subject.ptr<uint8_t>(y);
    // For each label this counts its pixels on the subject. Label 0, the ink, is counted too but
    // never read.
    for (int x = 0; x < labels.cols; ++x) onSubject[size_t(row[x])] += in[x] != 0;
  }
  for (int i = 1; i < count; ++i) {
    const int area = stats.at<int>(i, cv::CC_STAT_AREA);
    const cv::Rect box(stats.at<int>(i, cv::CC_STAT_LEFT), stats.at<int>(i, cv::CC_STAT_TOP),
                       stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT));
    // The white margin around the placed photo is no area of the page.
    if (area < kSmallArea || !(box & cv::Rect(placed.x(), placed.y(), placed.width(), placed.height())).area())
      continue;
    // Areas that reach the page's top or left border are left out.
    if (box.x <= 0 || box.y <= 0) continue;
    // An area counts as inside only when more than half of its pixels are on the subject, so 300
    // of 600 counts as outside.
    ++(2 * onSubject[size_t(i)] > area ? figures.areasInside : figures.areasOutside);
  }
  return figures;
}

}  // namespace pinxel
