#include "core/ResampleKernels.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PINXEL_X86 1
#define PINXEL_SSSE3 1
#define PINXEL_SSSE3_TARGET __attribute__((target("ssse3")))
#elif defined(__wasm_simd128__) && defined(__SSSE3__)
// WebAssembly SIMD: emscripten's SSE headers run the SSSE3 kernels on it, with the same integers.
#include <tmmintrin.h>
#define PINXEL_SSSE3 1
#define PINXEL_SSSE3_TARGET
#endif

namespace pinxel::core {

namespace resample {

namespace {

// Where `pattern` starts in `patterns` (a run of patterns of its length), appended when it is
// not there yet; none when that place does not fit the 16-bit offset the kernels read.
std::optional<uint16_t> PatternIndex(std::vector<uint8_t>& patterns, const std::vector<uint8_t>& pattern) {
  std::size_t at = 0;
  while (at < patterns.size() && !std::equal(pattern.begin(), pattern.end(), patterns.begin() + std::ptrdiff_t(at)))
    at += pattern.size();
  if (at > 0xffff) return std::nullopt;
  if (at == patterns.size()) patterns.insert(patterns.end(), pattern.begin(), pattern.end());
  return uint16_t(at);
}

}  // namespace

void GroupCloseColumns(ColumnTable& table, int sourceWidth) {
  table.closeGroups = 0;
  table.shuffles.clear();
  table.groupShuffle.clear();
  table.groupWeights.clear();
  const int width = int(table.offset.size());
  const int rowBytes = sourceWidth * 4;
  // Column `x` read from the 16 bytes at `base`: its pair within them, in bytes from base.
  const auto within = [&](int x, int base) {
    const int at = table.offset[std::size_t(x)] - base;
    return at >= 0 && at + 8 <= 16 ? at : -1;
  };
  for (int x = 0; x + 4 <= width; x += 4) {
    const int low = table.offset[std::size_t(x)], high = table.offset[std::size_t(x) + 2];
    if (low + 16 > rowBytes || high + 16 > rowBytes) break;
    const int at[4] = {within(x, low), within(x + 1, low), within(x + 2, high), within(x + 3, high)};
    if (at[0] < 0 || at[1] < 0 || at[2] < 0 || at[3] < 0) break;
    // First (x, x + 2), then (x + 1, x + 3): low half from the low load, high half from the high one.
    std::vector<uint8_t> shuffle;
    for (const int first : {0, 1}) {
      for (const int half : {0, 1}) {
        const int column = first + 2 * half;
        for (int c = 0; c < 4; ++c) {
          shuffle.insert(shuffle.end(), {uint8_t(at[column] + c), 0x80, uint8_t(at[column] + 4 + c), 0x80});
        }
      }
    }
    const std::optional<uint16_t> index = PatternIndex(table.shuffles, shuffle);
    if (!index) break;
    table.groupShuffle.push_back(*index);
    for (const int column : {0, 2, 1, 3}) {
      const auto* weights = table.weights.data() + std::size_t(x + column) * 8;
      table.groupWeights.insert(table.groupWeights.end(), weights, weights + 8);
    }
    ++table.closeGroups;
  }

  table.closeOctets = 0;
  table.octetPermutes.clear();
  table.octetPermute.clear();
  table.octetWeights.clear();
  for (int x = 0; x + 8 <= width; x += 8) {
    const int base = table.offset[std::size_t(x)];
    if (base + 64 > rowBytes) break;
    int at[8];
    bool close = true;
    for (int j = 0; j < 8 && close; ++j) {
      at[j] = table.offset[std::size_t(x + j)] - base;
      close = at[j] >= 0 && at[j] + 8 <= 64;
    }
    if (!close) break;
    std::vector<uint8_t> permute;
    for (const int first : {0, 1}) {
      for (int quarter = 0; quarter < 4; ++quarter) {
        const int column = first + 2 * quarter;
        // The odd bytes are zeroed by the kernel's mask; 0 keeps them in range.
        for (int c = 0; c < 4; ++c)
          permute.insert(permute.end(), {uint8_t(at[column] + c), 0, uint8_t(at[column] + 4 + c), 0});
      }
    }
    const std::optional<uint16_t> index = PatternIndex(table.octetPermutes, permute);
    if (!index) break;
    table.octetPermute.push_back(*index);
    // Each column's (left, right) weights once; the kernel spreads them.
    for (int j = 0; j < 8; ++j) {
      const auto* weights = table.weights.data() + std::size_t(x + j) * 8;
      table.octetWeights.insert(table.octetWeights.end(), weights, weights + 2);
    }
    ++table.closeOctets;
  }
}

namespace {

inline void HorizontalPixel(const uint8_t* source, const ColumnTable& columns, int x, int16_t* out) {
  const uint8_t* pair = source + columns.offset[x];
  const int16_t* w = columns.weights.data() + std::size_t(x) * 8;
  for (int c = 0; c < 4; ++c) out[4 * x + c] = int16_t((pair[c] * w[2 * c] + pair[4 + c] * w[2 * c + 1] + 64) >> 7);
}

inline uint8_t VerticalByte(int upper, int lower, int weight) {
  // Rounds like a Q15 rounding multiply-high: (d * w + 2^14) >> 15, shifting arithmetically.
  const int blended = upper + (((lower - upper) * weight + (1 << 14)) >> 15);
  return uint8_t(std::clamp((blended + 64) >> 7, 0, 255));
}

void HorizontalScalar(const uint8_t* source, const ColumnTable& columns, int width, int16_t* out) {
  for (int x = 0; x < width; ++x) HorizontalPixel(source, columns, x, out);
}

void VerticalScalar(const int16_t* upper, const int16_t* lower, int weight, int count, uint8_t* out) {
  for (int i = 0; i < count; ++i) out[i] = VerticalByte(upper[i], lower[i], weight);
}

#if PINXEL_SSSE3
// Two bytes of each channel side by side as int16: (left, right) for b, g, r, a.
#define PAIR_SHUFFLE_LOW 0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1
#define PAIR_SHUFFLE_HIGH 8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1

PINXEL_SSSE3_TARGET void HorizontalSsse3(const uint8_t* source, const ColumnTable& columns, int width, int16_t* out) {
  const __m128i low = _mm_setr_epi8(PAIR_SHUFFLE_LOW);
  const __m128i high = _mm_setr_epi8(PAIR_SHUFFLE_HIGH);
  const __m128i round = _mm_set1_epi32(64);
  const int* offset = columns.offset.data();
  const auto* weights = reinterpret_cast<const __m128i*>(columns.weights.data());
  int x = 0;
  for (; x + 2 <= width; x += 2) {
    __m128i pairs = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + offset[x]));
    pairs = _mm_castpd_si128(
        _mm_loadh_pd(_mm_castsi128_pd(pairs), reinterpret_cast<const double*>(source + offset[x + 1])));
    __m128i a = _mm_madd_epi16(_mm_shuffle_epi8(pairs, low), _mm_loadu_si128(weights + x));
    __m128i b = _mm_madd_epi16(_mm_shuffle_epi8(pairs, high), _mm_loadu_si128(weights + x + 1));
    a = _mm_srai_epi32(_mm_add_epi32(a, round), 7);
    b = _mm_srai_epi32(_mm_add_epi32(b, round), 7);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packs_epi32(a, b));
  }
  for (; x < width; ++x) HorizontalPixel(source, columns, x, out);
}

