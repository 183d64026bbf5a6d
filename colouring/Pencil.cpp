/*
 * Draws a pencil segment on a QImage through a core pixel view and maps the changed core rectangle
 * back to a QRect.
 */
#include "colouring/Pencil.h"

#include "colouring/CoreView.h"

namespace pinxel {

QRect DrawPencilSegment(QImage& image, QPoint from, QPoint to) {
  if (image.isNull() || from == to) return {};
  if (!IsCoreFormat(image)) image = image.convertToFormat(QImage::Format_RGB32);
  return ToQRect(core::DrawPencilSegment(WritableView(image), ToCorePoint(from), ToCorePoint(to)));
}

}  // namespace pinxel
