#pragma once
// The desktop's images as the colouring core sees them: a QImage in Format_RGB32 or
// Format_ARGB32 is a view of BGRA bytes, taken without copying.
#include "core/Pixels.h"

#include <QImage>
#include <QPoint>
#include <QRect>

namespace pinxel {

inline bool IsCoreFormat(const QImage& image) {
  return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
}

// image must be in a core format; bits() detaches a shared image before anything is written.
inline core::PixelView WritableView(QImage& image) {
  return {image.bits(), image.width(), image.height(), image.bytesPerLine(), core::PixelFormat::Bgra};
}
inline core::ConstPixelView ReadView(const QImage& image) {
  return {image.constBits(), image.width(), image.height(), image.bytesPerLine(), core::PixelFormat::Bgra};
}

inline core::Point ToCorePoint(QPoint p) { return {p.x(), p.y()}; }
inline QRect ToQRect(const core::Rect& r) { return r.Empty() ? QRect() : QRect(r.x, r.y, r.width, r.height); }

}  // namespace pinxel
