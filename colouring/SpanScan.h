#pragma once
// Row scans of the flood fill over Format_RGB32 pixels and a visited bit per pixel.
// A pixel is still to fill when it is not border black (RGB 0,0,0) and not yet visited.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace spanscan {

// One image row and its visited bits (bit x of the row, least significant first). The bit
// row has a spare word at its end, so 8 bits can be read at any x < width.
struct RowView {
  const uint32_t* pixels;
  const uint8_t* visited;

  bool Fillable(int x) const {
    return (pixels[x] & 0x00ffffffu) != 0 && !(visited[x >> 3] >> (x & 7) & 1u);
  }

#if defined(__SSE2__)
  // Bit i set where pixel x + i, i < 8, is still to fill.
  unsigned Fillable8(int x) const {
    const __m128i zero = _mm_setzero_si128();
    // Shifting out the alpha byte leaves zero exactly for border black.
    const __m128i a = _mm_slli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x)), 8);
    const __m128i b = _mm_slli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x + 4)), 8);
    const unsigned black = unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, zero)))) |
                           unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(b, zero)))) << 4;
    uint16_t bits;
    std::memcpy(&bits, visited + (x >> 3), sizeof bits);
    return ~(black | unsigned(bits) >> (x & 7)) & 0xffu;
  }
#endif
};

// First column >= x that is not to fill, or end.
inline int ScanRight(const RowView& row, int x, int end) {
#if defined(__SSE2__)
  for (; x + 8 <= end; x += 8) {
    const unsigned m = row.Fillable8(x);
    if (m != 0xffu) return x + __builtin_ctz(~m);
  }
#endif
  while (x < end && row.Fillable(x)) ++x;
  return x;
}

// First column >= x that is to fill, or end.
inline int ScanToFillable(const RowView& row, int x, int end) {
#if defined(__SSE2__)
  for (; x + 8 <= end; x += 8) {
    const unsigned m = row.Fillable8(x);
    if (m != 0) return x + __builtin_ctz(m);
  }
#endif
  while (x < end && !row.Fillable(x)) ++x;
  return x;
}

// First column of the run to fill that holds x (x itself to fill).
inline int ScanLeft(const RowView& row, int x) {
#if defined(__SSE2__)
  for (; x >= 8; x -= 8) {
    const unsigned stop = ~row.Fillable8(x - 8) & 0xffu;
    if (stop != 0) return x - 8 + (32 - __builtin_clz(stop));
  }
#endif
  while (x > 0 && row.Fillable(x - 1)) --x;
  return x;
}

// Sets bits [left, right] of a visited row.
inline void MarkVisited(uint64_t* words, int left, int right) {
  const int first = left >> 6, last = right >> 6;
  const uint64_t head = ~uint64_t(0) << (left & 63);
  const uint64_t tail = ~uint64_t(0) >> (63 - (right & 63));
  if (first == last) {
    words[first] |= head & tail;
    return;
  }
  words[first] |= head;
  for (int w = first + 1; w < last; ++w) words[w] = ~uint64_t(0);
  words[last] |= tail;
}

}  // namespace spanscan
