#pragma once
// Inner loops of the bilinear resampler. Every variant computes exactly the same integers;
// the fastest one the processor supports is used.
#include "core/Pixels.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace pinxel::core {

namespace resample {

// Horizontal weights are Q14 pairs; interpolated rows keep 7 fraction bits (white is
// 255 * 128 = 32640, inside int16). Vertical weights are Q15.
constexpr int kHorizontalOne = 1 << 14;
constexpr int kVerticalOne = 1 << 15;

// Source position of a target pixel centre, (i + 0.5) * source / target - 0.5: the left
// (upper) source index and the fraction toward the next, clamped at the edges.
struct Tap {
  int first;
  double fraction;
};
Tap TapFor(int i, int sourceSize, int targetSize);

// ResampleBilinear, calling rowDone(y) as soon as target row y is written (the source may be
// one pixel wide).
void ResampleRows(ConstPixelView source, PixelView target, const std::function<void(int)>& rowDone);

struct ColumnTable {
  std::vector<int> offset;       // byte offset of the left source pixel of each target column
  std::vector<int16_t> weights;  // per column: (left, right) for each of the 4 bytes
  // When enlarging (or shrinking a little), the pairs of neighbouring columns lie close
  // together: columns x and x + 1 read within the 4 source pixels from offset[x]. The
  // leading groups of 4 columns where that holds for x and x + 2 (and the 16 bytes read stay
  // inside the row) can be read as two 16-byte loads spread out by byte shuffles.
  int closeGroups = 0;
  // The byte shuffles that spread the loads from offset[x] (low half) and offset[x + 2]
  // (high half) into (left, right) int16 pairs, first for (x, x + 2), then for (x + 1, x + 3):
  // 64 bytes for each way the columns can lie, and which way per group. Few ways occur, so
  // the shuffles stay in the nearest cache.
  std::vector<uint8_t> shuffles;
  std::vector<uint16_t> groupShuffle;  // byte offset into shuffles
  // Per group, the weights in the order of the shuffles.
  std::vector<int16_t> groupWeights;
  // The same for wider kernels, eight columns read with one 64-byte load from offset[x]:
  // per group one 128-byte byte permutation (quarters x, x + 2, x + 4, x + 6, then x + 1,
  // x + 3, x + 5, x + 7) and each column's (left, right) weights once.
  int closeOctets = 0;
  std::vector<uint8_t> octetPermutes;
  std::vector<uint16_t> octetPermute;
  std::vector<int16_t> octetWeights;
};

// Fills the grouping above for a table whose offset and weights are set, read from rows of
// sourceWidth pixels.
void GroupCloseColumns(ColumnTable& table, int sourceWidth);

struct Kernels {
  const char* name;
  // One source row (RGB32 bytes) across to width target pixels of 4 int16 each.
  void (*horizontal)(const uint8_t* source, const ColumnTable& columns, int width, int16_t* out);
  // Blends two interpolated rows (weight of lower in Q15) into count output bytes.
  void (*vertical)(const int16_t* upper, const int16_t* lower, int weight, int count, uint8_t* out);
  // The same for a result far larger than the caches: written past them where the
  // processor can (the same bytes).
  void (*verticalToMemory)(const int16_t* upper, const int16_t* lower, int weight, int count, uint8_t* out);
};

// From this size of result on, verticalToMemory pays: measured with 8 and 33 MB results.
constexpr long long kResultBytesToMemory = 16ll << 20;

const Kernels& ScalarKernels();
const Kernels& BestKernels();
// Every variant this processor can run, the scalar one first (for tests).
std::vector<const Kernels*> AvailableKernels();

}  // namespace resample

}  // namespace pinxel::core
