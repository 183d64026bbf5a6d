#include "colouring/WhitePixel.h"

#include <cstdint>

namespace {
constexpr uint32_t kRgbMask = 0x00ffffffu;

// Index of the first pure-white pixel of a row, or -1.
int FirstWhite(const uint32_t* row, int width) {
  for (int x = 0; x < width; ++x)
    if ((row[x] & kRgbMask) == kRgbMask) return x;
  return -1;
}
}  // namespace

QPoint FindLastWhitePixel(const QImage& image) {
  if (image.isNull()) return {-1, -1};
  // The answer lies in the lowest row that holds white, so scanning upward from the
  // bottom can stop at the first such row.
  QImage converted;
  const QImage* rgb = &image;
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32) {
    converted = image.convertToFormat(QImage::Format_RGB32);
    rgb = &converted;
  }
  for (int y = rgb->height() - 1; y >= 0; --y) {
    const int x = FirstWhite(reinterpret_cast<const uint32_t*>(rgb->constScanLine(y)), rgb->width());
    if (x >= 0) return {x, y};
  }
  return {-1, -1};
}
