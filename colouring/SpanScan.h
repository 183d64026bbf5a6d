#pragma once
// Row scans of the flood fill over Format_RGB32 pixels. A pixel still to fill is one with
// value > 0xff000000: opaque (alpha 0xff, so not yet visited) and not border black.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace spanscan {

inline bool Fillable(uint32_t pixel) { return pixel > 0xff000000u; }


// First column >= x whose pixel is not fillable, or end.
inline int ScanRight(const uint32_t* row, int x, int end) {
#if defined(__SSE2__)
  const __m128i bias = _mm_set1_epi32(int(0x80000000u));
  const __m128i limit = _mm_set1_epi32(0x7f000000);
  while (x + 8 <= end) {
    const __m128i a = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), bias);
    const __m128i b = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 4)), bias);
    const int ma = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(a, limit)));
    const int mb = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(b, limit)));
    const unsigned m = unsigned(ma | mb << 4);
    if (m != 0xffu) return x + __builtin_ctz(~m);
    x += 8;
  }
#endif
  while (x < end && Fillable(row[x])) ++x;
  return x;
}

// First column >= x whose pixel is fillable, or end.
inline int ScanToFillable(const uint32_t* row, int x, int end) {
#if defined(__SSE2__)
  const __m128i bias = _mm_set1_epi32(int(0x80000000u));
  const __m128i limit = _mm_set1_epi32(0x7f000000);
  while (x + 8 <= end) {
    const __m128i a = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), bias);
    const __m128i b = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 4)), bias);
    const int ma = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(a, limit)));
    const int mb = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(b, limit)));
    const unsigned m = unsigned(ma | mb << 4);
    if (m != 0) return x + __builtin_ctz(m);
    x += 8;
  }
#endif
  while (x < end && !Fillable(row[x])) ++x;
  return x;
}

// First column of the fillable run that holds x (x itself fillable).
inline int ScanLeft(const uint32_t* row, int x) {
#if defined(__SSE2__)
  const __m128i bias = _mm_set1_epi32(int(0x80000000u));
  const __m128i limit = _mm_set1_epi32(0x7f000000);
  // Looks at the 8 pixels x-8 .. x-1 at a time.
  while (x >= 8) {
    const __m128i a = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x - 8)), bias);
    const __m128i b = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x - 4)), bias);
    const int ma = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(a, limit)));
    const int mb = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(b, limit)));
    const unsigned m = unsigned(ma | mb << 4);
    if (m != 0xffu) return x - 8 + (32 - __builtin_clz(~m & 0xffu));
    x -= 8;
  }
#endif
  while (x > 0 && Fillable(row[x - 1])) --x;
  return x;
}

// Sets alpha back to opaque on row[begin, end): visited pixels become the fill colour.
inline void SetOpaque(uint32_t* row, int begin, int end, uint32_t) {
  for (int x = begin; x < end; ++x) row[x] |= 0xff000000u;
}

}  // namespace spanscan
