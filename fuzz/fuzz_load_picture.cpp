// Any bytes as a picture file, a colouring-state file or a bare BMP: either a bitmap in
// Format_RGB32 or an error text, never a crash, a hang or an absurd allocation.
#include "pictures/Bmp.h"
#include "pictures/PictureFiles.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace pinxel {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  QImage bitmap(3, 2, QImage::Format_RGB32);
  bitmap.fill(0x123456);
  const QImage before = bitmap;
  PictureHeader header;
  QByteArray loadStream;
  try {
    switch (data[0] % 3) {
      case 0: {
        QByteArray file = bytes;
        QBuffer device(&file);
        device.open(QIODevice::ReadOnly);
        LoadPictureFile(device, bitmap, header, loadStream);
        break;
      }
      case 1:
        loadStream = bytes;
        LoadColouringState(bitmap, header, loadStream);
        break;
      default: bitmap = DecodeBmp(bytes.constData(), bytes.size()); break;
    }
  } catch (const std::runtime_error& error) {
    // A failed load leaves the bitmap as it was, and always says why.
    if (bitmap != before || error.what()[0] == '\0') std::abort();
    return 0;
  }
  if (bitmap.isNull() || bitmap.format() != QImage::Format_RGB32) std::abort();
  return 0;
}

}  // namespace pinxel
