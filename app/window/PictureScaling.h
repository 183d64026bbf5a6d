#pragma once
#include <QImage>
#include <QSize>

namespace pinxel {

// The picture or colouring resampled to exactly `size` (the paint area) with its lines kept
// pure black and closed (RescaleColouring), in memory suited to a picture-sized buffer. A null image for a null source
// or an empty size; throws std::runtime_error when the memory cannot be had.
QImage ScalePicture(const QImage& source, QSize size);

}  // namespace pinxel
