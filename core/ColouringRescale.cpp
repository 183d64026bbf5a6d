#include "core/ColouringRescale.h"

#include "core/Resample.h"

namespace pinxel::core {

void RescaleColouring(ConstPixelView source, PixelView target) { ResampleBilinear(source, target); }

}  // namespace pinxel::core
