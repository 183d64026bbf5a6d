#pragma once
#include "core/Pencil.h"

#include <QImage>
#include <QPoint>
#include <QRect>

namespace pinxel {

using core::PencilWidth;

// One pencil segment (core::DrawPencilSegment) on the desktop's image, converted to
// Format_RGB32 first unless it is RGB32 or ARGB32. Returns the changed rectangle (empty if
// nothing was drawn).
QRect DrawPencilSegment(QImage& image, QPoint from, QPoint to);

}  // namespace pinxel
