#pragma once
#include <QByteArrayView>
#include <QImage>

namespace pinxel {

// True when the PNG file `bytes` holds 16 bits a channel.
bool IsPng16(QByteArrayView bytes);

// Decodes the PNG file `bytes` at 8 bits a channel, row by row: the memory is that of the
// 8-bit image (Qt's reader would first make one of 16 bits a channel, twice the size).
// Format_RGB32, or Format_ARGB32 when it has transparency; a null image when it cannot be
// decoded.
QImage ReadPngAs8Bit(QByteArrayView bytes);

}  // namespace pinxel
