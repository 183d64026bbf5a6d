/*
 * Tests for the BMP codec: the layout EncodeBmp24 writes, DecodeBmp on files of every depth and
 * row order, the text of its refusals, BmpFileSizeLimit, and the incremental BmpDecoder. The
 * decoder's input comes from HandBmp, which lays out the bytes itself, so decoding is checked
 * against a layout separate from the encoder. PaletteImage supplies pictures whose colours survive
 * every depth, and DecodeError turns a refusal into text for matching.
 */
#include "pictures/Bmp.h"
#include "tests/pictures/PictureTestData.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace pinxel {

using namespace pinxel::test;

namespace {
// Colours every depth can hold exactly (channels 0 or 255).
const QList<QRgb> kPalette = {qRgb(0, 0, 0),   qRgb(255, 255, 255), qRgb(255, 0, 0),   qRgb(0, 255, 0),
                              qRgb(0, 0, 255), qRgb(255, 255, 0),   qRgb(0, 255, 255), qRgb(255, 0, 255)};

// Pixel (x, y) takes palette entry (x + 3y) mod `colours`, so each row is shifted against the one
// above it.
QImage PaletteImage(int width, int height, int colours) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, kPalette[(x + 3 * y) % colours]);
  return image;
}

// Both helpers store a little-endian value at byte offset `at` of an existing array; they never
// grow it.
void Put16(QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void Put32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }

// A BMP written by hand, independent of the encoder under test: any depth, either row order.
// 32-bit images carry bit-field masks when `bitfields` is set, with alpha 0 in every pixel.
QByteArray HandBmp(const QImage& image, int bits, bool topDown, bool bitfields = false) {
  const int width = image.width(), height = image.height();
  const int colours = bits <= 8 ? (1 << bits) : 0;
  const int masks = bitfields ? 16 : 0;
  // Rows are padded to whole 32-bit words. Width 5 at 24 bits: (120 + 31)/32 = 4 words, 16 bytes,
  // one of them padding. At 1 bit: 4 bytes.
  const int stride = ((width * bits + 31) / 32) * 4;
  // File header 14, information header 40, optional 16 bytes of masks, then 4 bytes per palette
  // entry; 8 bits gives 54 + 1024 = 1078.
  const int offset = 14 + 40 + masks + colours * 4;
  QByteArray b(offset + stride * height, '\0');
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, quint32(b.size()));
  Put32(b, 10, quint32(offset));
  Put32(b, 14, 40);
  Put32(b, 18, quint32(width));
  // A negative height marks a top-down file.
  Put32(b, 22, quint32(topDown ? -height : height));
  Put16(b, 26, 1);
  Put16(b, 28, quint16(bits));
  // Compression 3 tells the reader the masks follow the header; 0 means none.
  Put32(b, 30, bitfields ? 3 : 0);
  if (bitfields) {
    // Masks in red, green, blue, alpha order; the pixels below still leave their top byte zero.
    Put32(b, 54, 0x00ff0000);
    Put32(b, 58, 0x0000ff00);
    Put32(b, 62, 0x000000ff);
    Put32(b, 66, 0xff000000);
  }
  // Only the eight known colours are filled in; the remaining 4- and 8-bit entries stay zero and
  // are never used.
  for (int i = 0; i < colours && i < kPalette.size(); ++i) Put32(b, 54 + masks + i * 4, kPalette[i] & 0xffffff);
  for (int y = 0; y < height; ++y) {
    // A bottom-up file stores the picture's last row first.
    char* row = b.data() + offset + (topDown ? y : height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      const QRgb pixel = image.pixel(x, y);
      const int index = int(kPalette.indexOf(pixel | 0xff000000u));
      switch (bits) {
        // One bit per pixel with the leftmost pixel in the high bit; at 4 bits the even pixel
        // takes the high nibble.
        case 1: row[x / 8] = char(row[x / 8] | (index << (7 - x % 8))); break;
        case 4: row[x / 2] = char(row[x / 2] | (index << (x % 2 ? 0 : 4))); break;
        case 8: row[x] = char(index); break;
        case 16:
          // 5-5-5 packing keeps the top five bits of each channel, red at bits 10 to 14. Since 255
          // >> 3 = 31, channels of 0 or 255 come back exactly.
          qToLittleEndian<quint16>(quint16((qRed(pixel) >> 3) << 10 | (qGreen(pixel) >> 3) << 5 | qBlue(pixel) >> 3),
                                   row + 2 * x);
          break;
        case 24:
          row[3 * x] = char(qBlue(pixel)), row[3 * x + 1] = char(qGreen(pixel)), row[3 * x + 2] = char(qRed(pixel));
          break;
        // The top byte is left 0, so every 32-bit pixel has alpha 0.
        case 32: qToLittleEndian<quint32>(pixel & 0x00ffffff, row + 4 * x); break;
      }
    }
  }
  return b;
}

