#include "colouring/Shades.h"

#include <algorithm>

namespace pinxel {

namespace {
int Channel(int begin, int end, int band) {
  // Integer division truncates toward zero, also for a falling channel.
  return begin + band * (end - begin) / 255;
}
}  // namespace

QRgb ShadeBandColour(QRgb begin, QRgb end, int band) {
  band = std::clamp(band, 0, ShadeBandCount - 1);
  return qRgb(Channel(qRed(begin), qRed(end), band), Channel(qGreen(begin), qGreen(end), band),
              Channel(qBlue(begin), qBlue(end), band));
}

int ShadeBandAtRow(int row, int height) {
  if (height <= 0) return 0;
  row = std::clamp(row, 0, height - 1);
  return int(qint64(row) * ShadeBandCount / height);
}

QRgb ShadeAtRow(QRgb begin, int row, int height) {
  return ShadeBandColour(begin, qRgb(255, 255, 255), ShadeBandAtRow(row, height));
}

QImage RenderShadeScale(QRgb begin, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    std::fill_n(line, width, ShadeAtRow(begin, y, height));
  }
  return image;
}

}  // namespace pinxel
