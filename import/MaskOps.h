#pragma once
#include "import/InkMap.h"
#include "import/Plane.h"

#include <QRect>

namespace pinxel {

// Masks hold 1 for ink, 0 for paper.

// Ink found in a darkness map: pixels at least `levels.strong` dark, and pixels at least
// `levels.weak` dark reached from them in at most `rim` steps through such pixels (the
// faint rim of an anti-aliased or blurred line stays with its line; faint noise does not
// spread from it). Then every 8-connected piece whose bounding box fits into
// speckExtent x speckExtent pixels goes (dust, JPEG blocks, specks).
Plane FindInk(const Plane& darkness, InkLevels levels, int rim, int speckExtent);

// Every pixel within `radius` (Euclidean) of ink becomes ink.
Plane Dilate(const Plane& mask, double radius);
// Only ink pixels whose whole disk of `radius` is ink stay ink (the image edge is not paper).
Plane Erode(const Plane& mask, double radius);

// Straightens ragged edges: the mask blurred (a box of +-radius, twice) and cut at half.
// Straight edges stay where they are; bumps and notches a pixel or two deep go, corners
// round off. Lines far thinner than 4 * radius would thin or break.
void SmoothEdges(Plane& mask, int radius);

// Every 4-connected piece of paper smaller than `minPixels` becomes ink: pinholes in lines
// and slivers between them that are too small to colour.
void FillPinholes(Plane& mask, int minPixels);

// The smallest rectangle holding all ink; empty when there is none.
QRect InkBounds(const Plane& mask);

}  // namespace pinxel
