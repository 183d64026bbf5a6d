/*
 * Makes an RGB32 target of the requested size through NewLargeImage and resamples the source into
 * it with RescaleColouringInto; a failed allocation becomes an exception rather than a null
 * result.
 */
#include "app/window/PictureScaling.h"

#include "colouring/Resample.h"
#include "pictures/LargeBuffers.h"

#include <stdexcept>

namespace pinxel {

QImage ScalePicture(const QImage& source, QSize size) {
  if (source.isNull() || size.isEmpty()) return {};
  QImage scaled = NewLargeImage(size.width(), size.height(), QImage::Format_RGB32);
  if (scaled.isNull()) throw std::runtime_error("Not enough memory to resample the picture.");
  RescaleColouringInto(source, scaled);
  return scaled;
}

}  // namespace pinxel
