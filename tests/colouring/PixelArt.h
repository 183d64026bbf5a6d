#pragma once
// Tiny test images written as text, one character a pixel.
#include <QImage>
#include <QString>
#include <QStringList>
#include <map>

namespace pinxel {

namespace colouring_test {

// '#' border black (0,0,0), '.' white, 'g' grey (128,128,128), 'k' black crayon (12,12,12),
// 'r' red (255,0,0), 'b' blue (0,0,255).
inline const std::map<QChar, QRgb>& Palette() {
  static const std::map<QChar, QRgb> palette = {{'#', qRgb(0, 0, 0)},       {'.', qRgb(255, 255, 255)},
                                                {'g', qRgb(128, 128, 128)}, {'k', qRgb(12, 12, 12)},
                                                {'r', qRgb(255, 0, 0)},     {'b', qRgb(0, 0, 255)}};
  return palette;
}

inline QImage FromArt(const QStringList& rows) {
  QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, Palette().at(rows[y][x]));
  return image;
}

inline QStringList ToArt(const QImage& image) {
  QStringList rows;
  for (int y = 0; y < image.height(); ++y) {
    QString row;
    for (int x = 0; x < image.width(); ++x) {
      QChar c = '?';
      for (const auto& [key, value] : Palette())
        if (value == image.pixel(x, y)) c = key;
      row += c;
    }
    rows << row;
  }
  return rows;
}

}  // namespace colouring_test

}  // namespace pinxel
