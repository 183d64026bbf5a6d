#include "import/MaskOps.h"

#include <algorithm>
#include <cmath>

namespace pinxel {

Plane FindInk(const Plane& darkness, InkLevels levels, int rim, int speckExtent) {
  const int w = darkness.width, h = darkness.height;
  // Certain ink, then the faint rim around it, one ring of 8-neighbours per step.
  Plane ink(w, h);
  std::vector<int32_t> ring, next;
  for (size_t i = 0; i < darkness.data.size(); ++i)
    if (darkness.data[i] >= levels.strong) ink.data[i] = 1, ring.push_back(int32_t(i));
  for (int step = 0; step < rim && !ring.empty(); ++step) {
    next.clear();
    for (const int32_t index : ring) {
      const int x = index % w, y = index / w;
      for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
          const size_t n = size_t(ny) * w + nx;
          if (!ink.data[n] && darkness.data[n] >= levels.weak) ink.data[n] = 1, next.push_back(int32_t(n));
        }
    }
    ring.swap(next);
  }
  // Specks: pieces too small in both directions to be part of a line.
  Plane seen(w, h);
  std::vector<int32_t> stack, piece;
  for (int y0 = 0; y0 < h; ++y0) {
    for (int x0 = 0; x0 < w; ++x0) {
      const size_t start = size_t(y0) * w + x0;
      if (seen.data[start] || !ink.data[start]) continue;
      seen.data[start] = 1;
      stack.assign(1, int32_t(start));
      piece.clear();
      int left = x0, right = x0, bottom = y0;  // nothing of the piece lies above y0
      while (!stack.empty()) {
        const int32_t index = stack.back();
        stack.pop_back();
        piece.push_back(index);
        const int x = index % w, y = index / w;
        left = std::min(left, x), right = std::max(right, x), bottom = std::max(bottom, y);
        for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
          for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
            const size_t n = size_t(ny) * w + nx;
            if (!seen.data[n] && ink.data[n]) {
              seen.data[n] = 1;
              stack.push_back(int32_t(n));
            }
          }
      }
      if (std::max(right - left, bottom - y0) + 1 <= speckExtent)
        for (const int32_t index : piece) ink.data[size_t(index)] = 0;
    }
  }
  return ink;
}

Plane Dilate(const Plane& mask, double radius) {
  const int w = mask.width, h = mask.height;
  const int reach = int(std::floor(radius + 1e-9));
  const int squared = int(std::floor(radius * radius + 1e-9));
  if (reach <= 0) return mask;
  // Distance along the row to the nearest ink, capped just beyond the reach.
  const uint8_t cap = uint8_t(std::min(reach + 1, 255));
  Plane along(w, h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* in = mask.row(y);
    uint8_t* d = along.row(y);
    uint8_t run = cap;
    for (int x = 0; x < w; ++x) d[x] = run = in[x] ? 0 : uint8_t(std::min<int>(run + 1, cap));
    run = cap;
    for (int x = w - 1; x >= 0; --x) d[x] = std::min(d[x], run = in[x] ? 0 : uint8_t(std::min<int>(run + 1, cap)));
  }
  // A pixel is ink when some row within the reach has ink close enough along it.
  std::vector<uint8_t> limits(size_t(reach) + 1);
  for (int dy = 0; dy <= reach; ++dy) limits[dy] = uint8_t(std::floor(std::sqrt(double(squared - dy * dy)) + 1e-9));
  Plane result(w, h);
  for (int y = 0; y < h; ++y) {
    uint8_t* out = result.row(y);
    for (int dy = -reach; dy <= reach; ++dy) {
      if (y + dy < 0 || y + dy >= h) continue;
      const uint8_t* d = along.row(y + dy);
      const uint8_t limit = limits[size_t(std::abs(dy))];
      for (int x = 0; x < w; ++x) out[x] |= uint8_t(d[x] <= limit);
    }
  }
  return result;
}

Plane Erode(const Plane& mask, double radius) {
  Plane paper = mask;
  for (uint8_t& v : paper.data) v ^= 1;
  Plane result = Dilate(paper, radius);
  for (uint8_t& v : result.data) v ^= 1;
  return result;
}

namespace {
// Running box sum of +-radius along one line of `count` values `stride` apart; edges
// count as paper. Values are 0..255 and come back as the mean.
void BoxLine(uint8_t* values, int count, int stride, int radius, std::vector<uint16_t>& scratch) {
  scratch.resize(size_t(count));
  int sum = 0;
  const int width = 2 * radius + 1;
  for (int i = 0; i < std::min(radius, count); ++i) sum += values[size_t(i) * stride];
  for (int i = 0; i < count; ++i) {
    if (i + radius < count) sum += values[size_t(i + radius) * stride];
    if (i - radius - 1 >= 0) sum -= values[size_t(i - radius - 1) * stride];
    scratch[size_t(i)] = uint16_t(sum);
  }
  for (int i = 0; i < count; ++i) values[size_t(i) * stride] = uint8_t((scratch[size_t(i)] + width / 2) / width);
}
}  // namespace

void SmoothEdges(Plane& mask, int radius) {
  const int w = mask.width, h = mask.height;
  if (radius <= 0 || w == 0 || h == 0) return;
  for (uint8_t& v : mask.data) v = v ? 255 : 0;
  std::vector<uint16_t> scratch;
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < h; ++y) BoxLine(mask.row(y), w, 1, radius, scratch);
    for (int x = 0; x < w; ++x) BoxLine(mask.data.data() + x, h, w, radius, scratch);
  }
  for (uint8_t& v : mask.data) v = v >= 128 ? 1 : 0;
}

void FillPinholes(Plane& mask, int minPixels) {
  const int w = mask.width, h = mask.height;
  Plane seen(w, h);
  std::vector<int32_t> stack, piece;
  for (size_t start = 0; start < mask.data.size(); ++start) {
    if (mask.data[start] || seen.data[start]) continue;
    seen.data[start] = 1;
    stack.assign(1, int32_t(start));
    piece.clear();
    while (!stack.empty()) {
      const int32_t index = stack.back();
      stack.pop_back();
      if (int(piece.size()) < minPixels) piece.push_back(index);
      const int x = index % w, y = index / w;
      const auto visit = [&](int32_t n) {
        if (!mask.data[size_t(n)] && !seen.data[size_t(n)]) {
          seen.data[size_t(n)] = 1;
          stack.push_back(n);
        }
      };
      if (x > 0) visit(index - 1);
      if (x + 1 < w) visit(index + 1);
      if (y > 0) visit(index - w);
      if (y + 1 < h) visit(index + w);
    }
    // `piece` stops growing at minPixels: a piece that reached it is large enough to keep.
    if (int(piece.size()) < minPixels)
      for (const int32_t index : piece) mask.data[size_t(index)] = 1;
  }
}

QRect InkBounds(const Plane& mask) {
  int left = mask.width, right = -1, top = mask.height, bottom = -1;
  for (int y = 0; y < mask.height; ++y) {
    const uint8_t* row = mask.row(y);
    const uint8_t* first = std::find(row, row + mask.width, uint8_t(1));
    if (first == row + mask.width) continue;
    const int last =
        int(mask.width - 1 -
            (std::find(std::make_reverse_iterator(row + mask.width), std::make_reverse_iterator(row), uint8_t(1)) -
             std::make_reverse_iterator(row + mask.width)));
    left = std::min(left, int(first - row));
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  }
  if (right < 0) return {};
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace pinxel
