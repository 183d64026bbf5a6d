#pragma once
#include "core/Pixels.h"

namespace pinxel::core {

// What a fill at start would do, for the caller's order of sounds and flags.
enum class FillStart {
  Outside,     // not a pixel of the image (or no image)
  Border,      // border black: refused
  SameColour,  // the pixel already has the colour: nothing would change there
  Fillable,
};
FillStart ClassifyFillStart(ConstPixelView image, Point start, Rgb colour);

// Border-mode flood fill: paints every pixel 4-connected to start that is not border black
// (RGB exactly 0,0,0) with colour (opaque), whatever colour it had, never stepping
// diagonally. Returns the bounding rectangle of the painted pixels; an empty one when start
// lies outside the image or on border black (nothing is painted then). Throws
// std::bad_alloc when its bookkeeping (two bits a pixel) cannot be had.
Rect FloodFill(PixelView image, Point start, Rgb colour);

}  // namespace pinxel::core
