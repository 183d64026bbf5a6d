/*
 * Finds the last white pixel with the core search, first converting any image that IsCoreFormat
 * rejects to Format_RGB32.
 */
#include "colouring/WhitePixel.h"

#include "colouring/CoreView.h"
#include "core/WhitePixel.h"

namespace pinxel {

QPoint FindLastWhitePixel(const QImage& image) {
  if (image.isNull()) return {-1, -1};
  if (!IsCoreFormat(image)) return FindLastWhitePixel(image.convertToFormat(QImage::Format_RGB32));
  const core::Point found = core::FindLastWhitePixel(ReadView(image));
  return {found.x, found.y};
}

}  // namespace pinxel
