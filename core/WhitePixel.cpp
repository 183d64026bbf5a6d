#include "core/WhitePixel.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pinxel::core {

namespace {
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
    if (found != 0) return x + std::countr_zero(found);
  }
#endif
  for (; x < width; ++x)
    if (IsPaperWhite(row[x])) return x;
  return -1;
}
}  // namespace

Point FindLastWhitePixel(ConstPixelView image) {
  if (image.Empty()) return {-1, -1};
  // The answer lies in the lowest row that holds white, so scanning upward from the
  // bottom can stop at the first such row.
  for (int y = image.height - 1; y >= 0; --y) {
    const int x = FirstWhite(image.Words(y), image.width);
    if (x >= 0) return {x, y};
  }
  return {-1, -1};
}

}  // namespace pinxel::core
