#pragma once
#include "import/Plane.h"

#include <QImage>
#include <QRect>

namespace pinxel {

// How dark every pixel is against the paper around it: 0 is paper, 255 black.
// Darkness is read from the brightest of the three channels, so a saturated colour counts
// as paper and only a dark colour as ink. The paper's own brightness is estimated locally
// (the brightest pixels of a coarse grid, spread over a few cells and smoothed), so grey
// paper, scanner shading and uneven light are not ink; it never drops below 60 % of the
// page's typical paper, so a large black shape stays black inside.
// `image` is Format_RGB32 or Format_Grayscale8 without transparency.
Plane RelativeDarkness(const QImage& image);

// `crop` of `source` resized to width x height. An axis that shrinks takes the darkest
// pixel under each target pixel (a 1-px line survives any reduction); an axis that grows
// interpolates linearly (pixel centres aligned).
Plane ResizeDarkness(const Plane& source, QRect crop, int width, int height);

// The levels above which a pixel of `darkness` is certainly ink (strong) and may be ink
// when it touches certain ink (weak), fitted to how dark the page's lines are.
struct InkLevels {
  uint8_t strong = 0;
  uint8_t weak = 0;
};
InkLevels FindInkLevels(const Plane& darkness);

}  // namespace pinxel
