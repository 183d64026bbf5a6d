#pragma once
#include "core/Pixels.h"

namespace pinxel::core {

// The shade scale: a vertical gradient of 256 equal bands from begin (top) to end (bottom).
constexpr int ShadeBandCount = 256;

// Per channel begin + band * (end - begin) / 255, truncated toward zero. band is clamped to 0..255.
Rgb ShadeBandColour(Rgb begin, Rgb end, int band);
// The band that a row of a scale of the given height lies in (row clamped to 0..height-1).
int ShadeBandAtRow(int row, int height);
// The colour the scale shows at a row; its bottom colour is white.
Rgb ShadeAtRow(Rgb begin, int row, int height);

}  // namespace pinxel::core
