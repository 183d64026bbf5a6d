#include "import/DamagedImage.h"

#include "import/ImportFail.h"

#include <zlib.h>

namespace pinxel {

namespace {

[[noreturn]] void Damaged(const QString& name) {
  FailImport(ImportProblem::Damaged,
             QStringLiteral("Soubor %1 je poškozený nebo stažený jen zčásti.").arg(Quoted(name)));
}

quint32 Big32(QByteArrayView b, qsizetype at) {
  return quint32(uchar(b[at])) << 24 | quint32(uchar(b[at + 1])) << 16 | quint32(uchar(b[at + 2])) << 8 |
         quint32(uchar(b[at + 3]));
}
quint32 Little32(QByteArrayView b, qsizetype at) {
  return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 | quint32(uchar(b[at + 2])) << 16 |
         quint32(uchar(b[at + 3])) << 24;
}
quint32 Little16(QByteArrayView b, qsizetype at) { return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8; }

void CheckJpeg(QByteArrayView b, const QString& name, int maxScans) {
  const qsizetype n = b.size();
  qsizetype at = 2;  // after the start marker
  int scans = 0;
  while (true) {
    while (at < n && uchar(b[at]) != 0xff) ++at;  // bytes between segments are ignored by decoders too
    while (at < n && uchar(b[at]) == 0xff) ++at;
    if (at >= n) Damaged(name);
    const uchar marker = uchar(b[at++]);
    if (marker == 0xd9) return;                                          // the end marker
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length
    if (at + 2 > n) Damaged(name);
    const qsizetype length = qsizetype(uchar(b[at])) << 8 | uchar(b[at + 1]);
    if (length < 2 || at + length > n) Damaged(name);
    at += length;
    if (marker != 0xda) continue;
    if (++scans > maxScans)
      FailImport(ImportProblem::TooComplex,
                 QStringLiteral("Obrázek %1 je uložený neobvykle (víc než %2 průchodů), nejde přidat.")
                     .arg(Quoted(name))
                     .arg(maxScans));
    // The scan's coded data runs up to the next marker that is not a stuffed 0xff or a restart.
    while (true) {
      while (at < n && uchar(b[at]) != 0xff) ++at;
      if (at + 1 >= n) Damaged(name);
      const uchar next = uchar(b[at + 1]);
      if (next == 0x00 || (next >= 0xd0 && next <= 0xd7) || next == 0xff) {
        at += next == 0xff ? 1 : 2;
        continue;
      }
      break;
    }
  }
}

// What a PNG's compressed text and colour profile (zTXt, iTXt, iCCP) may inflate to, all
// together: a page needs none of it, and libpng inflates it before the first pixel.
constexpr qint64 kMostInflatedMetadata = 1 << 20;

// The bytes the zlib stream `data` inflates to, counting no further than `cap` (+1).
qint64 InflatedSize(QByteArrayView data, qint64 cap) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return cap + 1;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = uInt(data.size());
  qint64 total = 0;
  char chunk[16384];
  int status = Z_OK;
  while (status == Z_OK && total <= cap) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    total += qint64(sizeof chunk - stream.avail_out);
    if (status == Z_OK && stream.avail_out == sizeof chunk) break;  // no progress: the stream is cut
  }
  inflateEnd(&stream);
  return total;
}

// The compressed part of a zTXt, iTXt or iCCP chunk's data; empty for other chunks and
// uncompressed text.
QByteArrayView CompressedPart(QByteArrayView type, QByteArrayView data) {
  const qsizetype keywordEnd = data.indexOf('\0');
  if (keywordEnd < 0 || keywordEnd + 2 > data.size()) return {};
  if (type == QByteArrayView("zTXt") || type == QByteArrayView("iCCP")) return data.sliced(keywordEnd + 2);
  if (type != QByteArrayView("iTXt") || keywordEnd + 3 > data.size() || data[keywordEnd + 1] == 0) return {};
  // After the flag and method: a language tag and a translated keyword, each ended by a zero.
  qsizetype at = keywordEnd + 3;
  for (int field = 0; field < 2; ++field) {
    const qsizetype end = data.sliced(at).indexOf('\0');
    if (end < 0) return {};
    at += end + 1;
  }
  return data.sliced(at);
}

void CheckPng(QByteArrayView b, const QString& name) {
  qsizetype at = 8;  // after the signature
  qint64 metadata = 0;
  while (true) {
    if (at + 12 > b.size()) Damaged(name);
    const qint64 length = Big32(b, at);
    if (length > b.size() - at - 12) Damaged(name);
    const auto* typeAndData = reinterpret_cast<const Bytef*>(b.data() + at + 4);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32_z(crc, typeAndData, size_t(4 + length));
    if (crc != Big32(b, at + 8 + length)) Damaged(name);
    const QByteArrayView compressed = CompressedPart(b.sliced(at + 4, 4), b.sliced(at + 8, length));
    if (!compressed.isEmpty()) metadata += InflatedSize(compressed, kMostInflatedMetadata - metadata);
    if (metadata > kMostInflatedMetadata)
      FailImport(ImportProblem::TooLarge,
                 QStringLiteral("Obrázek %1 nese příliš mnoho přibaleného textu (víc než %2 MB po rozbalení).")
                     .arg(Quoted(name))
                     .arg(kMostInflatedMetadata >> 20));
    const bool end = b.sliced(at + 4, 4) == QByteArrayView("IEND");
    at += 12 + length;
    if (end) return;
  }
}

