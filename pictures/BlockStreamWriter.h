#pragma once
#include "pictures/PictureHeader.h"

#include <QByteArray>
#include <cstdint>

namespace pinxel {

// The writer side of the compressed block stream, for making picture files (pinx pack and
// the import of a family's own pictures): every `blockSize` bytes of `data` become one
// NRV2E block (8-bit bit buffer) preceded by its compressed size, 4 bytes little-endian.
// A long stream is compressed on several threads, the result the same. Throws
// std::runtime_error if UCL fails.
QByteArray CompressBlockStream(const QByteArray& data, uint32_t blockSize = 4096, int level = 10);

// UCL's level 7: a picture file is made while the family waits (an import, a pack), and on a
// line drawing's page it compresses 6-7 times faster than level 10 for files about a sixth
// larger; the reader is the same for every level.
constexpr int kPictureFileLevel = 7;

// A whole picture file: the header, then the BMP file packed as a block stream.
QByteArray MakePictureFile(const PictureHeader& header, const QByteArray& bmp);

}  // namespace pinxel
