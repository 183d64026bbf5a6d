#include "core/Pencil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace pinxel::core {

// The pen covers every pixel whose centre lies within half the pen width of the segment:
// a capsule, which gives round ends that join a polyline's segments seamlessly. The
// capsule is convex, so each row of it is one run of pixels: the union of the runs of the
// two end discs and of the band between them.

namespace {

struct Interval {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  bool empty() const { return low > high; }
  void Include(const Interval& other) {
    if (other.empty()) return;
    low = std::min(low, other.low);
    high = std::max(high, other.high);
  }
};

constexpr double kSlack = 1e-9;  // centres exactly on the pen's edge are inside

// x with lower <= slope * x + offset <= upper.
Interval Solve(double slope, double offset, double lower, double upper) {
  if (std::abs(slope) < 1e-12) {
    if (offset >= lower - kSlack && offset <= upper + kSlack)
      return {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    return {};
  }
  double a = (lower - offset) / slope, b = (upper - offset) / slope;
  if (a > b) std::swap(a, b);
  return {a, b};
}

Interval Intersect(const Interval& a, const Interval& b) { return {std::max(a.low, b.low), std::min(a.high, b.high)}; }

Interval DiscRow(Point centre, double radius, int y) {
  const double dy = y - centre.y;
  const double reach = radius * radius - dy * dy;
  if (reach < -kSlack) return {};
  const double half = std::sqrt(std::max(0.0, reach));
  return {centre.x - half, centre.x + half};
}

}  // namespace

Rect DrawPencilSegment(PixelView image, Point from, Point to) {
  if (image.Empty() || from == to) return {};
  const double radius = PencilWidth / 2.0;
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double length2 = dx * dx + dy * dy, length = std::sqrt(length2);

  const int reach = int(std::ceil(radius));
  const int top = std::max(0, std::min(from.y, to.y) - reach);
  const int bottom = std::min(image.height - 1, std::max(from.y, to.y) + reach);
  Rect changed;
  for (int y = top; y <= bottom; ++y) {
    Interval run = DiscRow(from, radius, y);
    run.Include(DiscRow(to, radius, y));
    const double ry = y - from.y;
    // Columns relative to from. Between the ends: projection onto the segment within it, distance from its line within
    // the pen.
    const Interval along = Solve(dx, ry * dy, 0, length2);
    const Interval across = Solve(dy, -ry * dx, -radius * length, radius * length);
    Interval band = Intersect(along, across);  // columns relative to from
    band.low += from.x;
    band.high += from.x;
    run.Include(band);
    if (run.empty()) continue;
    const int left = std::max(0, int(std::ceil(run.low - kSlack)));
    const int right = std::min(image.width - 1, int(std::floor(run.high + kSlack)));
    if (left > right) continue;
    uint32_t* line = image.Words(y);
    std::fill(line + left, line + right + 1, PixelWord(image.format, 0));
    changed = United(changed, {left, y, right - left + 1, 1});
  }
  return changed;
}

}  // namespace pinxel::core