PINXEL_SSSE3_TARGET void VerticalSsse3(const int16_t* upper, const int16_t* lower, int weight, int count,
                                       uint8_t* out) {
  const __m128i w = _mm_set1_epi16(int16_t(std::min(weight, 32767)));
  const __m128i round = _mm_set1_epi16(64);
  int i = 0;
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

#endif

#if PINXEL_X86
// From column `start` (a multiple of 4) on.
__attribute__((target("avx2"))) void HorizontalAvx2From(const uint8_t* source, const ColumnTable& columns, int start,
                                                        int width, int16_t* out) {
  const __m256i low = _mm256_setr_epi8(PAIR_SHUFFLE_LOW, PAIR_SHUFFLE_LOW);
  const __m256i high = _mm256_setr_epi8(PAIR_SHUFFLE_HIGH, PAIR_SHUFFLE_HIGH);
  const __m256i round = _mm256_set1_epi32(64);
  const int* offset = columns.offset.data();
  const int16_t* weights = columns.weights.data();
  int x = start;
  // Close columns: two loads give the pixels of four columns.
  const uint8_t* shuffleTable = columns.shuffles.data();
  const uint16_t* groupShuffle = columns.groupShuffle.data() + start / 4;
  const auto* groupWeights = reinterpret_cast<const __m256i*>(columns.groupWeights.data()) + start / 4 * 2;
  const int closeColumns = std::min(width, 4 * columns.closeGroups);
  for (; x + 4 <= closeColumns; x += 4, groupWeights += 2) {
    const auto* shuffles = reinterpret_cast<const __m256i*>(shuffleTable + *groupShuffle++);
    const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + offset[x]));
    const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + offset[x + 2]));
    const __m256i pixels = _mm256_inserti128_si256(_mm256_castsi128_si256(left), right, 1);
    // a: columns x (low lane) and x+2 (high lane); b: x+1 and x+3. The pack below then
    // puts them in order x, x+1 | x+2, x+3.
    __m256i a =
        _mm256_madd_epi16(_mm256_shuffle_epi8(pixels, _mm256_loadu_si256(shuffles)), _mm256_loadu_si256(groupWeights));
    __m256i b = _mm256_madd_epi16(_mm256_shuffle_epi8(pixels, _mm256_loadu_si256(shuffles + 1)),
                                  _mm256_loadu_si256(groupWeights + 1));
    a = _mm256_srai_epi32(_mm256_add_epi32(a, round), 7);
    b = _mm256_srai_epi32(_mm256_add_epi32(b, round), 7);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x), _mm256_packs_epi32(a, b));
  }
  for (; x + 4 <= width; x += 4) {
    // Lane 0 holds the source pairs of columns x, x+1; lane 1 those of x+2, x+3.
    __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + offset[x]));
    first = _mm_castpd_si128(
        _mm_loadh_pd(_mm_castsi128_pd(first), reinterpret_cast<const double*>(source + offset[x + 1])));
    __m128i second = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + offset[x + 2]));
    second = _mm_castpd_si128(
        _mm_loadh_pd(_mm_castsi128_pd(second), reinterpret_cast<const double*>(source + offset[x + 3])));
    const __m256i pairs = _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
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

