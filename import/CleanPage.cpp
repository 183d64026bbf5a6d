#include "import/CleanPage.h"

#include "import/ImportError.h"
#include "import/InkMap.h"
#include "import/MaskOps.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace pinxel {

namespace {
// Sizes in pixels of a 1600x1200 page; other page sizes scale them.
constexpr int kMargin = 24;              // white around the fitted drawing
constexpr int kRim = 2;                  // faint ink this far from certain ink belongs to it
constexpr double kSpeck = 10;            // ink pieces that fit into a square this size are specks
constexpr double kGapRadius = 5;         // with the thickening, closes gaps of about 3 times this
constexpr double kThinRadius = 3;        // lines that cannot hold a disk of this radius are thin...
constexpr double kThickenRadius = 3;     // ...and grow by this on each side
constexpr double kSmoothRadius = 2;      // ragged edges are straightened over about twice this
constexpr double kPinholePixels = 100;   // paper pieces smaller than this are filled
constexpr double kSmallestCrop = 0.25;   // a lone small mark is not blown up beyond this share of the input
constexpr double kLongestCrossing = 40;  // ink along the picture's edge longer than this runs along it

QImage PageFromMask(const Plane& mask) {
  QImage image(mask.width, mask.height, QImage::Format_RGB32);
  for (int y = 0; y < mask.height; ++y) {
    const uint8_t* in = mask.row(y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < mask.width; ++x) out[x] = in[x] ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
  }
  return image;
}

// The source rectangle under `bounds` of a resize of a width x height source to `resized`.
QRect SourceRect(QRect bounds, QSize source, QSize resized) {
  const auto first = [](int v, int from, int to) { return int(qint64(v) * from / to); };
  const auto end = [](int v, int from, int to) { return int((qint64(v) * from + to - 1) / to); };
  return QRect(QPoint(first(bounds.left(), source.width(), resized.width()),
                      first(bounds.top(), source.height(), resized.height())),
               QPoint(end(bounds.right() + 1, source.width(), resized.width()) - 1,
                      end(bounds.bottom() + 1, source.height(), resized.height()) - 1));
}

// Grows `rect` about its centre to at least `least`, staying inside `within`.
QRect AtLeast(QRect rect, QSize least, QRect within) {
  const auto grow = [](int start, int length, int wanted, int limitStart, int limitLength) {
    if (length >= wanted) return std::pair(start, length);
    wanted = std::min(wanted, limitLength);
    start = std::clamp(start - (wanted - length) / 2, limitStart, limitStart + limitLength - wanted);
    return std::pair(start, wanted);
  };
  const auto [x, w] = grow(rect.x(), rect.width(), least.width(), within.x(), within.width());
  const auto [y, h] = grow(rect.y(), rect.height(), least.height(), within.y(), within.height());
  return QRect(x, y, w, h);
}

// A line that runs off the picture (a ground, a water's surface) closes the areas on either side
// against the picture's edge: on the page it runs on through the margin to the page's edge, or
// the areas would run together around its end. Only where the crop reaches the picture's edge,
// and only for ink crossing the edge, not running along it (a frame around the picture).
void ExtendLinesOverTheEdge(Plane& mask, QRect placed, QRect crop, QRect whole, int longest) {
  const auto extend = [&](bool horizontal, int edge, int outwards) {
    // Runs of ink along the placed edge; each short one is carried straight out to the page's edge.
    const int length = horizontal ? placed.height() : placed.width();
    const auto at = [&](int i) -> uint8_t& {
      return horizontal ? mask.row(placed.y() + i)[edge] : mask.row(edge)[placed.x() + i];
    };
    for (int i = 0; i < length;) {
      if (!at(i)) {
        ++i;
        continue;
      }
      int end = i;
      while (end < length && at(end)) ++end;
      if (end - i <= longest)
        for (int j = i; j < end; ++j) {
          if (horizontal)
            for (int x = edge + outwards; x >= 0 && x < mask.width; x += outwards) mask.row(placed.y() + j)[x] = 1;
          else
            for (int y = edge + outwards; y >= 0 && y < mask.height; y += outwards) mask.row(y)[placed.x() + j] = 1;
        }
      i = end;
    }
  };
  if (crop.left() == whole.left()) extend(true, placed.left(), -1);
  if (crop.right() == whole.right()) extend(true, placed.right(), 1);
  if (crop.top() == whole.top()) extend(false, placed.top(), -1);
  if (crop.bottom() == whole.bottom()) extend(false, placed.bottom(), 1);
}

QSize FitInto(QSize size, QSize box) {
  const double scale = std::min(double(box.width()) / size.width(), double(box.height()) / size.height());
  return QSize(std::clamp(int(std::lround(size.width() * scale)), 1, box.width()),
               std::clamp(int(std::lround(size.height() * scale)), 1, box.height()));
}
}  // namespace

