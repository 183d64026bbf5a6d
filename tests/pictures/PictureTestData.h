#pragma once
#include "pictures/PictureHeader.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

namespace pinxel {

namespace test {
// One block as it stands in a stream: 4-byte little-endian size, then the payload.
QByteArray Framed(const QByteArray& payload);
QByteArray Framed(uint32_t declaredSize, const QByteArray& payload);
// `plain` compressed by UCL as one NRV2E block (no size in front).
QByteArray CompressedBlock(const QByteArray& plain);
// Reproducible bytes that do not compress.
QByteArray RandomBytes(int count, unsigned seed);

// A header as written into picture files.
PictureHeader MakeHeader(int32_t version = 1, uint32_t edition = 7, uint32_t kind = 0);
// A small test picture in Format_RGB32 with distinct colours and a black frame.
QImage TestImage(int width, int height);
// A whole picture file holding `image` as a 24-bit BMP.
QByteArray PictureFileBytes(const QImage& image, const PictureHeader& header = MakeHeader());

void WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);
}  // namespace test

namespace test {
// `plain` as a whole block stream (4096-byte blocks), as pinx pack writes it.
QByteArray CompressedBlockStreamOf(const QByteArray& plain);
}  // namespace test

}  // namespace pinxel
