#pragma once
// Inner loops of the bilinear resampler. Every variant computes exactly the same integers;
// the fastest one the processor supports is used.
#include <cstdint>
#include <vector>

namespace pinxel {

namespace resample {

// Horizontal weights are Q14 pairs; interpolated rows keep 7 fraction bits (white is
// 255 * 128 = 32640, inside int16). Vertical weights are Q15.
constexpr int kHorizontalOne = 1 << 14;
constexpr int kVerticalOne = 1 << 15;

struct ColumnTable {
  std::vector<int> offset;       // byte offset of the left source pixel of each target column
  std::vector<int16_t> weights;  // per column: (left, right) for each of the 4 bytes
};

struct Kernels {
  const char* name;
  // One source row (RGB32 bytes) across to width target pixels of 4 int16 each.
  void (*horizontal)(const uint8_t* source, const ColumnTable& columns, int width, int16_t* out);
  // Blends two interpolated rows (weight of lower in Q15) into count output bytes.
  void (*vertical)(const int16_t* upper, const int16_t* lower, int weight, int count, uint8_t* out);
};

const Kernels& ScalarKernels();
const Kernels& BestKernels();
// Every variant this processor can run, the scalar one first (for tests).
std::vector<const Kernels*> AvailableKernels();

}  // namespace resample

}  // namespace pinxel
