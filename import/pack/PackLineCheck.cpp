/*
 * Checks whether black line art still keeps its enclosed areas apart after the page is scaled to
 * paint-area sizes. The art becomes a mask of exact border-black pixels, and LabelAreas labels its
 * 4-connected non-black areas once. For each size, CheckSize imitates bilinear scaling with
 * AxisTaps, where a target pixel stays black only if every weighted source pixel is black. It then
 * labels the scaled areas again and maps them back through nearest taps to find areas that merge
 * or vanish. CheckThickness compares horizontal and vertical run lengths with the sample spacing
 * at the first size. Areas under kSpeckPixels are ignored both in warnings and in CountAreas.
 */
#include "import/pack/PackLineCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace pinxel {

namespace {
using Mask = std::vector<uint8_t>;  // 1 where the pixel is border black
constexpr int kSpeckPixels = 20;    // white islands this small are line noise, not areas

// Alpha is masked off, and any colour other than exactly 0,0,0 counts as paper.
Mask BlackMask(const QImage& art) {
  Mask mask(size_t(art.width()) * art.height());
  for (int y = 0; y < art.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(art.constScanLine(y));
    for (int x = 0; x < art.width(); ++x) mask[size_t(y) * art.width() + x] = (row[x] & 0xffffff) == 0;
  }
  return mask;
}

// Bilinear taps with pixel centres aligned and edges clamped: a target pixel stays exactly
// black only if every source pixel with a weight in it is black.
struct Tap {
  // Lower of the two source pixels on this axis.
  int first;
  bool second;  // first + 1 carries weight too
  // The source pixel whose centre is nearest; used to find which source area a scaled pixel
  // belongs to.
  int nearest;
};

std::vector<Tap> AxisTaps(int source, int target) {
  std::vector<Tap> taps(target);
  for (int d = 0; d < target; ++d) {
    // Centre-aligned mapping clamped to the edges. For 1600 to 640, d=0 gives 0.5*2.5-0.5=0.75:
    // first 0, second set, nearest 1. d=1 gives 3.25: first 3, nearest 3.
    const double s = std::clamp((d + 0.5) * source / target - 0.5, 0.0, double(source - 1));
    const int first = int(std::floor(s));
    const double fraction = s - first;
    // A fraction below 1e-9 is treated as zero, so an exact hit uses one tap. The bounds test
    // drops the second tap at the clamped right edge.
    taps[d] = {first, fraction > 1e-9 && first + 1 < source, int(std::floor(s + 0.5))};
  }
  return taps;
}

// Labels the 4-connected areas of non-black pixels; black pixels get -1.
std::vector<int32_t> LabelAreas(const Mask& black, int width, int height, std::vector<int>* areaSizes) {
  // An explicit stack replaces recursion, so a large area cannot overflow the call stack.
  std::vector<int32_t> labels(black.size(), -1);
  std::vector<int32_t> stack;
  int32_t next = 0;
  for (size_t start = 0; start < black.size(); ++start) {
    if (black[start] || labels[start] >= 0) continue;
    int size = 0;
    // A pixel is labelled when pushed, not when popped, so it enters the stack only once and
    // `size` counts each pixel exactly once.
    labels[start] = next;
    stack.push_back(int32_t(start));
    while (!stack.empty()) {
      const int32_t index = stack.back();
      stack.pop_back();
      ++size;
      const int x = index % width, y = index / width;
      const auto visit = [&](int32_t neighbour) {
        if (!black[neighbour] && labels[neighbour] < 0) {
          labels[neighbour] = next;
          stack.push_back(neighbour);
        }
      };
      if (x > 0) visit(index - 1);
      if (x + 1 < width) visit(index + 1);
      if (y > 0) visit(index - width);
      if (y + 1 < height) visit(index + width);
    }
    // Sizes are pushed in label order, so areaSizes[label] is that area's pixel count.
    if (areaSizes) areaSizes->push_back(size);
    ++next;
  }
  return labels;
}

QString Where(int x, int y) { return QStringLiteral("near (%1, %2)").arg(x).arg(y); }

// Areas that run into each other, or vanish, once the picture is scaled to `size`.
QStringList CheckSize(const Mask& black, const std::vector<int32_t>& sourceLabels, const std::vector<int>& areaSizes,
                      int width, int height, QSize size) {
  const std::vector<Tap> xs = AxisTaps(width, size.width()), ys = AxisTaps(height, size.height());
  Mask scaled(size_t(size.width()) * size.height());
  for (int ty = 0; ty < size.height(); ++ty) {
    const Tap& ry = ys[ty];
    for (int tx = 0; tx < size.width(); ++tx) {
      const Tap& rx = xs[tx];
      const auto at = [&](int x, int y) { return black[size_t(y) * width + x] != 0; };
      // The taps are combined with AND: one, two or four source pixels, depending on which axes
      // carry a second tap.
      bool all = at(rx.first, ry.first);
      if (all && rx.second) all = at(rx.first + 1, ry.first);
      if (all && ry.second) all = at(rx.first, ry.first + 1);
      if (all && rx.second && ry.second) all = at(rx.first + 1, ry.first + 1);
      scaled[size_t(ty) * size.width() + tx] = all;
    }
  }
  std::vector<int> scaledSizes;
  const std::vector<int32_t> scaledLabels = LabelAreas(scaled, size.width(), size.height(), &scaledSizes);

  // Each scaled area should come from one source area: the one under its pixels' centres.
  std::vector<int32_t> origin(scaledSizes.size(), -1);
  std::vector<uint8_t> seen(areaSizes.size(), 0);
  QStringList warnings;
  for (int ty = 0; ty < size.height(); ++ty) {
    for (int tx = 0; tx < size.width(); ++tx) {
      const int32_t label = scaledLabels[size_t(ty) * size.width() + tx];
      if (label < 0) continue;
      // The nearest source pixel can be black while the scaled pixel is not (a thin line dropped
      // out); such pixels tell nothing about their origin and are skipped.
      const int sx = xs[tx].nearest, sy = ys[ty].nearest;
      const int32_t source = sourceLabels[size_t(sy) * width + sx];
      if (source < 0) continue;
      seen[source] = 1;
      if (origin[label] < 0) {
        origin[label] = source;
      } else if (origin[label] != source && areaSizes[source] >= kSpeckPixels &&
                 areaSizes[origin[label]] >= kSpeckPixels && warnings.isEmpty()) {
        warnings << QStringLiteral("at %1x%2 two areas run into each other %3: a line there is too thin")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(Where(sx, sy));
      }
    }
  }
  // A source area that no scaled non-black pixel maps back to has been covered by lines at this
  // size.
  int vanished = 0;
  for (size_t area = 0; area < areaSizes.size(); ++area)
    if (!seen[area] && areaSizes[area] >= kSpeckPixels) ++vanished;
  if (vanished > 0)
    warnings << QStringLiteral("at %1x%2 %3 small area(s) disappear under the lines")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(vanished);
  return warnings;
}

// Lines thinner than the sample spacing at the smallest size plus one pixel can fall
// between the samples and vanish.
QString CheckThickness(const Mask& black, int width, int height, QSize smallest) {
  // Source pixels per target pixel on the axis that shrinks most. For 1600x1200 to 640x480 that is
  // 2.5, so `needed` is ceil(3.5)=4.
  const double spacing = std::max(double(width) / smallest.width(), double(height) / smallest.height());
  const int needed = int(std::ceil(1.0 + spacing));
  if (needed <= 1) return {};
  // Each black pixel gets the length of its horizontal run, capped to fit 16 bits.
  std::vector<uint16_t> horizontal(black.size(), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width;) {
      const size_t row = size_t(y) * width;
      if (!black[row + x]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < width && black[row + end]) ++end;
      std::fill(horizontal.begin() + row + x, horizontal.begin() + row + end, uint16_t(std::min(end - x, 65535)));
      x = end;
    }
  }
  long thin = 0;
  int firstX = -1, firstY = -1;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height;) {
      if (!black[size_t(y) * width + x]) {
        ++y;
        continue;
      }
      int end = y;
      while (end < height && black[size_t(end) * width + x]) ++end;
      for (int i = y; i < end; ++i) {
        if (std::min<int>(end - y, horizontal[size_t(i) * width + x]) < needed) {
          // Keeps the first thin pixel in column-by-column order, for the message.
          if (thin++ == 0) firstX = x, firstY = i;
        }
      }
      y = end;
    }
  }
  // A few pixels at rounded line ends are always thin; whole stretches of line are not.
  if (thin < 8L * needed * needed) return {};
  return QStringLiteral("%1 black pixels lie in lines thinner than %2 px (first %3): they may vanish at %4x%5")
      .arg(thin)
      .arg(needed)
      .arg(Where(firstX, firstY))
      .arg(smallest.width())
      .arg(smallest.height());
}
}  // namespace

