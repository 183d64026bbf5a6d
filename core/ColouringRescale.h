#pragma once
#include "core/Pixels.h"

namespace pinxel::core {

// A colouring shown at another size. Every target pixel whose part of the source holds
// border black is border black; the others are resampled bilinearly from the source's
// pixels that are not black. Both in the same format. Throws std::bad_alloc when its
// bookkeeping cannot be had.
void RescaleColouring(ConstPixelView source, PixelView target);

}  // namespace pinxel::core
