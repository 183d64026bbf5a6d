#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <vector>

namespace pinxel {

// The closed areas of a line drawing: the 4-connected regions of pixels that are not
// border black, as the fill tool sees them.
struct Area {
  QRect bounds;
  qsizetype pixels = 0;
  QPoint seed;        // the pixel farthest from any border black (or the image edge)
  int clearance = 0;  // its chessboard distance to the nearest border black
};

// Every area of `image` (any format), in scan order of their first pixel.
// The image edge counts as a border, as it does for a fill.
std::vector<Area> FindAreas(const QImage& image);

}  // namespace pinxel