__attribute__((target("avx2"))) void HorizontalAvx2(const uint8_t* source, const ColumnTable& columns, int width,
                                                    int16_t* out) {
  HorizontalAvx2From(source, columns, 0, width, out);
}

// Close columns eight at a time: one load, spread by byte permutations across the whole
// register; the rest as HorizontalAvx2 does it.
__attribute__((target("avx2,avx512f,avx512bw,avx512vbmi"))) void HorizontalAvx512(const uint8_t* source,
                                                                                  const ColumnTable& columns, int width,
                                                                                  int16_t* out) {
  const __m512i round = _mm512_set1_epi32(64);
  const __mmask64 evenBytes = 0x5555555555555555ull;
  const int* offset = columns.offset.data();
  const uint8_t* permutes = columns.octetPermutes.data();
  const uint16_t* permute = columns.octetPermute.data();
  const int16_t* weights = columns.octetWeights.data();
  const int closeColumns = std::min(width, 8 * columns.closeOctets);
  int x = 0;
  // The weight pairs of columns x, x+2, x+4, x+6 (a) and x+1, x+3, x+5, x+7 (b), each for
  // the four bytes of its pixel.
  const __m512i spreadA = _mm512_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2, 4, 4, 4, 4, 6, 6, 6, 6);
  const __m512i spreadB = _mm512_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3, 5, 5, 5, 5, 7, 7, 7, 7);
  for (; x + 8 <= closeColumns; x += 8, weights += 16) {
    const __m512i pixels = _mm512_loadu_si512(source + offset[x]);
    const uint8_t* order = permutes + *permute++;
    const __m512i pairs = _mm512_maskz_loadu_epi32(0x00ff, weights);
    // a: columns x, x+2, x+4, x+6 by quarter; b: x+1, x+3, x+5, x+7. The pack puts them in order.
    __m512i a = _mm512_madd_epi16(_mm512_maskz_permutexvar_epi8(evenBytes, _mm512_loadu_si512(order), pixels),
                                  _mm512_maskz_permutexvar_epi32(0xffff, spreadA, pairs));
    __m512i b = _mm512_madd_epi16(_mm512_maskz_permutexvar_epi8(evenBytes, _mm512_loadu_si512(order + 64), pixels),
                                  _mm512_maskz_permutexvar_epi32(0xffff, spreadB, pairs));
    // (The masked shift: GCC 12 warns about the unmasked one's undefined source.)
    a = _mm512_maskz_srai_epi32(0xffff, _mm512_add_epi32(a, round), 7);
    b = _mm512_maskz_srai_epi32(0xffff, _mm512_add_epi32(b, round), 7);
    _mm512_storeu_si512(out + 4 * x, _mm512_packs_epi32(a, b));
  }
  HorizontalAvx2From(source, columns, x, width, out);
}

