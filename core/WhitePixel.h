#pragma once
#include "core/Pixels.h"

namespace pinxel::core {

// The leftmost pure-white (255,255,255) pixel of the lowest row that holds one;
// (-1,-1) when the image has none (or is empty).
Point FindLastWhitePixel(ConstPixelView image);

}  // namespace pinxel::core
