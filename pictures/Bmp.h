#pragma once
#include <QByteArray>
#include <QImage>
#include <QtGlobal>
#include <memory>
#include <stdexcept>

namespace pinxel {

// Windows BMP files as they travel inside picture and colouring-state files.
// The common uncompressed 24- and 32-bit images are converted directly; other depths
// (1, 4, 8, 16 bits, RLE, bit fields) go through Qt's reader after the same size checks.

// What the bitmap reader throws: an English text for the tools, and what went wrong for the
// messages the family reads.
class BmpError : public std::runtime_error {
public:
  enum class Kind { Damaged, TooLarge, NoMemory };
  BmpError(Kind kind, const char* text) : std::runtime_error(text), m_kind(kind) {}
  Kind kind() const { return m_kind; }

private:
  Kind m_kind;
};

// Images larger than this are refused before any pixel memory is allocated.
constexpr int MaxBmpDimension = 16384;
constexpr qint64 MaxBmpPixels = qint64(1) << 26;  // 8192 x 8192

// What the headers of a BMP file say, checked for sanity.
struct BmpLayout {
  int width = 0;
  int height = 0;  // always positive; see topDown
  bool topDown = false;
  int bitCount = 0;
  quint32 compression = 0;
  qint64 pixelOffset = 0;
  qint64 stride = 0;        // bytes per row, padded to 4
  qint64 pixelDataMax = 0;  // the most pixel bytes such an image can need
  bool Uncompressed() const { return compression == 0 || compression == 3 || compression == 6; }
};

// Reads and checks the file and information headers. Throws BmpError with a clear
// text when they are cut short or describe an image that cannot be right.
BmpLayout ReadBmpLayout(const char* data, qsizetype size);

// How many bytes a BMP file beginning with these bytes can sensibly have: -1 while its
// headers are still incomplete, `size` when the headers are already wrong.
qint64 BmpFileSizeLimit(const char* data, qsizetype size);

// Decodes a complete BMP file (starting at its "BM" signature) into Format_RGB32.
// Throws BmpError with a clear text when the file is not a complete, valid BMP.
QImage DecodeBmp(const char* data, qsizetype size);

// Decodes a BMP whose bytes arrive in pieces, converting the rows of the common uncompressed
// 16-, 24- and 32-bit images as soon as they are complete (while they are still in the
// cache). `sizeBound` is the most bytes the file can reach: pixels are allocated early only
// when the image fits in it. The result and its errors are those of DecodeBmp.
class BmpDecoder {
public:
  explicit BmpDecoder(qint64 sizeBound);
  ~BmpDecoder();
  // All bytes so far, from the "BM" on; the buffer may move between calls, its content
  // only grows.
  void Feed(const char* data, qsizetype size);
  // The size the file's headers promise, once they have been fed and accepted; else 0.
  qint64 ExpectedFileSize() const;
  // All bytes of the file. Throws BmpError like DecodeBmp.
  QImage Finish(const char* data, qsizetype size);

private:
  struct Progress;
  std::unique_ptr<Progress> m_progress;
  qint64 m_sizeBound;
  bool m_gaveUp = false;
};

// A complete 24-bit BMP file: 14-byte file header, 40-byte information header, rows
// bottom-up, each padded to 4 bytes. Throws for an empty image.
QByteArray EncodeBmp24(const QImage& image);

}  // namespace pinxel