QImage OnWhitePaper(const QImage& image) {
  if (image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_RGB32) return image;
  if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
  QImage paper(image.size(), QImage::Format_RGB32);
  paper.fill(Qt::white);
  QPainter(&paper).drawImage(0, 0, image);
  return paper;
}

CleanedPage CleanLinePage(const QImage& picture, const CleanOptions& options) {
  if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
    throw ImportError(ImportProblem::Empty, "Obrázek je prázdný.");
  const QSize page = options.pageSize.isValid() && !options.pageSize.isEmpty() ? options.pageSize : QSize(1600, 1200);
  const double unit = std::min(page.width() / 1600.0, page.height() / 1200.0);
  const int margin = std::min({int(std::lround(kMargin * unit)), page.width() / 4, page.height() / 4});
  const QSize inner(page.width() - 2 * margin, page.height() - 2 * margin);
  const int speck = std::max(2, int(std::lround(kSpeck * unit)));

  const QImage paper = OnWhitePaper(picture);
  const Plane darkness = RelativeDarkness(paper);
  const QRect whole(QPoint(0, 0), paper.size());

  // The whole input at the page's scale, to find where the drawing is.
  const QSize overview = FitInto(paper.size(), inner);
  const Plane overviewDarkness = ResizeDarkness(darkness, whole, overview.width(), overview.height());
  const InkLevels levels = FindInkLevels(overviewDarkness);
  const QRect bounds = InkBounds(FindInk(overviewDarkness, levels, kRim, speck));

  CleanedPage result;
  if (bounds.isEmpty()) {
    if (options.requireLines) throw NoLinesError();
    result.image = QImage(page, QImage::Format_RGB32);
    result.image.fill(Qt::white);
    result.sourceRect = whole;
    result.placedRect =
        QRect(QPoint((page.width() - overview.width()) / 2, (page.height() - overview.height()) / 2), overview);
    return result;
  }

  // The drawing alone, fitted into the page.
  const QSize least(int(std::ceil(paper.width() * kSmallestCrop)), int(std::ceil(paper.height() * kSmallestCrop)));
  const QRect crop = AtLeast(SourceRect(bounds, paper.size(), overview), least, whole);
  const QSize fitted = FitInto(crop.size(), inner);
  const double scale = double(fitted.width()) / crop.width();
  const int fittedSpeck = std::max(speck, int(std::lround(2.5 * scale)));
  const int rim = std::max(kRim, int(std::lround(kRim * scale)));
  const Plane ink = FindInk(ResizeDarkness(darkness, crop, fitted.width(), fitted.height()), levels, rim, fittedSpeck);

  const QPoint at((page.width() - fitted.width()) / 2, (page.height() - fitted.height()) / 2);
  Plane mask(page.width(), page.height());
  for (int y = 0; y < fitted.height(); ++y) std::copy_n(ink.row(y), fitted.width(), mask.row(at.y() + y) + at.x());

  // Blown up, one pixel of the input is several of the page: gaps, pinholes and specks of
  // a few input pixels are then measured in input pixels.
  const int pinhole = std::max(4, int(std::lround(std::max(kPinholePixels * unit * unit, 16 * scale * scale))));
  const double gapRadius = std::max(kGapRadius * unit, 3 * scale);
  FillPinholes(mask, pinhole);
  // Thin lines first grow (their ends too), so the closing then bridges wider gaps: between
  // two thin line ends a closing of radius r only bridges about 2 * sqrt(r * thickness).
  const Plane thick = Dilate(Erode(mask, kThinRadius * unit), kThinRadius * unit);
  Plane thin = mask;
  for (size_t i = 0; i < thin.data.size(); ++i) thin.data[i] &= uint8_t(thick.data[i] ^ 1);
  const Plane grown = Dilate(thin, kThickenRadius * unit);
  for (size_t i = 0; i < mask.data.size(); ++i) mask.data[i] |= grown.data[i];
  mask = Erode(Dilate(mask, gapRadius), gapRadius);
  // A wavering line grows into a line with ragged edges: straighten them. Every line is
  // far thicker than the blur by now, so none breaks or thins.
  SmoothEdges(mask, std::max(1, int(std::lround(kSmoothRadius * unit))));
  FillPinholes(mask, pinhole);
  // Lines grown and smoothed as they are at the picture's edge (the page's edge would round their ends off).
  ExtendLinesOverTheEdge(mask, QRect(at, fitted), crop, whole, std::max(3, int(std::lround(kLongestCrossing * unit))));
  // What passed for ink on the small copy (grain clumps of a dim photo) may all be specks here.
  if (options.requireLines && std::none_of(mask.data.begin(), mask.data.end(), [](uint8_t v) { return v != 0; }))
    throw NoLinesError();

  result.image = PageFromMask(mask);
  result.sourceRect = crop;
  result.placedRect = QRect(at, fitted);
  return result;
}

}  // namespace pinxel
