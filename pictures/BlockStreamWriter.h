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

// A whole picture file: the header, then the BMP file packed as a block stream.
QByteArray MakePictureFile(const PictureHeader& header, const QByteArray& bmp);

}  // namespace pinxel
