#pragma once
#include <QImage>

namespace pinxel {

// Bilinear resampling to exactly width x height (pixel centres aligned, edges clamped).
// Any input format is accepted; pixels with transparency are laid on white paper first.
// The result is Format_RGB32. An empty source or a size below 1x1 gives a null image.
// Throws std::runtime_error when the result cannot be allocated.
QImage ResampleBilinear(const QImage& source, int width, int height);

// The same into an existing Format_RGB32 target of the wanted size (no allocation, so
// repeated rescales to one size reuse the memory). A null or empty target is left alone.
void ResampleBilinearInto(const QImage& source, QImage& target);

// A colouring (or a picture) shown at another size with its lines kept pure black and
// closed (core::RescaleColouring); the rest as ResampleBilinear.
QImage RescaleColouring(const QImage& source, int width, int height);
void RescaleColouringInto(const QImage& source, QImage& target);

}  // namespace pinxel
