#pragma once
#include <QImage>
#include <QRgb>

#include "core/Shades.h"

namespace pinxel {

// The shade scale: a vertical gradient of 256 equal bands from begin (top) to end (bottom).
constexpr int ShadeBandCount = core::ShadeBandCount;

// Per channel begin + band * (end - begin) / 255, truncated toward zero. band is clamped to 0..255.
QRgb ShadeBandColour(QRgb begin, QRgb end, int band);
// The band that a row of a scale of the given height lies in (row clamped to 0..height-1).
int ShadeBandAtRow(int row, int height);
// The colour the scale shows at a row; its bottom colour is white.
QRgb ShadeAtRow(QRgb begin, int row, int height);
// The scale drawn at its real size, for the widget that shows it (Format_RGB32).
QImage RenderShadeScale(QRgb begin, int width, int height);

}  // namespace pinxel
