/*
 * QImage adapters for the core bilinear and colouring rescales. The source is first made opaque
 * RGB32, then a read view of it and a writable view of the target go to the core routine. The
 * sized functions allocate a target and call their Into variant, so each path has one conversion
 * step and one core call.
 */
#include "colouring/Resample.h"

#include "colouring/CoreView.h"
#include "core/ColouringRescale.h"
#include "core/Resample.h"

#include <QPainter>
#include <stdexcept>

namespace pinxel {

namespace {

// Any format to opaque RGB32; transparent pixels lie on white paper.
QImage AsOpaqueRgb32(const QImage& source) {
  // RGB32 is returned as is, an implicitly shared copy with no pixel work.
  if (source.format() == QImage::Format_RGB32) return source;
  if (!source.hasAlphaChannel()) return source.convertToFormat(QImage::Format_RGB32);
  // Formats with alpha are drawn over white paper rather than converted directly.
  QImage paper(source.size(), QImage::Format_RGB32);
  if (paper.isNull()) throw std::runtime_error("Not enough memory to resample the picture.");
  paper.fill(Qt::white);
  QPainter painter(&paper);
  painter.drawImage(0, 0, source);
  return paper;
}

// A target in Format_RGB32 of at least 1x1 pixels, for the results of both rescales.
QImage NewTarget(int width, int height) {
  QImage target(width, height, QImage::Format_RGB32);
  if (target.isNull()) throw std::runtime_error("Not enough memory to resample the picture.");
  return target;
}

}  // namespace

void ResampleBilinearInto(const QImage& source, QImage& target) {
  // Null images and a target that is not RGB32 are ignored without an error; the target's size
  // sets the output size.
  if (source.isNull() || target.isNull() || target.format() != QImage::Format_RGB32) return;
  const QImage rgb = AsOpaqueRgb32(source);
  if (rgb.isNull()) throw std::runtime_error("Not enough memory to resample the picture.");
  core::ResampleBilinear(ReadView(rgb), WritableView(target));
}

QImage ResampleBilinear(const QImage& source, int width, int height) {
  // A width or height below 1 gives a null image before anything is allocated.
  if (source.isNull() || width < 1 || height < 1) return {};
  QImage target = NewTarget(width, height);
  ResampleBilinearInto(source, target);
  return target;
}

void RescaleColouringInto(const QImage& source, QImage& target) {
  if (source.isNull() || target.isNull() || target.format() != QImage::Format_RGB32) return;
  const QImage rgb = AsOpaqueRgb32(source);
  if (rgb.isNull()) throw std::runtime_error("Not enough memory to resample the picture.");
  core::RescaleColouring(ReadView(rgb), WritableView(target));
}

QImage RescaleColouring(const QImage& source, int width, int height) {
  if (source.isNull() || width < 1 || height < 1) return {};
  QImage target = NewTarget(width, height);
  RescaleColouringInto(source, target);
  return target;
}

}  // namespace pinxel
