#include "core/ColouringRescale.h"

#include "core/ResampleKernels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pinxel::core {

namespace {

using namespace resample;

// One axis of the rescale: per target index the span of source indices that decides a
// line pixel, and the two bilinear taps with the weight of the second (out of `one`).
struct AxisMap {
  std::vector<int> low, high;
  std::vector<int> first, second;
  std::vector<int> weight;
};

AxisMap MapAxis(int sourceSize, int targetSize, int one) {
  AxisMap map;
  for (auto* v : {&map.low, &map.high, &map.first, &map.second, &map.weight}) v->resize(std::size_t(targetSize));
  const int64_t s = sourceSize, d = targetSize;
  for (int i = 0; i < targetSize; ++i) {
    const std::size_t at = std::size_t(i);
    if (d <= s) {
      // The source indices c with floor(c * d / s) == i.
      map.low[at] = int((i * s + d - 1) / d);
      map.high[at] = int(((i + 1) * s + d - 1) / d) - 1;
    } else {
      map.low[at] = map.high[at] = int((2 * i + 1) * s / (2 * d));
    }
    const Tap tap = TapFor(i, sourceSize, targetSize);
    int first = tap.first;
    int weight = int(std::lround(tap.fraction * one));
    if (weight >= one) {
      ++first;
      weight = 0;
    }
    map.first[at] = first;
    map.second[at] = std::min(first + 1, sourceSize - 1);
    map.weight[at] = weight;
  }
  return map;
}

// The bilinear blend of the taps that are not border black (weights out of one * one);
// `fallback` when all of them are, or when the blend itself comes out black.
uint32_t BlendAroundLines(const uint32_t taps[4], const int64_t weights[4], uint32_t fallback) {
  int64_t total = 0;
  int64_t sums[4] = {0, 0, 0, 0};
  for (int t = 0; t < 4; ++t) {
    if (weights[t] == 0 || IsBorderBlack(taps[t])) continue;
    total += weights[t];
    for (int b = 0; b < 4; ++b) sums[b] += weights[t] * int64_t(taps[t] >> (8 * b) & 0xff);
  }
  if (total == 0) return fallback;
  uint32_t word = 0;
  for (int b = 0; b < 4; ++b) word |= uint32_t((sums[b] + total / 2) / total) << (8 * b);
  return IsBorderBlack(word) ? fallback : word;
}

}  // namespace

void RescaleColouring(ConstPixelView source, PixelView target) {
  if (source.Empty() || target.Empty()) return;
  const AxisMap columns = MapAxis(source.width, target.width, kHorizontalOne);
  const AxisMap rows = MapAxis(source.height, target.height, kVerticalOne);
  // The columns' maps side by side, read together for each pixel.
  struct Column {
    int low, high, first, second, weight;
  };
  std::vector<Column> across(std::size_t(target.width));
  for (std::size_t x = 0; x < across.size(); ++x)
    across[x] = {columns.low[x], columns.high[x], columns.first[x], columns.second[x], columns.weight[x]};
  const uint32_t black = PixelWord(target.format, 0);
  // Per source column: the columns before it where the current row span holds black; whether
  // a bilinear tap of the current target row is black there.
  std::vector<int> blackBefore(std::size_t(source.width) + 1);
  std::vector<uint8_t> tapBlack(std::size_t(source.width));
  std::vector<int> tapsBefore(std::size_t(source.width) + 1);
  int spanLow = -1, spanHigh = -1;

  // Each row is mended right after the plain rescale wrote it, while it is in the caches.
  resample::ResampleRows(source, target, [&](int y) {
    const std::size_t ry = std::size_t(y);
    const uint32_t* upper = source.Words(rows.first[ry]);
    const uint32_t* lower = source.Words(rows.second[ry]);
    const int64_t wy = rows.weight[ry];
    if (rows.low[ry] != spanLow || rows.high[ry] != spanHigh) {
      spanLow = rows.low[ry];
      spanHigh = rows.high[ry];
      // The span's black, counted from the left.
      const uint32_t* first = source.Words(spanLow);
      int count = 0;
      for (int c = 0; c < source.width; ++c) {
        bool spanHas = IsBorderBlack(first[c]);
        for (int r = spanLow + 1; r <= spanHigh && !spanHas; ++r) spanHas = IsBorderBlack(source.Words(r)[c]);
        count += spanHas;
        blackBefore[std::size_t(c) + 1] = count;
      }
    }
    int tapCount = 0;
    for (int c = 0; c < source.width; ++c) {
      const bool tap = IsBorderBlack(upper[c]) || (wy != 0 && IsBorderBlack(lower[c]));
      tapBlack[std::size_t(c)] = uint8_t(tap);
      tapCount += tap;
      tapsBefore[std::size_t(c) + 1] = tapCount;
    }
    const uint32_t* middleRow = source.Words((spanLow + spanHigh) / 2);
    uint32_t* out = target.Words(y);
    // Pixels a chunk at a time: a chunk whose source columns hold no black in the span or the
    // taps, and that the plain rescale made no black in, stays as it is.
    constexpr int kChunk = 32;
    for (int x0 = 0; x0 < target.width; x0 += kChunk) {
      const int x1 = std::min(target.width, x0 + kChunk);
      const Column& head = across[std::size_t(x0)];
      const Column& tail = across[std::size_t(x1 - 1)];
      const std::size_t from = std::size_t(std::min(head.low, head.first));
      const std::size_t to = std::size_t(std::max(tail.high, tail.second)) + 1;
      if (blackBefore[to] == blackBefore[from] && tapsBefore[to] == tapsBefore[from]) {
        bool madeBlack = false;
        for (int x = x0; x < x1; ++x) madeBlack |= IsBorderBlack(out[x]);
        if (!madeBlack) continue;
      }
      for (int x = x0; x < x1; ++x) {
        const Column& column = across[std::size_t(x)];
        if (blackBefore[std::size_t(column.high) + 1] != blackBefore[std::size_t(column.low)]) {
          out[x] = black;
          continue;
        }
        const int c0 = column.first, c1 = column.second;
        const int wx = column.weight;
        const bool touchesLine = (wx != kHorizontalOne && tapBlack[std::size_t(c0)]) ||
                                 (wx != 0 && tapBlack[std::size_t(c1)]) || IsBorderBlack(out[x]);
        if (!touchesLine) continue;
        const uint32_t taps[4] = {upper[c0], upper[c1], lower[c0], lower[c1]};
        const int64_t weights[4] = {(kHorizontalOne - wx) * (kVerticalOne - wy), wx * (kVerticalOne - wy),
                                    (kHorizontalOne - wx) * wy, wx * wy};
        // The middle of the span: not black, since the span holds none.
        const uint32_t fallback = middleRow[(column.low + column.high) / 2];
        out[x] = BlendAroundLines(taps, weights, fallback);
      }
    }
  });
}

}  // namespace pinxel::core