__attribute__((target("avx2"))) void VerticalAvx2(const int16_t* upper, const int16_t* lower, int weight, int count,
                                                  uint8_t* out) {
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

// `ToMemory`: the rows go straight to memory, past the caches, which a result much larger
// than they are would only flush (and they would first read what it overwrites).
template <bool ToMemory>
__attribute__((target("avx512f,avx512bw"))) void VerticalAvx512(const int16_t* upper, const int16_t* lower, int weight,
                                                                int count, uint8_t* out) {
  const __m512i w = _mm512_set1_epi16(int16_t(std::min(weight, 32767)));
  const __m512i round = _mm512_set1_epi16(64);
  // The pack works per 128-bit lane: gather the eighths back in order.
  const __m512i order = _mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7);
  // Streaming stores need whole 64-byte lines: up to the first boundary with the narrower kernel.
  const int head = ToMemory ? std::min(count, int((64 - (reinterpret_cast<std::uintptr_t>(out) & 63)) & 63)) : 0;
  if (head > 0) VerticalAvx2(upper, lower, weight, head, out);
  int i = head;
  for (; i + 64 <= count; i += 64) {
    const __m512i u0 = _mm512_loadu_si512(upper + i);
    const __m512i u1 = _mm512_loadu_si512(upper + i + 32);
    const __m512i l0 = _mm512_loadu_si512(lower + i);
    const __m512i l1 = _mm512_loadu_si512(lower + i + 32);
    __m512i r0 = _mm512_add_epi16(u0, _mm512_mulhrs_epi16(_mm512_sub_epi16(l0, u0), w));
    __m512i r1 = _mm512_add_epi16(u1, _mm512_mulhrs_epi16(_mm512_sub_epi16(l1, u1), w));
    r0 = _mm512_srai_epi16(_mm512_add_epi16(r0, round), 7);
    r1 = _mm512_srai_epi16(_mm512_add_epi16(r1, round), 7);
    const __m512i packed = _mm512_maskz_permutexvar_epi64(0xff, order, _mm512_packus_epi16(r0, r1));
    if constexpr (ToMemory)
      _mm512_stream_si512(reinterpret_cast<__m512i*>(out + i), packed);
    else
      _mm512_storeu_si512(out + i, packed);
  }
  if constexpr (ToMemory) _mm_sfence();
  // The rest with the narrower kernel (the same integers).
  if (i < count) VerticalAvx2(upper + i, lower + i, weight, count - i, out + i);
}
#endif

const Kernels kScalar{"scalar", HorizontalScalar, VerticalScalar, VerticalScalar};
#if PINXEL_SSSE3
const Kernels kSsse3{"ssse3", HorizontalSsse3, VerticalSsse3, VerticalSsse3};
#endif
#if PINXEL_X86
const Kernels kAvx2{"avx2", HorizontalAvx2, VerticalAvx2, VerticalAvx2};
const Kernels kAvx512{"avx512", HorizontalAvx512, VerticalAvx512<false>, VerticalAvx512<true>};
#endif

}  // namespace

const Kernels& ScalarKernels() { return kScalar; }

std::vector<const Kernels*> AvailableKernels() {
  std::vector<const Kernels*> kernels{&kScalar};
#if PINXEL_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("ssse3")) kernels.push_back(&kSsse3);
  if (__builtin_cpu_supports("avx2")) kernels.push_back(&kAvx2);
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vbmi"))
    kernels.push_back(&kAvx512);
#elif PINXEL_SSSE3
  kernels.push_back(&kSsse3);
#endif
  return kernels;
}

const Kernels& BestKernels() {
  static const Kernels* const best = AvailableKernels().back();
  return *best;
}

}  // namespace resample

}  // namespace pinxel::core