QImage Decode(const QByteArray& bmp) { return DecodeBmp(bmp.constData(), bmp.size()); }

// A file that decodes returns "(decoded)", which fails the word checks in the caller.
std::string DecodeError(const QByteArray& bmp) {
  try {
    Decode(bmp);
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "(decoded)";
}
}  // namespace

// A 3×2 picture: 9 bytes of pixels per row padded to 12, so the file is 54 + 24 = 78 bytes.
TEST(Bmp, EncoderWritesA24BitBottomUpFileWithPaddedRows) {
  const QImage image = TestImage(3, 2);
  const QByteArray bmp = EncodeBmp24(image);
  const int stride = 12;  // 9 bytes of pixels padded to 4
  ASSERT_EQ(bmp.size(), 54 + stride * 2);
  const char* d = bmp.constData();
  EXPECT_EQ(bmp.left(2), "BM");
  EXPECT_EQ(qFromLittleEndian<quint32>(d + 2), quint32(bmp.size()));
  EXPECT_EQ(qFromLittleEndian<quint32>(d + 10), 54u);
  EXPECT_EQ(qFromLittleEndian<quint32>(d + 14), 40u);
  EXPECT_EQ(qFromLittleEndian<qint32>(d + 18), 3);
  EXPECT_EQ(qFromLittleEndian<qint32>(d + 22), 2);
  EXPECT_EQ(qFromLittleEndian<quint16>(d + 28), 24);
  EXPECT_EQ(qFromLittleEndian<quint32>(d + 30), 0u);
  // The first stored row is the picture's bottom row, blue first.
  const QRgb bottomMiddle = image.pixel(1, 1);
  // Byte 54 + 3 is pixel x = 1 of the first stored row, that is picture row 1.
  EXPECT_EQ(uchar(d[54 + 3]), qBlue(bottomMiddle));
  EXPECT_EQ(uchar(d[54 + 5]), qRed(bottomMiddle));
  // Bytes 63 to 65 are the padding of that row.
  EXPECT_EQ(bmp.mid(54 + 9, 3), QByteArray(3, '\0'));
  EXPECT_EQ(Decode(bmp), image);
}

TEST(Bmp, EncoderRefusesAnEmptyImage) { EXPECT_THROW(EncodeBmp24(QImage()), std::runtime_error); }

// Widths 5..7 leave every amount of row padding; odd sizes reach the slow tails of the fast path.
TEST(Bmp, EveryDepthAndRowOrderDecodesToRgb32) {
  for (int bits : {1, 4, 8, 16, 24, 32})
    for (bool topDown : {false, true})
      for (int width : {5, 6, 7, 13}) {
        // One bit can only index two colours, so 1-bit pictures use two.
        const QImage expected = PaletteImage(width, 3, bits == 1 ? 2 : 8);
        const QImage decoded = Decode(HandBmp(expected, bits, topDown));
        EXPECT_EQ(decoded.format(), QImage::Format_RGB32) << bits;
        EXPECT_EQ(decoded, expected) << bits << " bits, top-down " << topDown << ", width " << width;
      }
}

// The alpha mask is present but every pixel's alpha is 0. The decoder must drop alpha rather than
// let it change the colours.
TEST(Bmp, AlphaInBitFieldsIsIgnoredNotTurnedBlack) {
  const QImage expected = PaletteImage(6, 4, 8);
  for (bool topDown : {false, true}) {
    QByteArray bmp = HandBmp(expected, 32, topDown, true);
    EXPECT_EQ(Decode(bmp), expected) << topDown;
    // Other masks are honoured, still with alpha 0 everywhere.
    Put32(bmp, 54, 0x000000ff);
    Put32(bmp, 62, 0x00ff0000);
    EXPECT_EQ(Decode(bmp), expected.rgbSwapped()) << topDown;
  }
}

