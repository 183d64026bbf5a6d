#pragma once
#include "core/FloodFill.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <optional>

namespace pinxel {

// Border-mode flood fill (core::FloodFill) on the desktop's image. image is Format_RGB32
// (other formats are converted in place first). Returns the bounding rectangle of the
// painted pixels; nullopt when start lies outside the image or on border black (nothing is
// painted then).
std::optional<QRect> FloodFillBorder(QImage& image, QPoint start, QRgb colour);

// What a fill at start would do, for the caller's order of sounds and flags.
using FillStart = core::FillStart;
FillStart ClassifyFillStart(const QImage& image, QPoint start, QRgb colour);

}  // namespace pinxel
