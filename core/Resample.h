#pragma once
#include "core/Pixels.h"

namespace pinxel::core {

// Bilinear resampling of source to exactly the target's size (pixel centres aligned, edges
// clamped). Both are in the same format: all four bytes of a pixel are treated alike, and
// weights summing to a power of two keep black 0, white 255 and opaque alpha 0xff. An empty
// source or target leaves the target alone. Throws std::bad_alloc when its row buffers
// cannot be had.
void ResampleBilinear(ConstPixelView source, PixelView target);

}  // namespace pinxel::core
