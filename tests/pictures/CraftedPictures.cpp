/*
 * Builds BMP files whose headers make hostile claims (a far pixel offset, huge dimensions, an odd
 * depth, a huge palette count or image size), for tests of the picture loaders. Each BMP is
 * wrapped by PictureFile through MakePictureFile, or by StateFile as a state header followed by
 * the raw BMP. Many are then followed by identical compressed blocks of zeros. Each entry carries
 * a name, the bytes, a flag set for the state files, two sizes, and the text expected in the
 * refusal, which is null for some cases.
 */
#include "tests/pictures/CraftedPictures.h"

#include "pictures/BlockStreamWriter.h"
#include "pictures/PictureHeader.h"

#include <QtEndian>

namespace pinxel {

namespace test {
namespace {
// 64 × 64 × 4 = 16384 bytes: the bitmap of the picture at four bytes a pixel.
constexpr int kSide = 64;  // the picture every case really holds, or pretends to
constexpr qint64 kBitmap = qint64(kSide) * kSide * 4;

void Put16(QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void Put32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }

// The defaults describe a valid 64×64 24-bit uncompressed BMP; each case changes only the fields
// it needs.
struct Claims {
  qint32 width = kSide;
  qint32 height = kSide;
  quint16 bits = 24;
  quint32 compression = 0;
  quint32 imageSize = 0;
  quint32 coloursUsed = 0;
  qint64 pixelOffset = -1;  // -1: straight after the headers and colour table
};

// File and information headers (40 bytes), and a grey colour table for depths up to 8.
QByteArray BmpHeaders(const Claims& c) {
  // Depths up to 8 get a full table: 256 entries at 8 bits, so the header block is 54 + 1024
  // bytes. The file-size field at offset 2 stays 0.
  const int colours = c.bits <= 8 ? 1 << c.bits : 0;
  QByteArray b(14 + 40 + colours * 4, '\0');
  b[0] = 'B';
  b[1] = 'M';
  // -1 puts the pixels straight after the table, using the header block's own length.
  Put32(b, 10, quint32(c.pixelOffset >= 0 ? c.pixelOffset : b.size()));
  Put32(b, 14, 40);
  Put32(b, 18, quint32(c.width));
  Put32(b, 22, quint32(c.height));
  Put16(b, 26, 1);
  Put16(b, 28, c.bits);
  Put32(b, 30, c.compression);
  Put32(b, 34, c.imageSize);
  Put32(b, 46, c.coloursUsed);
  // The table is a grey ramp from black to white: at 4 bits entry i is i*255/15 = 17i in each
  // channel.
  for (int i = 0; i < colours; ++i) Put32(b, 54 + 4 * i, quint32(i * 255 / (colours - 1)) * 0x010101u);
  return b;
}

// 64 × 64 × 3 = 12288 bytes; a 192-byte row is already a multiple of 4, so no padding is needed.
QByteArray Pixels24() { return QByteArray(kSide * kSide * 3, '\x40'); }

// Every row one run of colour 0, then the end of the bitmap.
QByteArray RunLengthPixels() {
  QByteArray rows;
  // Four bytes per row for 64 rows, then a two-byte end: 258 bytes in all.
  for (int y = 0; y < kSide; ++y) rows += QByteArray("\x40\x00\x00\x00", 4);
  return rows + QByteArray("\x00\x01", 2);
}

QByteArray PictureFile(const QByteArray& bmp) {
  PictureHeader header = PictureHeader::ForColouringState();
  // The state header is reused with PictureKind set to 1 before MakePictureFile wraps the BMP.
  header.PictureKind = 1;
  return MakePictureFile(header, bmp);
}

QByteArray StateFile(const QByteArray& bmp) { return PictureHeader::ForColouringState().ToBytes() + bmp; }

// A single 4096-byte block of zeros is compressed once and its bytes repeated `count` times.
QByteArray ZeroBlocks(int count) { return CompressBlockStream(QByteArray(4096, '\0')).repeated(count); }
}  // namespace

std::vector<CraftedPicture> CraftedPictures(int zeroBlocks) {
  // `zeros` counts decompressed bytes; `fewBlocks` is at least 1, for example 4 when zeroBlocks is
  // 64.
  const qint64 zeros = qint64(zeroBlocks) * 4096;
  const int fewBlocks = std::max(1, zeroBlocks / 16);
  // Returns default Claims after the given lambda has altered them.
  const auto with = [](auto change) {
    Claims claims;
    change(claims);
    return claims;
  };
  // Every case below is built from the same 64×64 layout; only the claims and the trailing bytes
  // differ.
  return {
      {"pixel offset near 4 GiB, then blocks of zeros",
       PictureFile(BmpHeaders(with([](Claims& c) { c.pixelOffset = 0xFFFFFF00u; }))) + ZeroBlocks(zeroBlocks), false, 0,
       0, "not valid"},
      {"pixel offset far past the colour table",
       StateFile(BmpHeaders(with([](Claims& c) { c.pixelOffset = 32 << 20; }))), true, 40 << 20, 0, "not valid"},
      {"width and height past the limit",
       PictureFile(BmpHeaders(with([](Claims& c) { c.width = c.height = 0x40000000; }))) + ZeroBlocks(zeroBlocks),
       false, 0, 0, "too large"},
      {"top-down height of -2^31",
       PictureFile(BmpHeaders(with([](Claims& c) { c.height = qint32(0x80000000u); }))) + ZeroBlocks(zeroBlocks), false,
       0, 0, "too large"},
      {"the largest picture, its pixels cut short",
       PictureFile(BmpHeaders(with([](Claims& c) { c.width = c.height = 8192; }))) + ZeroBlocks(fewBlocks), false, 0,
       qint64(fewBlocks) * 4096 * 2, "incomplete"},
      {"the largest 32-bit picture in a short colouring-state file",
       StateFile(BmpHeaders(with([](Claims& c) { c.width = c.height = 8192, c.bits = 32; }))), true, zeros / 16,
       zeros / 16 * 2, "incomplete"},
      {"bit depth 64", PictureFile(BmpHeaders(with([](Claims& c) { c.bits = 64; }))) + ZeroBlocks(zeroBlocks), false, 0,
       0, "colour depth"},
      {"four billion palette colours",
       PictureFile(BmpHeaders(with([](Claims& c) { c.bits = 8, c.coloursUsed = 0xFFFFFFFFu; })) +
                   QByteArray(kSide * kSide, '\0')) +
           ZeroBlocks(zeroBlocks),
       false, 0, kBitmap, "not valid"},
      {"image size field near 4 GiB",
       PictureFile(BmpHeaders(with([](Claims& c) { c.imageSize = 0xFFFFFFF0u; })) + Pixels24()) +
           ZeroBlocks(zeroBlocks),
       false, 0, kBitmap, nullptr},
      {"run-length image with an image size near 4 GiB",
       PictureFile(BmpHeaders(with([](Claims& c) { c.bits = 8, c.compression = 1, c.imageSize = 0xFFFFFFF0u; })) +
                   RunLengthPixels()) +
           ZeroBlocks(zeroBlocks),
       false, 0, kBitmap, nullptr},
      {"block size near 4 GiB",
       PictureFile(BmpHeaders(Claims{})) + QByteArray("\xf0\xff\xff\xff", 4) + QByteArray(4096, '\0'), false, 0, 0,
       "incomplete"},
      {"a whole picture, then blocks of zeros without end",
       PictureFile(BmpHeaders(Claims{}) + Pixels24()) + ZeroBlocks(zeroBlocks), false, 0, kBitmap, nullptr},
      {"a whole colouring state, then zeros without end", StateFile(BmpHeaders(Claims{}) + Pixels24()), true, zeros,
       kBitmap, nullptr},
  };
}
}  // namespace test

}  // namespace pinxel
