#include "import/MaskOps.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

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

namespace {
// OpenCV's view of a plane's pixels (no copy).
cv::Mat Pixels(Plane& plane) { return cv::Mat(plane.height, plane.width, CV_8U, plane.data.data()); }
cv::Mat Pixels(const Plane& plane) { return Pixels(const_cast<Plane&>(plane)); }

// The pixels within `radius` (Euclidean) of the centre: rows of half-width
// floor(sqrt(floor(radius^2) - dy^2)).
cv::Mat Disk(int reach, double radius) {
  const int squared = int(std::floor(radius * radius + 1e-9));
  cv::Mat disk(2 * reach + 1, 2 * reach + 1, CV_8U, cv::Scalar(0));
  for (int dy = -reach; dy <= reach; ++dy) {
    const int half = int(std::floor(std::sqrt(double(squared - dy * dy)) + 1e-9));
    disk(cv::Range(dy + reach, dy + reach + 1), cv::Range(reach - half, reach + half + 1)).setTo(1);
  }
  return disk;
}

int Reach(double radius) { return int(std::floor(radius + 1e-9)); }

// OpenCV's morphology, with a disk, gives the same pixels as the definition and is many times
// faster than a hand-written pass (bench/import, the Mask benchmarks). Outside the image is
// left out of the maximum or minimum: it is neither ink nor paper.
// A wide disk costs the morphology its width at every pixel (a tiny picture blown up to the
// page closes gaps hundreds of pixels wide): there the exact Euclidean distance transform
// gives the same pixels at a cost that does not grow with the radius.
Plane Morphology(const Plane& mask, double radius, cv::MorphTypes operation) {
  constexpr int kWidestDisk = 16;
  const int reach = Reach(radius);
  if (reach <= 0 || mask.data.empty()) return mask;
  Plane result(mask.width, mask.height);
  cv::Mat out = Pixels(result);
  if (reach <= kWidestDisk) {
    cv::morphologyEx(Pixels(mask), out, operation, Disk(reach, radius));
    return result;
  }
  // Distance to the nearest ink (dilation) or paper (erosion) pixel; integer squared distances.
  const bool dilate = operation == cv::MORPH_DILATE;
  cv::Mat distance;
  cv::distanceTransform(dilate ? Pixels(mask) == 0 : Pixels(mask) != 0, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE);
  const double within = std::floor(radius * radius + 1e-9) + 0.5;
  for (int y = 0; y < distance.rows; ++y) {
    const float* d = distance.ptr<float>(y);
    uint8_t* o = out.ptr<uint8_t>(y);
    for (int x = 0; x < distance.cols; ++x) o[x] = (double(d[x]) * d[x] <= within) == dilate;
  }
  return result;
}
}  // namespace

Plane Dilate(const Plane& mask, double radius) { return Morphology(mask, radius, cv::MORPH_DILATE); }

Plane Erode(const Plane& mask, double radius) { return Morphology(mask, radius, cv::MORPH_ERODE); }

void SmoothEdges(Plane& mask, int radius) {
  if (radius <= 0 || mask.data.empty()) return;
  cv::Mat pixels = Pixels(mask);
  pixels *= 255;
  // One axis at a time, each rounded to whole values, outside the image paper.
  const int side = 2 * radius + 1;
  for (int pass = 0; pass < 2; ++pass) {
    cv::boxFilter(pixels, pixels, CV_8U, {side, 1}, {-1, -1}, true, cv::BORDER_CONSTANT);
    cv::boxFilter(pixels, pixels, CV_8U, {1, side}, {-1, -1}, true, cv::BORDER_CONSTANT);
  }
  cv::threshold(pixels, pixels, 127, 1, cv::THRESH_BINARY);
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
