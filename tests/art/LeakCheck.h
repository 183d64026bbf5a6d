#pragma once
#include "tests/art/AreaMap.h"

#include <QImage>
#include <QSize>
#include <QStringList>
#include <vector>

namespace pinxel {

// Rescales `picture` bilinearly to `size` as the program does for its paint area, fills each
// of `areas` there from its seed with a colour of its own, and describes every pair of areas
// that ran into each other (or a seed that fell on a line). Empty when all stayed apart.
QStringList FindLeaks(const QImage& picture, const std::vector<Area>& areas, QSize size);
// The same after the window's rescale of a colouring (RescaleColouring) to each of `sizes` in
// turn, each from the one before, the fills at the last size.
QStringList FindLeaksAfterRescales(const QImage& picture, const std::vector<Area>& areas,
                                   const std::vector<QSize>& sizes);

// Paint areas of common screens, from the smallest the window allows to 4K, with sizes of odd
// proportions between them.
QList<QSize> PaintAreaSizes();

// FindLeaks at every one of PaintAreaSizes() for the areas of `picture` at least `clearance`
// from their lines; each problem names the size.
QStringList FindLeaksAtEverySize(const QImage& picture, int clearance);

// "WxH+X+Y" of an area's bounds, for messages.
QString Describe(const Area& area);

}  // namespace pinxel
