#include "import/MakePage.h"

#include "import/ImageKind.h"
#include "import/ImportError.h"
#include "import/PhotoPage.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace pinxel {

namespace {
constexpr double kMassSide = 25;        // ink left after an erosion by a square this wide (at 1600x1200)...
constexpr double kLeastMasses = 0.002;  // ...on more than this share of the page is a mass...
constexpr double kGreyestInk = 96;      // ...and where the picture is lighter than this there...
constexpr double kDetailBlur = 4;       // ...and differs from itself blurred this wide (at 1600x1200)...
constexpr double kStrokedDetail = 12;   // ...by less than this on average (no strokes on paper), shading

cv::Mat GrayView(const QImage& gray) {
  return cv::Mat(gray.height(), gray.width(), CV_8U, const_cast<uchar*>(gray.constBits()), size_t(gray.bytesPerLine()));
}

// Pieces of paper a child can colour between the `ink` of a page.
int AreasToColour(const cv::Mat& ink, double unit) {
  cv::Mat pieces, stats, centroids;
  const int count = cv::connectedComponentsWithStats(ink == 0, pieces, stats, centroids, 4, CV_32S);
  int areas = 0;
  for (int i = 1; i < count; ++i) areas += stats.at<int>(i, cv::CC_STAT_AREA) >= SmallestColourableArea * unit * unit;
  return areas;
}

double Unit(const QImage& page) { return std::min(page.width() / 1600.0, page.height() / 1200.0); }

cv::Mat InkOf(const QImage& lines) { return GrayView(lines) < 128; }

// Ink left after an erosion by a wide square: masses, not lines.
cv::Mat Masses(const cv::Mat& ink, double unit) {
  const int side = std::max(3, int(std::lround(kMassSide * unit)));
  cv::Mat masses;
  cv::erode(ink, masses, cv::getStructuringElement(cv::MORPH_RECT, {side, side}));
  return masses;
}

// A line drawing's cleaning draws its lines and its black parts (a sheep's legs, a ladybird's
// spots) around areas to colour. Wide ink (`masses`, not empty) on a page that encloses nothing (a
// light in the middle of a dark screen leaves ink in its corners) is shading taken for ink, and so
// is a mass where the picture itself is grey or lighter and smooth. Where the picture under a mass
// is paper crossed by strokes (a crab's whiskers, hatching closed into a wedge), the mass is the
// drawing's own lines run together: a line drawing all the same.
bool ShadingBecameInk(const CleanedPage& page, const QImage& picture, const cv::Mat& ink, const cv::Mat& masses,
                      double unit) {
  if (AreasToColour(ink, unit) < 2) return true;
  if (cv::countNonZero(masses) <= kLeastMasses * double(masses.total())) return false;
  const cv::Rect placed(page.placedRect.x(), page.placedRect.y(), page.placedRect.width(), page.placedRect.height());
  const QImage source = OnWhitePaper(picture)
                            .copy(page.sourceRect)
                            .scaled(page.placedRect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_Grayscale8);
  const cv::Mat grey = GrayView(source);
  cv::Mat blurred, detail;
  cv::GaussianBlur(grey, blurred, {0, 0}, std::max(1.0, kDetailBlur * unit));
  cv::absdiff(grey, blurred, detail);
  cv::Mat pieces, stats, centroids;
  const cv::Mat placedMasses = masses(placed);
  const int count = cv::connectedComponentsWithStats(placedMasses, pieces, stats, centroids, 8, CV_32S);
  std::vector<double> brightness(size_t(count), 0), strokes(size_t(count), 0);
  for (int y = 0; y < pieces.rows; ++y) {
    const int* piece = pieces.ptr<int>(y);
    const uint8_t* g = grey.ptr<uint8_t>(y);
    const uint8_t* d = detail.ptr<uint8_t>(y);
    for (int x = 0; x < pieces.cols; ++x) {
      brightness[size_t(piece[x])] += g[x];
      strokes[size_t(piece[x])] += d[x];
    }
  }
  double shading = 0;
  for (int i = 1; i < count; ++i) {
    const double area = stats.at<int>(i, cv::CC_STAT_AREA);
    if (brightness[size_t(i)] >= kGreyestInk * area && strokes[size_t(i)] < kStrokedDetail * area) shading += area;
  }
  return shading > kLeastMasses * double(masses.total());
}
}  // namespace

CleanedPage MakeColouringPage(const QImage& image, const CleanOptions& options) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0)
    throw ImportError(ImportProblem::Empty, "Obrázek je prázdný.");
  // An almost uniform image goes the line drawing's way too: on a small copy, the faint
  // 1-pixel lines of a large scan look uniform as well, and the cleaning finds them, or
  // refuses a page without lines (or makes the blank new-picture page).
  const ImageKind kind = ClassifyImage(image);
  if (kind == ImageKind::ColourPicture) return PhotoPage(image, options);
  CleanedPage page = CleanLinePage(image, options);
  if (!options.requireLines) return page;
  const QImage lines = page.image.convertToFormat(QImage::Format_Grayscale8);
  const double unit = Unit(lines);
  const cv::Mat ink = InkOf(lines), masses = Masses(ink, unit);
  const bool wideInk = cv::countNonZero(masses) > 0;
  // An almost uniform image's cleaning finds its faint lines, thin and closed around areas; what
  // it finds on a wall photographed in dim light is grain: blobs, closed around nothing.
  if (kind == ImageKind::Uniform) {
    if (wideInk || AreasToColour(ink, unit) < 2) throw NoLinesError();
    return page;
  }
  // A pale, softly shaded photo (a shaken, blurred one) passes for paper with a few strokes, and
  // the cleaning turns its shading into black masses: it is a picture of areas.
  if (wideInk && ShadingBecameInk(page, image, ink, masses, unit)) return PhotoPage(image, options);
  return page;
}

}  // namespace pinxel
