/*
 * Turns a QImage into a complete 24-bit BMP file in memory. The image is first converted to RGB32
 * if needed, the file size is computed from the padded row stride, and the 14-byte file header and
 * 40-byte information header are written. Each scan line is then copied into its bottom-up slot as
 * blue, green, red bytes.
 */
#include "pictures/Bmp.h"

#include <QtEndian>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace pinxel {

namespace {
constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

void Put16(char* p, quint16 value) { qToLittleEndian(value, p); }
void Put32(char* p, quint32 value) { qToLittleEndian(value, p); }
}  // namespace

QByteArray EncodeBmp24(const QImage& image) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0)
    throw std::runtime_error("There is no picture to save.");
  const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  const int width = rgb.width(), height = rgb.height();
  // Rows are padded to whole 32-bit words; for width 5, 120 bits plus 31 is 151, divided by 32
  // gives 4 words, so 16 bytes: 15 for pixels and 1 for padding.
  const qint64 stride = ((qint64(width) * 24 + 31) / 32) * 4;
  const qint64 pixelOffset = kFileHeaderSize + kInfoHeaderSize;
  const qint64 fileSize = pixelOffset + stride * height;
  // The file-size field is 32 bits, so a larger file could not be described.
  if (fileSize > std::numeric_limits<quint32>::max()) throw std::runtime_error("The picture is too large to save.");

  // The array starts zero-filled, so row padding and the reserved, resolution and colour-count
  // fields need no writes.
  QByteArray bytes(fileSize, '\0');
  char* out = bytes.data();
  out[0] = 'B';
  out[1] = 'M';
  Put32(out + 2, quint32(fileSize));
  Put32(out + 10, quint32(pixelOffset));
  char* info = out + kFileHeaderSize;
  Put32(info, kInfoHeaderSize);
  Put32(info + 4, quint32(width));
  Put32(info + 8, quint32(height));  // positive: rows bottom-up
  Put16(info + 12, 1);               // planes
  Put16(info + 14, 24);
  Put32(info + 16, 0);  // uncompressed
  Put32(info + 20, quint32(stride * height));
  // Resolution and colour counts stay 0: unspecified.

  for (int y = 0; y < height; ++y) {
    const auto* src = reinterpret_cast<const quint32*>(rgb.constScanLine(y));
    // Image row y goes to file row height-1-y; with height 3 the top row (y 0) is stored last.
    auto* dst = reinterpret_cast<uchar*>(out + pixelOffset + (height - 1 - y) * stride);
    for (int x = 0; x < width; ++x) {
      const quint32 pixel = src[x];
      // An RGB32 pixel is 0xAARRGGBB, so the low byte is blue, then green, then red; the alpha
      // byte is dropped.
      dst[0] = uchar(pixel);
      dst[1] = uchar(pixel >> 8);
      dst[2] = uchar(pixel >> 16);
      dst += 3;
    }
  }
  return bytes;
}

}  // namespace pinxel
