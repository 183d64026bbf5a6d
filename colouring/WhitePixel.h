#pragma once
#include <QImage>
#include <QPoint>

namespace pinxel {

// The leftmost pure-white (255,255,255) pixel of the lowest row that holds one;
// (-1,-1) when the image has none (or is null).
QPoint FindLastWhitePixel(const QImage& image);

}  // namespace pinxel