TEST(Bmp, DamagedOrAbsurdFilesAreRefusedWithAClearText) {
  const QByteArray good = HandBmp(PaletteImage(8, 4, 8), 24, false);
  // Copies the good 8×4 24-bit file and overwrites one field, 4 bytes wide or 2 when `bytes` is 2.
  const auto with = [&](int at, quint32 value, int bytes = 4) {
    QByteArray b = good;
    bytes == 4 ? Put32(b, at, value) : Put16(b, at, quint16(value));
    return b;
  };
  const struct {
    const char* name;
    QByteArray bytes;
    const char* words;
  } cases[] = {
      {"empty", QByteArray(), "too short"},
      {"headers cut", good.left(30), "too short"},
      {"no signature", QByteArray("XM") + good.mid(2), "not valid"},
      {"pixels cut by one byte", good.chopped(1), "incomplete"},
      {"pixel offset past the end", with(10, 100000), "incomplete"},
      {"pixel offset far past any colour table", with(10, 0xFFFFFF00u), "too far"},
      {"zero width", with(18, 0), "zero"},
      {"huge width", with(18, 100000), "too large"},
      {"huge height", with(22, 0x80000000u), "too large"},
      {"too many pixels",
       [&] {
         // Width and height are both 16384, which together give the decoder more pixels than it
         // accepts.
         QByteArray b = with(22, 16384);
         Put32(b, 18, 16384);
         return b;
       }(),
       "too large"},
      {"unknown header size", with(14, 41), "unknown header"},
      {"odd depth", with(28, 7, 2), "colour depth"},
      {"JPEG inside", with(30, 4), "compression"},
  };
  // Each refusal must name its cause and also contain "Bitmap image".
  for (const auto& c : cases) {
    const std::string error = DecodeError(c.bytes);
    EXPECT_NE(error.find(c.words), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find("Bitmap image"), std::string::npos) << c.name << ": " << error;
  }
}

TEST(Bmp, SizeLimitFollowsTheHeaders) {
  const QByteArray bmp = HandBmp(PaletteImage(8, 4, 8), 24, false);
  // Twenty bytes do not hold the headers, so no limit is known yet.
  EXPECT_EQ(BmpFileSizeLimit(bmp.constData(), 20), -1);
  EXPECT_GE(BmpFileSizeLimit(bmp.constData(), bmp.size()), bmp.size());
  EXPECT_LT(BmpFileSizeLimit(bmp.constData(), bmp.size()), 4096);
  QByteArray absurd = bmp;
  Put32(absurd, 18, 1000000);
  // With an absurd width, and below with a far pixel offset, the limit stays at the 60 bytes
  // already held.
  EXPECT_EQ(BmpFileSizeLimit(absurd.constData(), 60), 60);
  // A pixel offset near 4 GiB must not open the way for 4 GiB of bytes.
  QByteArray farPixels = bmp;
  Put32(farPixels, 10, 0xFFFFFF00u);
  EXPECT_EQ(BmpFileSizeLimit(farPixels.constData(), 60), 60);
}

// Rows converted as the bytes trickle in give the same picture, and the same errors.
TEST(Bmp, DecoderFedInPiecesMatchesTheWholeFile) {
  for (int bits : {8, 16, 24, 32})
    for (bool topDown : {false, true}) {
      const QImage expected = PaletteImage(7, 5, 8);
      const QByteArray bmp = HandBmp(expected, bits, topDown);
      for (int piece : {1, 7, 64}) {
        BmpDecoder decoder(bmp.size());
        // Each Feed gets the same buffer with a growing end (1, 7 or 64 bytes more each time), so
        // the decoder always sees the whole prefix so far.
        for (qsizetype end = piece; end < bmp.size(); end += piece) decoder.Feed(bmp.constData(), end);
        EXPECT_EQ(decoder.Finish(bmp.constData(), bmp.size()), expected) << bits << " " << topDown << " " << piece;
      }
      // Fed up to five bytes short and finished one byte short, the decoder must throw as the
      // whole-file decoder would.
      BmpDecoder cut(bmp.size());
      cut.Feed(bmp.constData(), bmp.size() - 5);
      EXPECT_THROW(cut.Finish(bmp.constData(), bmp.size() - 1), std::runtime_error) << bits;
      // A bound too small for the image only postpones the work.
      BmpDecoder bounded(100);
      bounded.Feed(bmp.constData(), bmp.size());
      EXPECT_EQ(bounded.Finish(bmp.constData(), bmp.size()), expected) << bits;
    }
}

}  // namespace pinxel
