#pragma once
#include <QImage>
#include <QSize>
#include <QStringList>

namespace pinxel {

// Paint-area sizes a picture must survive: the smallest, a few common ones, the largest.
QList<QSize> CheckedPaintAreaSizes();

// Whether the black lines of `art` (Format_RGB32, border black 0,0,0) still keep every area
// apart after bilinear rescaling to each of `sizes`, and whether they are thick enough to
// stay black at the smallest of them. One warning text per problem found; empty if none.
QStringList CheckLines(const QImage& art, const QList<QSize>& sizes);

// Areas a child can fill (white islands of a few pixels between lines are not counted).
int CountAreas(const QImage& art);

}  // namespace pinxel
