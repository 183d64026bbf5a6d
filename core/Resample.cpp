#include "core/Resample.h"

#include "core/ResampleKernels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

namespace pinxel::core {

namespace resample {

Tap TapFor(int i, int sourceSize, int targetSize) {
  const double position = (i + 0.5) * double(sourceSize) / double(targetSize) - 0.5;
  if (position <= 0) return {0, 0.0};
  int first = int(std::floor(position));
  double fraction = position - first;
  if (first >= sourceSize - 1) return {sourceSize - 1, 0.0};
  return {first, fraction};
}

}  // namespace resample

// Bilinear resampling in fixed point, horizontally first: each needed source row is
// interpolated across to the target width once (kept in one of two row buffers, since
// neighbouring target rows share source rows when enlarging), then each target row is
// blended from two such rows. All four bytes of a pixel are treated alike, so opaque
// alpha stays 0xff, and weights summing to a power of two keep black 0 and white 255.

namespace {

using namespace resample;

ColumnTable MakeColumns(int sourceWidth, int targetWidth) {
  ColumnTable table;
  table.offset.resize(targetWidth);
  table.weights.resize(std::size_t(targetWidth) * 8);
  for (int x = 0; x < targetWidth; ++x) {
    Tap tap = TapFor(x, sourceWidth, targetWidth);
    int right = int(std::lround(tap.fraction * kHorizontalOne));
    // The kernels always read the pair (first, first + 1); at the right edge the pair
    // moves one left and puts the whole weight on its right pixel.
    if (tap.first == sourceWidth - 1) {
      tap.first = sourceWidth - 2;
      right = kHorizontalOne;
    }
    table.offset[x] = tap.first * 4;
    for (int c = 0; c < 4; ++c) {
      table.weights[std::size_t(x) * 8 + 2 * c] = int16_t(kHorizontalOne - right);
      table.weights[std::size_t(x) * 8 + 2 * c + 1] = int16_t(right);
    }
  }
  GroupCloseColumns(table, sourceWidth);
  return table;
}

struct RowTap {
  int first, second;
  int weight;  // of the second row, Q15
};

RowTap MakeRowTap(int y, int sourceHeight, int targetHeight) {
  const Tap tap = TapFor(y, sourceHeight, targetHeight);
  int weight = int(std::lround(tap.fraction * kVerticalOne));
  int first = tap.first;
  if (weight >= kVerticalOne) {
    ++first;
    weight = 0;
  }
  return {first, std::min(first + 1, sourceHeight - 1), weight};
}

}  // namespace

namespace resample {

void ResampleRows(ConstPixelView source, PixelView target, const std::function<void(int)>& rowDone) {
  if (source.Empty() || target.Empty()) return;
  // The kernels read pixel pairs, so a one-pixel-wide source is widened to two.
  std::vector<uint32_t> wide;
  if (source.width < 2) {
    wide.resize(std::size_t(source.height) * 2);
    for (int y = 0; y < source.height; ++y)
      wide[std::size_t(y) * 2] = wide[std::size_t(y) * 2 + 1] = source.Words(y)[0];
    source = {reinterpret_cast<const uint8_t*>(wide.data()), 2, source.height, 8, source.format};
  }
  const int width = target.width, height = target.height;
  const Kernels& kernels = BestKernels();
  const ColumnTable columns = MakeColumns(source.width, width);

  // Two interpolated rows and the source row each holds.
  std::vector<int16_t> buffer[2] = {std::vector<int16_t>(std::size_t(width) * 4 + 16),
                                    std::vector<int16_t>(std::size_t(width) * 4 + 16)};
  int held[2] = {-1, -1};
  auto rowFor = [&](int sourceRow, int keep) -> const int16_t* {
    for (int i = 0; i < 2; ++i)
      if (held[i] == sourceRow) return buffer[i].data();
    const int slot = held[0] == keep ? 1 : 0;
    kernels.horizontal(source.Row(sourceRow), columns, width, buffer[slot].data());
    held[slot] = sourceRow;
    return buffer[slot].data();
  };

  // A row handed on is read again at once: it stays in the caches.
  const long long resultBytes = (long long)target.stride * height;
  const auto vertical = resultBytes >= kResultBytesToMemory && !rowDone ? kernels.verticalToMemory : kernels.vertical;
  for (int y = 0; y < height; ++y) {
    const RowTap tap = MakeRowTap(y, source.height, height);
    const int16_t* upper = rowFor(tap.first, tap.second);
    const int16_t* lower = tap.weight == 0 ? upper : rowFor(tap.second, tap.first);
    vertical(upper, lower, tap.weight, width * 4, target.Row(y));
    if (rowDone) rowDone(y);
  }
}

}  // namespace resample

void ResampleBilinear(ConstPixelView source, PixelView target) { resample::ResampleRows(source, target, {}); }

}  // namespace pinxel::core
