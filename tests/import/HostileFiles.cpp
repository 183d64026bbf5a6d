/*
 * Builds the bytes of hostile, damaged or unusual image files in memory for the import tests. SVG
 * texts are built around SvgWith, which fixes a 400x300 root holding one circle, and Gzip wraps
 * them as .svgz. Raster files come from Qt's writers through Encoded and are then edited byte by
 * byte, or, for GIF and run-length BMP, are assembled by hand. The two zlib streams that can grow
 * large are fed and drained in fixed pieces, so the memory they need stays near the compressed
 * size, not the inflated one.
 */
#include "tests/import/HostileFiles.h"

#include "tests/import/DegradedPage.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>
#include <zlib.h>

namespace pinxel {

// Compresses in a single call: the output is sized by deflateBound, the most deflate can produce
// for this input, so Z_FINISH completes at once and the array is then cut back to total_out. A
// window of 16 + MAX_WBITS asks zlib for a gzip wrapper instead of a zlib one.
QByteArray Gzip(const QByteArray& bytes) {
  z_stream stream{};
  deflateInit2(&stream, 1, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
  stream.avail_in = uInt(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  deflate(&stream, Z_FINISH);
  out.truncate(qsizetype(stream.total_out));
  deflateEnd(&stream);
  return out;
}

QByteArray SvgzBomb(qint64 inflatedBytes) {
  z_stream stream{};
  deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  QByteArray out;
  QByteArray piece(1 << 20, '\0');
  // Feeds one input array and drains the output 1 MiB at a time; a piece filled to its last byte
  // means deflate may hold more, so the loop runs again until a piece comes back short.
  const auto add = [&](const QByteArray& bytes, int flush) {
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    do {
      stream.next_out = reinterpret_cast<Bytef*>(piece.data());
      stream.avail_out = uInt(piece.size());
      deflate(&stream, flush);
      out.append(piece.constData(), piece.size() - qsizetype(stream.avail_out));
    } while (stream.avail_out == 0);
  };
  const QByteArray svg = SvgWith("");
  // Drops the six bytes of "</svg>" so the spaces land inside the root element, which the last
  // call closes again.
  add(svg.left(svg.size() - 6), Z_NO_FLUSH);
  const QByteArray spaces(1 << 20, ' ');
  // Sends spaces in 1 MiB slices with the last one shortened: 2.5 MiB gives slices of 1, 1 and 0.5
  // MiB, while 21 MiB gives 21 whole slices.
  for (qint64 done = 0; done < inflatedBytes; done += spaces.size())
    add(spaces.left(qsizetype(std::min<qint64>(spaces.size(), inflatedBytes - done))), Z_NO_FLUSH);
  // Only this call finishes the stream, so the gzip trailer is written once, after all the spaces.
  add("</svg>", Z_FINISH);
  deflateEnd(&stream);
  return out;
}

// Qt picks the writer by the format name; a quality of -1 leaves the writer's default.
QByteArray Encoded(const QImage& image, const char* format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  writer.write(image);
  return bytes;
}

// The extra markup goes after the circle and before the closing tag, so callers can add
// definitions, groups or images framed by the 400x300 view box.
QByteArray SvgWith(const QByteArray& extra) {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 400 300">)"
         R"(<circle cx="200" cy="150" r="100" fill="none" stroke="black" stroke-width="3"/>)" +
         extra + "</svg>";
}

QByteArray SvgGradient(int stops) {
  QByteArray gradient = R"(<defs><linearGradient id="g">)";
  // Offsets are i / stops and colours alternate white and black: 4 stops sit at 0, 0.25, 0.5 and
  // 0.75.
  for (int i = 0; i < stops; ++i)
    gradient += QByteArray(R"(<stop offset=")") + QByteArray::number(double(i) / stops) + R"(" stop-color=")" +
                (i % 2 ? "#000" : "#fff") + R"("/>)";
  return SvgWith(gradient + R"x(</linearGradient></defs><rect width="400" height="300" fill="url(#g)"/>)x");
}

// Level k is a group of fanOut uses of level k-1, with one path at level 0, so the final use draws
// that path fanOut to the power of levels times: 9 levels of 10 give a billion paths, 3 levels of
// 3 give 27, while the text only grows linearly.
QByteArray SvgUseBomb(int levels, int fanOut) {
  QByteArray defs = R"(<defs><path id="l0" d="M0 0 L10 10" stroke="black"/>)";
  for (int level = 1; level <= levels; ++level) {
    defs += "<g id=\"l" + QByteArray::number(level) + "\">";
    for (int i = 0; i < fanOut; ++i) defs += "<use xlink:href=\"#l" + QByteArray::number(level - 1) + "\"/>";
    defs += "</g>";
  }
  return SvgWith(defs + "</defs><use xlink:href=\"#l" + QByteArray::number(levels) + "\"/>");
}

// Every reference carries the same base64 PNG, so decoding them all costs count × side × side
// pixels, though each is drawn 10 units wide: 5 images of side 500 give 1.25 million.
QByteArray SvgWithEmbeddedPngs(int count, int side) {
  QImage image(side, side, QImage::Format_Mono);
  image.fill(1);
  const QByteArray png = Encoded(image, "png").toBase64();
  QByteArray images;
  for (int i = 0; i < count; ++i)
    images += R"(<image width="10" height="10" xlink:href="data:image/png;base64,)" + png + R"("/>)";
  return SvgWith(images);
}

QByteArray JpegWithScans(const QImage& image, int scans) {
  QByteArray jpeg = Encoded(image, "jpg", 90);
  jpeg.chop(2);  // the end marker
  // A scan header of one component with nothing in it but a byte of coded data.
  const QByteArray scan("\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00\x00", 11);
  // The extra scans follow the image's real data, and the end marker is put back after them.
  for (int i = 0; i < scans; ++i) jpeg += scan;
  return jpeg + "\xff\xd9";
}

QByteArray GifWithEmptyFrame(int width, int height) {
  QByteArray gif("GIF89a");
  // Writes low byte first and keeps only the low 16 bits, so a width or height above 65535 wraps.
  const auto add16 = [&](int value) {
    gif += char(value & 0xff);
    gif += char(value >> 8);
  };
  add16(width);
  add16(height);
  gif += QByteArray("\x80\x00\x00", 3);              // a global table of two colours
  gif += QByteArray("\x00\x00\x00\xff\xff\xff", 6);  // black, white
  gif += QByteArray("\x2c\x00\x00\x00\x00", 5);      // a frame at 0,0...
  add16(width);
  add16(height);
  gif += QByteArray("\x00\x02\x00", 3);  // ...of no local table, LZW codes of 2 bits and no data
  return gif + "\x3b";
}

QByteArray PngWithCompressedText(const QByteArray& png, qint64 inflatedBytes) {
  z_stream stream{};
  deflateInit(&stream, 9);
  QByteArray compressed;
  QByteArray piece(1 << 16, '\0');
  const QByteArray zeros(1 << 20, '\0');
  // The loop runs while done ≤ inflatedBytes, so a final pass with the remainder always comes,
  // even an empty one, and carries Z_FINISH: 64 MiB gives 64 full slices and then a last pass of
  // zero bytes.
  for (qint64 done = 0; done <= inflatedBytes; done += zeros.size()) {
    const bool last = done + zeros.size() > inflatedBytes;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
    stream.avail_in = uInt(last ? inflatedBytes - done : zeros.size());
    do {
      stream.next_out = reinterpret_cast<Bytef*>(piece.data());
      stream.avail_out = uInt(piece.size());
      deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
      compressed.append(piece.constData(), piece.size() - qsizetype(stream.avail_out));
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  // The keyword "Comment", its terminating NUL and a compression method byte of zero come before
  // the compressed text.
  const QByteArray chunk = "zTXt" + QByteArray("Comment\0\0", 9) + compressed;
  QByteArray length(4, '\0'), crc(4, '\0');
  // The length counts only the data after the four-byte chunk type, while the CRC covers both the
  // type and the data.
  qToBigEndian<quint32>(quint32(chunk.size() - 4), length.data());
  qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(chunk.constData()), uInt(chunk.size()))),
                        crc.data());
  constexpr qsizetype kAfterHeader = 8 + 25;  // the signature and the IHDR chunk
  // The chunk sits right after IHDR and before the image data, so a reader meets it before any
  // pixels.
  return png.left(kAfterHeader) + length + chunk + crc + png.mid(kAfterHeader);
}

QByteArray Gif(const QImage& image) {
  // Qt writes no GIF: this one is uncompressed, as an LZW stream allows (codes of 8 bits,
  // the table cleared before it grows past them); black or white by the pixel's lightness.
  QByteArray gif("GIF89a");
  const auto add16 = [&](int value) {
    gif += char(value & 0xff);
    gif += char(value >> 8);
  };
  add16(image.width());
  add16(image.height());
  gif += QByteArray("\xf6\x00\x00", 3);  // a global table of 128 colours
  for (int i = 0; i < 128; ++i) gif += i == 1 ? QByteArray("\xff\xff\xff") : QByteArray(3, '\0');
  gif += QByteArray("\x2c\x00\x00\x00\x00", 5);
  add16(image.width());
  add16(image.height());
  gif += QByteArray("\x00\x07", 2);
  QByteArray codes;
  int run = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // With a clear before every 100th pixel, each stretch adds fewer than 100 entries to a table
      // that starts after the end code 129, so it stays below 256 and every code fits in one byte.
      if (run++ % 100 == 0) codes += char(128);  // clear
      codes += char(qGray(image.pixel(x, y)) >= 128 ? 1 : 0);
    }
  codes += char(129);  // end
  // Code bytes are split into sub-blocks of at most 255, each led by its length: 600 bytes give
  // blocks of 255, 255 and 90.
  for (qsizetype at = 0; at < codes.size(); at += 255) {
    const QByteArray block = codes.mid(at, 255);
    gif += char(block.size());
    gif += block;
  }
  return gif + QByteArray("\x00\x3b", 2);
}

QByteArray BmpRle8(const QImage& image) {
  const auto index = [&](int x, int y) { return char(qGray(image.pixel(x, y)) >= 128 ? 1 : 0); };
  QByteArray pixels;
  for (int y = image.height() - 1; y >= 0; --y) {  // bottom-up
    for (int x = 0; x < image.width();) {
      int run = 1;
      while (x + run < image.width() && run < 255 && index(x + run, y) == index(x, y)) ++run;
      pixels += char(run);
      pixels += index(x, y);
      x += run;
    }
    pixels += QByteArray("\0\0", 2);  // end of line
  }
  pixels += QByteArray("\0\1", 2);  // end of bitmap
  QByteArray bmp("BM");
  const auto add = [&](quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) bmp += char(value >> (8 * i));
  };
  // The pixels start after the 14-byte file header, the 40-byte info header and a palette of two
  // four-byte entries.
  const quint32 offset = 14 + 40 + 2 * 4;
  add(offset + quint32(pixels.size()), 4);
  add(0, 4);
  add(offset, 4);
  add(40, 4);
  add(quint32(image.width()), 4);
  add(quint32(image.height()), 4);
  add(1, 2);
  add(8, 2);
  add(1, 4);  // run-length coded, 8 bits
  add(quint32(pixels.size()), 4);
  add(2835, 4);
  add(2835, 4);
  add(2, 4);
  add(0, 4);
  bmp += QByteArray("\0\0\0\0\xff\xff\xff\0", 8);  // black, white
  return bmp + pixels;
}

// Converting to RGBX64 makes Qt's PNG writer store 16 bits a channel.
QByteArray Png16(QSize size) { return Encoded(CleanDrawing(size, 4).convertToFormat(QImage::Format_RGBX64), "png"); }

}  // namespace pinxel
