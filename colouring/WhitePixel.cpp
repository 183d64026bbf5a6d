#include "colouring/WhitePixel.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pinxel {

namespace {
constexpr uint32_t kRgbMask = 0x00ffffffu;

// Index of the first pure-white pixel of a row, or -1.
int FirstWhite(const uint32_t* row, int width) {
  int x = 0;
#if defined(__SSE2__)
  // Eight pixels at a time: with alpha forced on, white is all bits set.
  const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
  const __m128i white = _mm_set1_epi32(-1);
  for (; x + 8 <= width; x += 8) {
    const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), alpha);
    const __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 4)), alpha);
    const unsigned found = unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, white)))) |
                           unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(b, white)))) << 4;
    if (found != 0) return x + __builtin_ctz(found);
  }
#endif
  for (; x < width; ++x)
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

}  // namespace pinxel
