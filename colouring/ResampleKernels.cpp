/*
 * Row kernels for a two-pass bilinear resample. For each output column, the horizontal pass blends
 * a pair of neighbouring BGRA source pixels with that column's weights from ColumnTable into int16
 * values. The vertical pass blends two such rows with one Q15 weight and rounds back to bytes.
 * Each pass has a scalar version and, on x86, SSSE3 and AVX2 versions that handle several columns
 * or values per step and finish the remainder with the scalar code. AvailableKernels lists the
 * sets the CPU supports, and BestKernels keeps the last one.
 */
#include "colouring/ResampleKernels.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PINXEL_X86 1
#endif

namespace pinxel {

namespace resample {
namespace {

// offset[x] is the byte offset of the left pixel of the pair, and the right pixel follows 4 bytes
// later. The column's 8 weights hold a left and a right weight for each channel, and the sum is
// rounded and shifted down 7 bits into an int16.
inline void HorizontalPixel(const uint8_t* source, const ColumnTable& columns, int x, int16_t* out) {
  const uint8_t* pair = source + columns.offset[x];
  const int16_t* w = columns.weights.data() + std::size_t(x) * 8;
  for (int c = 0; c < 4; ++c)
    out[4 * x + c] = int16_t((pair[c] * w[2 * c] + pair[4 + c] * w[2 * c + 1] + 64) >> 7);
}

inline uint8_t VerticalByte(int upper, int lower, int weight) {
  // Rounds like a Q15 rounding multiply-high: (d * w + 2^14) >> 15, shifting arithmetically.
  const int blended = upper + (((lower - upper) * weight + (1 << 14)) >> 15);
  // The clamp matches the saturating pack of the SIMD versions, so sums out of range end at 0 or
  // 255.
  return uint8_t(std::clamp((blended + 64) >> 7, 0, 255));
}

void HorizontalScalar(const uint8_t* source, const ColumnTable& columns, int width, int16_t* out) {
  for (int x = 0; x < width; ++x) HorizontalPixel(source, columns, x, out);
}

void VerticalScalar(const int16_t* upper, const int16_t* lower, int weight, int count, uint8_t* out) {
  for (int i = 0; i < count; ++i) out[i] = VerticalByte(upper[i], lower[i], weight);
}

#if PINXEL_X86
// Two bytes of each channel side by side as int16: (left, right) for b, g, r, a.
#define PAIR_SHUFFLE_LOW 0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1
// The -1 entries zero their byte, so each source byte becomes a non-negative int16; this mask
// takes the second column's pair from the upper 8 bytes.
#define PAIR_SHUFFLE_HIGH 8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1

__attribute__((target("ssse3"))) void HorizontalSsse3(const uint8_t* source, const ColumnTable& columns,
                                                      int width, int16_t* out) {
  const __m128i low = _mm_setr_epi8(PAIR_SHUFFLE_LOW);
  const __m128i high = _mm_setr_epi8(PAIR_SHUFFLE_HIGH);
  const __m128i round = _mm_set1_epi32(64);
  const int* offset = columns.offset.data();
  // Each __m128i holds one column's 8 weights, so weights + x is column x.
  const auto* weights = reinterpret_cast<const __m128i*>(columns.weights.data());
  int x = 0;
  // Two columns per step: column x's pair goes in the low 8 bytes and column x+1's in the high 8.
  // madd multiplies each byte by its weight and adds the left and right products of each channel.
  for (; x + 2 <= width; x += 2) {
    __m128i pairs = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + offset[x]));
    pairs = _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(pairs),
                                          reinterpret_cast<const double*>(source + offset[x + 1])));
    __m128i a = _mm_madd_epi16(_mm_shuffle_epi8(pairs, low), _mm_loadu_si128(weights + x));
    __m128i b = _mm_madd_epi16(_mm_shuffle_epi8(pairs, high), _mm_loadu_si128(weights + x + 1));
    a = _mm_srai_epi32(_mm_add_epi32(a, round), 7);
    b = _mm_srai_epi32(_mm_add_epi32(b, round), 7);
    // packs saturates to int16 and stores both columns' 4 channels, 8 values, in order.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packs_epi32(a, b));
  }
  for (; x < width; ++x) HorizontalPixel(source, columns, x, out);
}

__attribute__((target("ssse3"))) void VerticalSsse3(const int16_t* upper, const int16_t* lower, int weight,
                                                    int count, uint8_t* out) {
  // The weight is broadcast as int16, so it is capped at 32767; mulhrs then gives the rounded Q15
  // product that VerticalByte computes.
  const __m128i w = _mm_set1_epi16(int16_t(std::min(weight, 32767)));
  const __m128i round = _mm_set1_epi16(64);
  int i = 0;
  // 16 values per step, as two registers of 8, so one packus fills 16 output bytes.
  for (; i + 16 <= count; i += 16) {
    const __m128i u0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i));
    const __m128i u1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i + 8));
    const __m128i l0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i));
    const __m128i l1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i + 8));
    __m128i r0 = _mm_add_epi16(u0, _mm_mulhrs_epi16(_mm_sub_epi16(l0, u0), w));
    __m128i r1 = _mm_add_epi16(u1, _mm_mulhrs_epi16(_mm_sub_epi16(l1, u1), w));
    r0 = _mm_srai_epi16(_mm_add_epi16(r0, round), 7);
    r1 = _mm_srai_epi16(_mm_add_epi16(r1, round), 7);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(r0, r1));
  }
  for (; i < count; ++i) out[i] = VerticalByte(upper[i], lower[i], weight);
}