void CheckGif(QByteArrayView b, const QString& name) {
  const auto empty = [&] {
    FailImport(ImportProblem::Empty, QStringLiteral("Obrázek %1 je prázdný.").arg(Quoted(name)));
  };
  if (b.size() < 13) Damaged(name);
  qsizetype at = 13;
  if (uchar(b[10]) & 0x80) at += 3 << ((uchar(b[10]) & 7) + 1);
  // Skips data sub-blocks; returns the bytes they hold.
  const auto skipBlocks = [&] {
    qint64 total = 0;
    while (true) {
      if (at >= b.size()) Damaged(name);
      const int size = uchar(b[at++]);
      if (size == 0) return total;
      at += size;
      total += size;
    }
  };
  while (true) {
    if (at >= b.size()) Damaged(name);
    const uchar block = uchar(b[at++]);
    if (block == 0x3b) break;  // the trailer
    if (block == 0x21) {
      ++at;  // the extension's label
      skipBlocks();
    } else if (block == 0x2c) {
      if (at + 10 > b.size()) Damaged(name);
      const bool noPixels = Little16(b, at + 4) == 0 || Little16(b, at + 6) == 0;
      const uchar flags = uchar(b[at + 8]);
      at += 9;
      if (flags & 0x80) at += 3 << ((flags & 7) + 1);
      ++at;  // the LZW code size
      const qint64 data = skipBlocks();
      if (noPixels || data == 0) empty();
      // The first frame, the one read, is whole: what follows it is not looked at (some
      // encoders leave out the trailer after it).
      return;
    } else {
      Damaged(name);
    }
  }
  empty();  // the trailer before any frame
}

void CheckBmp(QByteArrayView b, const QString& name) {
  if (b.size() < 26) Damaged(name);
  const qint64 offset = Little32(b, 10);
  const quint32 headerSize = Little32(b, 14);
  qint64 width = 0, height = 0;
  quint32 bits = 0, compression = 0;
  if (headerSize == 12) {
    width = Little16(b, 18);
    height = Little16(b, 20);
    bits = Little16(b, 24);
  } else if (headerSize >= 40 && b.size() >= 34) {
    width = qint32(Little32(b, 18));
    height = qint32(Little32(b, 22));
    bits = Little16(b, 28);
    compression = Little32(b, 30);
  } else {
    return;  // a header Qt's reader judges itself
  }
  if (compression == 1 || compression == 2) {
    // Run-length coded (8 or 4 bits a pixel): the records up to the end-of-bitmap one.
    for (qint64 at = offset;;) {
      if (at + 2 > b.size()) Damaged(name);
      const int count = uchar(b[at]), code = uchar(b[at + 1]);
      at += 2;
      if (count > 0 || code == 0) continue;  // a run, or the end of a line
      if (code == 1) return;                 // the end of the bitmap
      if (code == 2) {
        at += 2;  // a jump
        continue;
      }
      const qint64 bytes = compression == 1 ? code : (code + 1) / 2;  // pixels as they are
      at += bytes + (bytes & 1);
    }
  }
  if (compression != 0 && compression != 3 && compression != 6) return;     // a coding Qt's reader judges
  if (std::abs(width) > (1 << 24) || std::abs(height) > (1 << 24)) return;  // refused by its size
  const qint64 stride = ((std::abs(width) * bits + 31) / 32) * 4;
  if (offset + stride * std::abs(height) > b.size()) Damaged(name);
}

void CheckWebp(QByteArrayView b, const QString& name) {
  if (b.size() < 12 || qint64(Little32(b, 4)) + 8 > b.size()) Damaged(name);
}

}  // namespace

void CheckImageStructure(QByteArrayView bytes, const QByteArray& format, const QString& name, int maxJpegScans) {
  if (format == "jpeg" || format == "jpg") {
    if (bytes.size() < 4 || uchar(bytes[0]) != 0xff || uchar(bytes[1]) != 0xd8) Damaged(name);
    CheckJpeg(bytes, name, maxJpegScans);
  } else if (format == "png") {
    CheckPng(bytes, name);
  } else if (format == "gif") {
    CheckGif(bytes, name);
  } else if (format == "bmp" || format == "dib") {
    CheckBmp(bytes, name);
  } else if (format == "webp") {
    CheckWebp(bytes, name);
  }
}

bool NothingButInk(const QImage& image) {
  constexpr int kInk = 128;  // darker than this on a page is ink
  for (int y = 0; y < image.height(); ++y) {
    if (image.format() == QImage::Format_Grayscale8) {
      const uchar* row = image.constScanLine(y);
      for (int x = 0; x < image.width(); ++x)
        if (row[x] >= kInk) return false;
    } else {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if (qGray(row[x]) >= kInk) return false;
    }
  }
  return true;
}

}  // namespace pinxel