QList<QSize> CheckedPaintAreaSizes() {
  // The smallest size comes first because CheckLines takes front() for the thickness check.
  return {{640, 480}, {800, 600}, {1024, 600}, {1024, 768}, {1280, 720}, {1366, 768}, {1920, 1080}, {3840, 2160}};
}

QStringList CheckLines(const QImage& art, const QList<QSize>& sizes) {
  const int width = art.width(), height = art.height();
  // Empty art or no sizes gives no warnings.
  if (width <= 0 || height <= 0 || sizes.isEmpty()) return {};
  const Mask black = BlackMask(art);
  std::vector<int> areaSizes;
  const std::vector<int32_t> labels = LabelAreas(black, width, height, &areaSizes);
  QStringList warnings;
  // The thickness check uses sizes.front(), so callers must put the smallest size first.
  const QString thickness = CheckThickness(black, width, height, sizes.front());
  if (!thickness.isEmpty()) warnings << thickness;
  for (const QSize& size : sizes) warnings << CheckSize(black, labels, areaSizes, width, height, size);
  return warnings;
}

int CountAreas(const QImage& art) {
  std::vector<int> areaSizes;
  LabelAreas(BlackMask(art), art.width(), art.height(), &areaSizes);
  // The paper around the outside of the lines is a labelled area too, so it is counted when it has
  // at least 20 pixels.
  return int(std::count_if(areaSizes.begin(), areaSizes.end(), [](int size) { return size >= kSpeckPixels; }));
}

}  // namespace pinxel
