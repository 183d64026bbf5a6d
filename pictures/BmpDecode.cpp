#include "pictures/Bmp.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {
constexpr qint64 kFileHeaderSize = 14;
constexpr quint32 kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6;

[[noreturn]] void Fail(const char* text) { throw std::runtime_error(text); }

quint16 U16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 U32(const char* p) { return qFromLittleEndian<quint32>(p); }
qint32 I32(const char* p) { return qFromLittleEndian<qint32>(p); }

bool IsKnownInfoSize(quint32 infoSize) {
  return infoSize == 12 || infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 64 ||
         infoSize == 108 || infoSize == 124;
}

// Pixels the reader must produce, at most.
void CheckDimensions(qint64 width, qint64 height) {
  if (width <= 0 || height <= 0) Fail("Bitmap image is not valid: its size is zero.");
  if (width > MaxBmpDimension || height > MaxBmpDimension || width * height > MaxBmpPixels)
    Fail("Bitmap image is too large.");
}

// Rows are read as written: every pixel of the row in blue, green, red order.
void Convert24(const uchar* src, quint32* dst, int width) {
  int x = 0;
  // Four pixels are exactly three 32-bit words.
  for (; x + 4 <= width; x += 4, src += 12, dst += 4) {
    quint32 a, b, c;
    std::memcpy(&a, src, 4);
    std::memcpy(&b, src + 4, 4);
    std::memcpy(&c, src + 8, 4);
    a = qFromLittleEndian(a);
    b = qFromLittleEndian(b);
    c = qFromLittleEndian(c);
    dst[0] = 0xff000000u | a;
    dst[1] = 0xff000000u | (a >> 24) | (b << 8);
    dst[2] = 0xff000000u | (b >> 16) | (c << 16);
    dst[3] = 0xff000000u | (c >> 8);
  }
  for (; x < width; ++x, src += 3) *dst++ = 0xff000000u | (quint32(src[2]) << 16) | (quint32(src[1]) << 8) | src[0];
}

void Convert32(const uchar* src, quint32* dst, int width) {
  for (int x = 0; x < width; ++x, src += 4) {
    quint32 pixel;
    std::memcpy(&pixel, src, 4);
    dst[x] = 0xff000000u | qFromLittleEndian(pixel);
  }
}

// Plain 24-bit pixels, or 32-bit pixels laid out as blue, green, red, unused.
bool IsFastCase(const BmpLayout& layout, const char* data, qint64 infoSize) {
  if (layout.compression == kBiRgb) return layout.bitCount == 24 || layout.bitCount == 32;
  if (layout.compression != kBiBitfields || layout.bitCount != 32) return false;
  // The masks follow a 40-byte information header, or lie inside a larger one.
  const char* masks = data + kFileHeaderSize + 40;
  if (infoSize < 52 && layout.pixelOffset < kFileHeaderSize + 40 + 12) return false;
  return U32(masks) == 0x00ff0000u && U32(masks + 4) == 0x0000ff00u && U32(masks + 8) == 0x000000ffu;
}

QImage DecodeDirect(const BmpLayout& layout, const char* data) {
  QImage image(layout.width, layout.height, QImage::Format_RGB32);
  if (image.isNull()) Fail("Not enough memory for the bitmap image.");
  const auto* pixels = reinterpret_cast<const uchar*>(data + layout.pixelOffset);
  for (int y = 0; y < layout.height; ++y) {
    const int row = layout.topDown ? y : layout.height - 1 - y;
    const uchar* src = pixels + row * layout.stride;
    auto* dst = reinterpret_cast<quint32*>(image.scanLine(y));
    if (layout.bitCount == 24)
      Convert24(src, dst, layout.width);
    else
      Convert32(src, dst, layout.width);
  }
  return image;
}
}  // namespace

BmpLayout ReadBmpLayout(const char* data, qsizetype size) {
  if (size < kFileHeaderSize + 4) Fail("Bitmap image is not valid: the file is too short.");
  if (data[0] != 'B' || data[1] != 'M') Fail("Bitmap image is not valid.");
  const quint32 infoSize = U32(data + kFileHeaderSize);
  if (!IsKnownInfoSize(infoSize)) Fail("Bitmap image is not valid: unknown header.");
  if (size < kFileHeaderSize + qint64(infoSize)) Fail("Bitmap image is not valid: the file is too short.");

  const char* info = data + kFileHeaderSize;
  BmpLayout layout;
  qint64 width, height;
  if (infoSize == 12) {
    width = U16(info + 4);
    height = U16(info + 6);
    layout.bitCount = U16(info + 10);
  } else {
    width = I32(info + 4);
    height = I32(info + 8);
    layout.bitCount = U16(info + 14);
    layout.compression = U32(info + 16);
  }
  layout.topDown = height < 0;
  if (layout.topDown) height = -height;
  CheckDimensions(width, height);
  layout.width = int(width);
  layout.height = int(height);

  const int bits = layout.bitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    Fail("Bitmap image is not valid: unsupported colour depth.");
  const quint32 compression = layout.compression;
  const bool knownCompression =
      compression == kBiRgb || (compression == kBiRle8 && bits == 8) || (compression == kBiRle4 && bits == 4) ||
      ((compression == kBiBitfields || compression == kBiAlphaBitfields) && (bits == 16 || bits == 32));
  if (!knownCompression) Fail("Bitmap image is not valid: unsupported compression.");
  if (layout.topDown && !layout.uncompressed()) Fail("Bitmap image is not valid.");

  layout.pixelOffset = U32(data + 10);
  layout.stride = ((width * bits + 31) / 32) * 4;
  // Run-length data spends at most two bytes per pixel plus an end-of-line code per row.
  layout.pixelDataMax = layout.uncompressed() ? layout.stride * height : (width + 2) * 2 * height + 2;
  return layout;
}

qint64 BmpFileSizeLimit(const char* data, qsizetype size) {
  if (size < kFileHeaderSize + 4) return -1;
  const quint32 infoSize = U32(data + kFileHeaderSize);
  if (IsKnownInfoSize(infoSize) && size < kFileHeaderSize + qint64(infoSize)) return -1;
  try {
    const BmpLayout layout = ReadBmpLayout(data, size);
    // Room for a colour table and masks between the headers and the pixels.
    return std::max<qint64>(layout.pixelOffset, kFileHeaderSize + infoSize + 1024 + 16) + layout.pixelDataMax;
  } catch (const std::runtime_error&) {
    return size;
  }
}

QImage DecodeBmp(const char* data, qsizetype size) {
  const BmpLayout layout = ReadBmpLayout(data, size);
  const qint64 infoSize = U32(data + kFileHeaderSize);
  if (layout.uncompressed()) {
    if (layout.pixelOffset > size || size - layout.pixelOffset < layout.pixelDataMax)
      Fail("Bitmap image is incomplete.");
    if (layout.pixelOffset >= kFileHeaderSize + infoSize && IsFastCase(layout, data, infoSize))
      return DecodeDirect(layout, data);
  } else if (layout.pixelOffset >= size) {
    Fail("Bitmap image is incomplete.");
  }
  const QImage decoded = QImage::fromData(QByteArray::fromRawData(data, size), "BMP");
  if (decoded.isNull()) Fail("Bitmap image is not valid.");
  if (decoded.format() == QImage::Format_RGB32) return decoded;
  // Transparency means nothing on a colouring page: drop it instead of blending onto black.
  QImage opaque = decoded.convertToFormat(QImage::Format_ARGB32).convertToFormat(QImage::Format_RGB32);
  if (opaque.isNull()) Fail("Not enough memory for the bitmap image.");
  return opaque;
}
