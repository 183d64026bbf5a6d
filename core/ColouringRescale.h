#pragma once
#include "core/Pixels.h"

namespace pinxel::core {

// A colouring (or a picture) shown at another size, keeping its lines: border black stays
// pure black and every line stays closed, whatever sequence of sizes it goes through.
//
// Each target pixel stands for a span of source pixels on each axis: when shrinking, the
// source pixels that fall into it (the spans of neighbouring target pixels touch, so none is
// left out); when enlarging, the source pixel nearest its centre. A target pixel is border
// black when its span holds border black. Every other pixel is the plain bilinear result
// (ResampleBilinear), or, where a bilinear tap is border black, the blend of its taps that
// are not, so colours do not darken beside the lines.
//
// Why the lines hold: a target pixel that is not black has a span of source pixels none of
// which is black, and the spans of two neighbouring target pixels lie side by side (or are
// the same). So wherever a 4-connected fill can go in the target, it could go in the source:
// no line opens. Source and target are in the same format. Throws std::bad_alloc when its
// bookkeeping cannot be had.
void RescaleColouring(ConstPixelView source, PixelView target);

}  // namespace pinxel::core
