#pragma once
#include "core/Pixels.h"

namespace pinxel::core {

// The pen is as wide at every size of the window.
constexpr int PencilWidth = 5;

// One straight pencil segment: pure black (0,0,0), PencilWidth wide, round ends and joins,
// no antialiasing (every pixel is left alone or made exactly black), cut at the image's
// edges. A segment from a point to itself draws nothing. Returns the changed rectangle
// (the segment's box grown by the pen, clipped to the image; empty if nothing was drawn).
Rect DrawPencilSegment(PixelView image, Point from, Point to);

}  // namespace pinxel::core
