/*
 * Builds byte-level inputs for the picture tests and reads or writes them as files. The block
 * helpers make a 4-byte little-endian size prefix, a single UCL NRV2E block or a whole block
 * stream. The picture helpers make a header, a bordered RGB32 image and a complete picture file
 * from the two. Most failures are recorded as gtest expectations, so a helper can return a partial
 * result instead of stopping the test.
 */
#include "tests/pictures/PictureTestData.h"

#include "pictures/BlockStreamWriter.h"
#include "pictures/Bmp.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <random>
#include <ucl/ucl.h>

namespace pinxel {

namespace test {
// declaredSize need not match the payload, so a frame can claim a size it does not have; Framed(5,
// "ab") gives 05 00 00 00 'a' 'b'.
QByteArray Framed(uint32_t declaredSize, const QByteArray& payload) {
  char size[4];
  qToLittleEndian<quint32>(declaredSize, size);
  return QByteArray(size, 4) + payload;
}

QByteArray Framed(const QByteArray& payload) { return Framed(uint32_t(payload.size()), payload); }

QByteArray CompressedBlock(const QByteArray& plain) {
  EXPECT_EQ(ucl_init(), UCL_E_OK);
  // Leaves room for input that grows when compressed: 4096 plain bytes get a 4096 + 512 + 256 =
  // 4864 byte buffer.
  QByteArray packed(plain.size() + plain.size() / 8 + 256, '\0');
  // Passed in as the buffer's capacity and set by the compressor to the packed length, which the
  // truncate below keeps.
  ucl_uint packedSize = ucl_uint(packed.size());
  const int result = ucl_nrv2e_99_compress(reinterpret_cast<const unsigned char*>(plain.constData()),
                                           ucl_uint(plain.size()), reinterpret_cast<unsigned char*>(packed.data()),
                                           &packedSize, nullptr, 10, nullptr, nullptr);
  EXPECT_EQ(result, UCL_E_OK);
  packed.truncate(packedSize);
  return packed;
}

QByteArray RandomBytes(int count, unsigned seed) {
  std::mt19937 random(seed);
  QByteArray bytes(count, '\0');
  // Only the low 8 bits of each 32-bit draw are kept, so the same seed always gives the same
  // bytes.
  for (char& byte : bytes) byte = char(random() & 0xff);
  return bytes;
}

PictureHeader MakeHeader(int32_t version, uint32_t edition, uint32_t kind) {
  PictureHeader header;
  header.Signature = PictureHeader::ExpectedSignature;
  header.FormatVersion = version;
  header.Edition = edition;
  header.PictureKind = kind;
  return header;
}

QImage TestImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The outermost one-pixel ring is black; with a width or height of 1, every pixel is frame.
      const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      // Inner colours come from the coordinates: pixel (2,3) becomes (74, 177, 13).
      image.setPixel(x, y, frame ? qRgb(0, 0, 0) : qRgb((x * 37) & 255, (y * 59) & 255, (x * y + 7) & 255));
    }
  return image;
}

QByteArray PictureFileBytes(const QImage& image, const PictureHeader& header) {
  return MakePictureFile(header, EncodeBmp24(image));
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // ASSERT in a void helper ends only this function; the caller's test goes on unless it checks
  // for fatal failures.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  // A missing or unreadable file gives an empty array, the same as an empty file.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}
}  // namespace test

namespace test {
QByteArray CompressedBlockStreamOf(const QByteArray& plain) { return CompressBlockStream(plain); }
}  // namespace test

}  // namespace pinxel
