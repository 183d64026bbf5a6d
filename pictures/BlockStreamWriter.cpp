#include "pictures/BlockStreamWriter.h"

#include <QtEndian>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <ucl/ucl.h>

QByteArray CompressBlockStream(const QByteArray& data, uint32_t blockSize, int level) {
  static const bool initialised = ucl_init() == UCL_E_OK;
  if (!initialised || blockSize == 0) throw std::runtime_error("UCL compression could not start.");
  // UCL's bound for incompressible input, the same as the reader's capacity.
  const uint32_t bound = blockSize + blockSize / 8 + 256;
  const auto packed = std::make_unique<unsigned char[]>(bound);
  QByteArray stream;
  for (qsizetype offset = 0; offset < data.size(); offset += blockSize) {
    const auto length = ucl_uint(std::min<qsizetype>(blockSize, data.size() - offset));
    ucl_uint packedSize = bound;
    const int result =
        ucl_nrv2e_99_compress(reinterpret_cast<const unsigned char*>(data.constData() + offset), length,
                              packed.get(), &packedSize, nullptr, level, nullptr, nullptr);
    if (result != UCL_E_OK || packedSize > bound) throw std::runtime_error("UCL compression failed.");
    char size[4];
    qToLittleEndian<quint32>(packedSize, size);
    stream.append(size, 4);
    stream.append(reinterpret_cast<const char*>(packed.get()), packedSize);
  }
  return stream;
}

QByteArray MakePictureFile(const PictureHeader& header, const QByteArray& bmp) {
  return header.ToBytes() + CompressBlockStream(bmp);
}
