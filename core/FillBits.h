#pragma once
// Bit rows of the flood fill: per pixel an "open" bit (not border black) and a "visited"
// bit, 64 pixels to a word, least significant bit first. Each row has a spare word at its
// end whose open bits are 0, so every run ends inside the row's words.
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pinxel::core {

namespace fillbits {

// Bit i set where pixel i of the 8 at pixels is not border black (RGB 0,0,0).
inline unsigned OpenMask8(const uint32_t* pixels) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  // Shifting out the alpha byte leaves zero exactly for border black.
  const __m128i a = _mm_slli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)), 8);
  const __m128i b = _mm_slli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 4)), 8);
  const unsigned black = unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, zero)))) |
                         unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(b, zero)))) << 4;
  return ~black & 0xffu;
#else
  unsigned open = 0;
  for (int i = 0; i < 8; ++i) open |= unsigned((pixels[i] & 0x00ffffffu) != 0) << i;
  return open;
#endif
}

// The open bits of one image row, into words (all of them, the spare one too).
inline void MakeOpenRow(const uint32_t* pixels, int width, uint64_t* words, int wordCount) {
  for (int i = 0; i < wordCount; ++i) {
    const int base = i * 64;
    uint64_t word = 0;
    if (base + 64 <= width) {
      for (int group = 0; group < 8; ++group) word |= uint64_t(OpenMask8(pixels + base + 8 * group)) << (8 * group);
    } else {
      for (int x = base; x < width; ++x) word |= uint64_t((pixels[x] & 0x00ffffffu) != 0) << (x - base);
    }
    words[i] = word;
  }
}

// One row as the fill sees it: a pixel is still to fill when open and not visited.
struct BitRow {
  const uint64_t* open;
  const uint64_t* visited;

  uint64_t ToFill(int word) const { return open[word] & ~visited[word]; }
  bool Fillable(int x) const { return ToFill(x >> 6) >> (x & 63) & 1u; }
};

// First column >= x that is not to fill (at most the row's width).
inline int RunEnd(const BitRow& row, int x) {
  int word = x >> 6;
  uint64_t stop = ~row.ToFill(word) & (~uint64_t(0) << (x & 63));
  while (stop == 0) stop = ~row.ToFill(++word);
  return word * 64 + std::countr_zero(stop);
}

// First column of the run to fill that holds x (x itself to fill).
inline int RunStart(const BitRow& row, int x) {
  int word = x >> 6;
  uint64_t stop = ~row.ToFill(word) & ((uint64_t(1) << (x & 63)) - 1);
  while (stop == 0) {
    if (word == 0) return 0;
    stop = ~row.ToFill(--word);
  }
  return word * 64 + 64 - std::countl_zero(stop);
}

// First column in [x, end) that is to fill, or end.
inline int NextToFill(const BitRow& row, int x, int end) {
  if (x >= end) return end;
  int word = x >> 6;
  const int lastWord = (end - 1) >> 6;
  uint64_t found = row.ToFill(word) & (~uint64_t(0) << (x & 63));
  while (found == 0) {
    if (++word > lastWord) return end;
    found = row.ToFill(word);
  }
  const int column = word * 64 + std::countr_zero(found);
  return column < end ? column : end;
}

// Sets bits [left, right] of a row's words.
inline void SetBits(uint64_t* words, int left, int right) {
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

}  // namespace fillbits

}  // namespace pinxel::core