__attribute__((target("avx2"))) void HorizontalAvx2(const uint8_t* source, const ColumnTable& columns,
                                                   int width, int16_t* out) {
  const __m256i low = _mm256_setr_epi8(PAIR_SHUFFLE_LOW, PAIR_SHUFFLE_LOW);
  const __m256i high = _mm256_setr_epi8(PAIR_SHUFFLE_HIGH, PAIR_SHUFFLE_HIGH);
  const __m256i round = _mm256_set1_epi32(64);
  const int* offset = columns.offset.data();
  const int16_t* weights = columns.weights.data();
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    // Lane 0 holds the source pairs of columns x, x+1; lane 1 those of x+2, x+3.
    __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + offset[x]));
    first = _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(first),
                                          reinterpret_cast<const double*>(source + offset[x + 1])));
    __m128i second = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + offset[x + 2]));
    second = _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(second),
                                           reinterpret_cast<const double*>(source + offset[x + 3])));
    const __m256i pairs = _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
    // w01 holds the weights of columns x and x+1, and w23 those of x+2 and x+3. The permutes pair
    // x with x+2 for a and x+1 with x+3 for b to match the per-lane shuffles, so the per-lane pack
    // stores x, x+1, x+2, x+3 in order.
    const __m256i w01 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 8 * x));
    const __m256i w23 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 8 * x + 16));
    __m256i a = _mm256_madd_epi16(_mm256_shuffle_epi8(pairs, low), _mm256_permute2x128_si256(w01, w23, 0x20));
    __m256i b = _mm256_madd_epi16(_mm256_shuffle_epi8(pairs, high), _mm256_permute2x128_si256(w01, w23, 0x31));
    a = _mm256_srai_epi32(_mm256_add_epi32(a, round), 7);
    b = _mm256_srai_epi32(_mm256_add_epi32(b, round), 7);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x), _mm256_packs_epi32(a, b));
  }
  for (; x < width; ++x) HorizontalPixel(source, columns, x, out);
}

__attribute__((target("avx2"))) void VerticalAvx2(const int16_t* upper, const int16_t* lower, int weight,
                                                 int count, uint8_t* out) {
  const __m256i w = _mm256_set1_epi16(int16_t(std::min(weight, 32767)));
  const __m256i round = _mm256_set1_epi16(64);
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i u0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + i));
    const __m256i u1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + i + 16));
    const __m256i l0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + i));
    const __m256i l1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + i + 16));
    __m256i r0 = _mm256_add_epi16(u0, _mm256_mulhrs_epi16(_mm256_sub_epi16(l0, u0), w));
    __m256i r1 = _mm256_add_epi16(u1, _mm256_mulhrs_epi16(_mm256_sub_epi16(l1, u1), w));
    r0 = _mm256_srai_epi16(_mm256_add_epi16(r0, round), 7);
    r1 = _mm256_srai_epi16(_mm256_add_epi16(r1, round), 7);
    // The pack works per 128-bit lane; put the quarters back in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(r0, r1), 0xd8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), packed);
  }
  for (; i < count; ++i) out[i] = VerticalByte(upper[i], lower[i], weight);
}
#endif

// The scalar set exists on every platform and is always the first entry of AvailableKernels.
const Kernels kScalar{"scalar", HorizontalScalar, VerticalScalar};
#if PINXEL_X86
const Kernels kSsse3{"ssse3", HorizontalSsse3, VerticalSsse3};
const Kernels kAvx2{"avx2", HorizontalAvx2, VerticalAvx2};
#endif

}  // namespace

const Kernels& ScalarKernels() { return kScalar; }

// Entries are in rising order of capability, so the last one is the best the CPU supports. The
// SIMD functions are compiled for their instruction set whatever the build's baseline, so they are
// listed only after the runtime check.
std::vector<const Kernels*> AvailableKernels() {
  std::vector<const Kernels*> kernels{&kScalar};
#if PINXEL_X86
  // Initialises the CPU feature data that __builtin_cpu_supports reads.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("ssse3")) kernels.push_back(&kSsse3);
  if (__builtin_cpu_supports("avx2")) kernels.push_back(&kAvx2);
#endif
  return kernels;
}

const Kernels& BestKernels() {
  // Chosen once, on the first call, and kept for the rest of the process.
  static const Kernels* const best = AvailableKernels().back();
  return *best;
}

}  // namespace resample

}  // namespace pinxel
