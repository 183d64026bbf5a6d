/*
 * Adapts the core shade-scale functions to QRgb: the alpha byte is masked off before each core
 * call and set to 0xff on the result.
 */
#include "colouring/Shades.h"

#include "core/Shades.h"

#include <algorithm>

namespace pinxel {

QRgb ShadeBandColour(QRgb begin, QRgb end, int band) {
  return 0xff000000u | core::ShadeBandColour(begin & 0xffffffu, end & 0xffffffu, band);
}

int ShadeBandAtRow(int row, int height) { return core::ShadeBandAtRow(row, height); }

QRgb ShadeAtRow(QRgb begin, int row, int height) {
  return 0xff000000u | core::ShadeAtRow(begin & 0xffffffu, row, height);
}

QImage RenderShadeScale(QRgb begin, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // The scale changes only down its height, so each scanline is filled with one colour.
    std::fill_n(line, width, ShadeAtRow(begin, y, height));
  }
  return image;
}

}  // namespace pinxel
