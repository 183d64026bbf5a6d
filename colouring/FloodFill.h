#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <optional>

namespace pinxel {

// Border-mode flood fill: paints every pixel 4-connected to start that is not border black
// (RGB exactly 0,0,0) with colour, whatever colour it had, and never steps diagonally.
// image is Format_RGB32 (other formats are converted in place first).
// Returns the bounding rectangle of the painted pixels; nullopt when start lies outside
// the image or on border black (nothing is painted then).
std::optional<QRect> FloodFillBorder(QImage& image, QPoint start, QRgb colour);

// What a fill at start would do, for the caller's order of sounds and flags.
enum class FillStart {
  Outside,     // not a pixel of the image (or no image)
  Border,      // border black: refused
  SameColour,  // the pixel already has the colour: nothing would change there
  Fillable,
};
FillStart ClassifyFillStart(const QImage& image, QPoint start, QRgb colour);

}  // namespace pinxel
