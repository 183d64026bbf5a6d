/*
 * Finds the closed areas of a line drawing. A mask marks the pixels that are exactly black, and a
 * two-pass chessboard distance sweep gives every pixel its clearance. A stack-based 4-connected
 * flood then labels each region that is not border. For each region it records the bounding box,
 * the pixel count, and the pixel with the greatest clearance as its seed.
 */
#include "tests/art/AreaMap.h"

#include <algorithm>
#include <cstdint>

namespace pinxel {

namespace {
// One byte a pixel: 1 where the pixel is border black (RGB exactly 0,0,0).
std::vector<uint8_t> BorderMask(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  std::vector<uint8_t> mask(size_t(rgb.width()) * rgb.height());
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    // Alpha is masked off, so only an RGB of exactly zero is a border; a near-black anti-aliased
    // pixel belongs to an area.
    for (int x = 0; x < rgb.width(); ++x) mask[size_t(y) * rgb.width() + x] = (row[x] & 0xffffff) == 0;
  }
  return mask;
}

// Chessboard distance of every pixel to the nearest border pixel or to outside the image
// (two passes), so an area's largest value tells how big a square fits into it.
std::vector<int> Clearance(const std::vector<uint8_t>& border, int w, int h) {
  std::vector<int> d(size_t(w) * h);
  auto at = [&](int x, int y) -> int& { return d[size_t(y) * w + x]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (border[size_t(y) * w + x]) {
        at(x, y) = 0;
        continue;
      }
      // Pixels in the top row and left column get 1. On the last column the missing upper-right
      // neighbour counts as 0, which also yields 1. A 5x5 all-white image ends with 1 on its rim,
      // 2 one ring in and 3 at its centre.
      int v = 1;  // one step off the image edge
      if (x > 0 && y > 0) {
        v = std::min({at(x - 1, y), at(x, y - 1), at(x - 1, y - 1), x < w - 1 ? at(x + 1, y - 1) : 0}) + 1;
      }
      at(x, y) = v;
    }
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      if (at(x, y) == 0) continue;
      int v = 1;
      if (x < w - 1 && y < h - 1) {
        v = std::min({at(x + 1, y), at(x, y + 1), at(x + 1, y + 1), x > 0 ? at(x - 1, y + 1) : 0}) + 1;
      }
      // The backward pass can only lower a value, keeping the smaller of the two sweeps.
      at(x, y) = std::min(at(x, y), v);
    }
  return d;
}
}  // namespace

std::vector<Area> FindAreas(const QImage& image) {
  const int w = image.width(), h = image.height();
  const std::vector<uint8_t> border = BorderMask(image);
  const std::vector<int> clearance = Clearance(border, w, h);
  std::vector<int> label(size_t(w) * h, -1);
  std::vector<Area> areas;
  std::vector<QPoint> stack;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (label[size_t(y) * w + x] >= 0 || border[size_t(y) * w + x]) continue;
      const int id = int(areas.size());
      Area area;
      int left = x, right = x, top = y, bottom = y;
      // A pixel is labelled when it is pushed, not when it is popped, so no pixel enters the stack
      // twice.
      label[size_t(y) * w + x] = id;
      stack.push_back({x, y});
      while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        ++area.pixels;
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
        const int c = clearance[size_t(p.y()) * w + p.x()];
        // The strict comparison keeps the first popped pixel with the top clearance. Every
        // non-border pixel has a clearance of at least 1, so the seed is always set.
        if (c > area.clearance) {
          area.clearance = c;
          area.seed = p;
        }
        const QPoint next[4] = {{p.x() - 1, p.y()}, {p.x() + 1, p.y()}, {p.x(), p.y() - 1}, {p.x(), p.y() + 1}};
        for (const QPoint& n : next) {
          if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h) continue;
          int& l = label[size_t(n.y()) * w + n.x()];
          if (l >= 0 || border[size_t(n.y()) * w + n.x()]) continue;
          l = id;
          stack.push_back(n);
        }
      }
      area.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
      areas.push_back(area);
    }
  return areas;
}

}  // namespace pinxel
