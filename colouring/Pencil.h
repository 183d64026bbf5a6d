#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>

namespace pinxel {

constexpr int PencilWidth = 5;

// One straight pencil segment: pure black (0,0,0), PencilWidth wide, round ends and joins,
// no antialiasing (every pixel is left alone or made exactly black), cut at the image's
// edges. A segment from a point to itself draws nothing. Returns the changed rectangle
// (the segment's box grown by the pen, clipped to the image; empty if nothing was drawn).
QRect DrawPencilSegment(QImage& image, QPoint from, QPoint to);

}  // namespace pinxel
