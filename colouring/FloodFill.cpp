/*
 * QImage adapters for the core flood fill: the image is brought to a core format and viewed
 * without copying, and the fill colour loses its top byte (0xff00ff00 becomes 0x0000ff00).
 */
#include "colouring/FloodFill.h"

#include "colouring/CoreView.h"

namespace pinxel {

FillStart ClassifyFillStart(const QImage& image, QPoint start, QRgb colour) {
  if (image.isNull()) return FillStart::Outside;
  // Other formats are classified on an RGB32 copy, so the caller's image is left as it is.
  if (!IsCoreFormat(image)) return ClassifyFillStart(image.convertToFormat(QImage::Format_RGB32), start, colour);
  return core::ClassifyFillStart(ReadView(image), ToCorePoint(start), colour & 0xffffffu);
}

std::optional<QRect> FloodFillBorder(QImage& image, QPoint start, QRgb colour) {
  if (image.isNull() || !image.rect().contains(start)) return std::nullopt;
  // The conversion is in place, so the caller's image is RGB32 afterwards even when nothing was
  // filled; the null check below catches a failed conversion.
  if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return std::nullopt;
  const core::Rect changed = core::FloodFill(WritableView(image), ToCorePoint(start), colour & 0xffffffu);
  if (changed.Empty()) return std::nullopt;
  return ToQRect(changed);
}

}  // namespace pinxel
