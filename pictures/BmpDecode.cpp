#include "pictures/Bmp.h"

#include "pictures/LargeBuffers.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <stdexcept>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace pinxel {

namespace {
constexpr qint64 kFileHeaderSize = 14;
// Between the headers and the pixels stand a colour table of at most 256 entries, colour
// masks, and perhaps what other writers keep there (a colour profile). An offset beyond
// that room would only make a reader take in bytes that belong to no picture.
constexpr qint64 kMaxBytesBeforePixels = 1024 + 16 + (qint64(1) << 20);
constexpr quint32 kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6;

[[noreturn]] void Fail(const char* text, BmpError::Kind kind = BmpError::Kind::Damaged) { throw BmpError(kind, text); }

quint16 U16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 U32(const char* p) { return qFromLittleEndian<quint32>(p); }
qint32 I32(const char* p) { return qFromLittleEndian<qint32>(p); }

bool IsKnownInfoSize(quint32 infoSize) {
  return infoSize == 12 || infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 64 || infoSize == 108 ||
         infoSize == 124;
}

// Pixels the reader must produce, at most.
void CheckDimensions(qint64 width, qint64 height) {
  if (width <= 0 || height <= 0) Fail("Bitmap image is not valid: its size is zero.");
  if (width > MaxBmpDimension || height > MaxBmpDimension || width * height > MaxBmpPixels)
    Fail("Bitmap image is too large.", BmpError::Kind::TooLarge);
}

// Rows are read as written: every pixel of the row in blue, green, red order.
void Convert24(const uchar* src, quint32* dst, int width) {
  int x = 0;
  // Four pixels are exactly three 32-bit words.
  for (; x + 4 <= width; x += 4, src += 12, dst += 4) {
    quint32 a, b, c;
    std::memcpy(&a, src, 4);
    std::memcpy(&b, src + 4, 4);
    std::memcpy(&c, src + 8, 4);
    a = qFromLittleEndian(a);
    b = qFromLittleEndian(b);
    c = qFromLittleEndian(c);
    dst[0] = 0xff000000u | a;
    dst[1] = 0xff000000u | (a >> 24) | (b << 8);
    dst[2] = 0xff000000u | (b >> 16) | (c << 16);
    dst[3] = 0xff000000u | (c >> 8);
  }
  for (; x < width; ++x, src += 3) *dst++ = 0xff000000u | (quint32(src[2]) << 16) | (quint32(src[1]) << 8) | src[0];
}

#if defined(__x86_64__) || defined(__i386__)
// Four pixels per shuffle. Reads 16 bytes for 12, so it stops while two more pixels of the
// row remain; the plain loop finishes the row.
__attribute__((target("ssse3"))) void Convert24Ssse3(const uchar* src, quint32* dst, int width) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
  int x = 0;
  // The bitmap is written once and read much later: streaming stores skip reading its
  // cache lines first. They need 16-byte alignment, which Qt's scan lines normally have.
  if ((reinterpret_cast<quintptr>(dst) & 15) == 0) {
    for (; x + 6 <= width; x += 4, src += 12, dst += 4) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
      _mm_stream_si128(reinterpret_cast<__m128i*>(dst), _mm_or_si128(_mm_shuffle_epi8(bytes, spread), opaque));
    }
    _mm_sfence();
  }
  for (; x + 6 <= width; x += 4, src += 12, dst += 4) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_or_si128(_mm_shuffle_epi8(bytes, spread), opaque));
  }
  Convert24(src, dst, width - x);
}

bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

void Convert24Fast(const uchar* src, quint32* dst, int width) {
#if defined(__x86_64__) || defined(__i386__)
  if (HasSsse3()) return Convert24Ssse3(src, dst, width);
#endif
  Convert24(src, dst, width);
}

void Convert32(const uchar* src, quint32* dst, int width) {
  for (int x = 0; x < width; ++x, src += 4) {
    quint32 pixel;
    std::memcpy(&pixel, src, 4);
    dst[x] = 0xff000000u | qFromLittleEndian(pixel);
  }
}

// One colour channel of a 16- or 32-bit pixel, scaled to 0..255 so that the channel's
// largest value is full intensity (a 5-bit 31 is 255, not 248).
struct Channel {
  quint32 mask = 0;
  int shift = 0;
  int dropBits = 0;  // channels wider than 8 bits keep their top 8
  std::array<uchar, 256> scale{};

  explicit Channel(quint32 channelMask) : mask(channelMask) {
    if (mask == 0) return;
    while (!((mask >> shift) & 1)) ++shift;
    int width = 0;
    while (width < 32 - shift && ((mask >> (shift + width)) & 1)) ++width;
    if (width > 8) dropBits = width - 8, width = 8;
    const int max = (1 << width) - 1;
    for (int v = 0; v <= max; ++v) scale[v] = uchar((v * 255 + max / 2) / max);
  }
  quint32 operator()(quint32 pixel) const { return mask ? scale[((pixel & mask) >> shift >> dropBits) & 0xff] : 0; }
};

struct Masks {
  quint32 red, green, blue;
};

// The colour masks of a 16- or 32-bit image: the defaults of uncompressed files, or the
// bit fields stored after a 40-byte information header (or inside a larger one).
std::optional<Masks> ReadMasks(const BmpLayout& layout, const char* data, qint64 infoSize) {
  if (layout.compression == kBiRgb) {
    if (layout.bitCount == 16) return Masks{0x7c00, 0x03e0, 0x001f};
    return Masks{0x00ff0000, 0x0000ff00, 0x000000ff};
  }
  const qint64 masksAt = kFileHeaderSize + 40;
  if (infoSize < 52 && layout.pixelOffset < masksAt + 12) return std::nullopt;
  const char* masks = data + masksAt;
  return Masks{U32(masks), U32(masks + 4), U32(masks + 8)};
}

void ConvertMasked(const uchar* src, quint32* dst, int width, int bytes, const Channel& r, const Channel& g,
                   const Channel& b) {
  for (int x = 0; x < width; ++x, src += bytes) {
    quint32 pixel = src[0] | quint32(src[1]) << 8;
    if (bytes == 4) pixel |= quint32(src[2]) << 16 | quint32(src[3]) << 24;
    dst[x] = 0xff000000u | r(pixel) << 16 | g(pixel) << 8 | b(pixel);
  }
}

// Uncompressed 16-, 24- and 32-bit rows, converted here: far faster than a general reader,
// and with exact channel scaling. Alpha means nothing on a colouring page.
class RowConverter {
public:
  RowConverter(const BmpLayout& layout, const Masks& masks)
      : m_width(layout.width),
        m_bytes(layout.bitCount / 8),
        m_plain32(layout.bitCount == 32 && masks.red == 0x00ff0000 && masks.green == 0x0000ff00 &&
                  masks.blue == 0x000000ff),
        m_red(masks.red),
        m_green(masks.green),
        m_blue(masks.blue) {}
  void operator()(const uchar* src, quint32* dst) const {
    if (m_bytes == 3)
      Convert24Fast(src, dst, m_width);
    else if (m_plain32)
      Convert32(src, dst, m_width);
    else
      ConvertMasked(src, dst, m_width, m_bytes, m_red, m_green, m_blue);
  }

private:
  int m_width, m_bytes;
  bool m_plain32;
  Channel m_red, m_green, m_blue;
};

// What the headers allow the direct conversion to start with; nullopt for everything that
// goes to Qt's reader.
std::optional<Masks> DirectMasks(const BmpLayout& layout, const char* data, qsizetype size) {
  const qint64 infoSize = U32(data + kFileHeaderSize);
  if (!layout.Uncompressed() || layout.bitCount < 16 || layout.pixelOffset < kFileHeaderSize + infoSize ||
      layout.pixelOffset > size)
    return std::nullopt;
  return ReadMasks(layout, data, infoSize);
}

}  // namespace

BmpLayout ReadBmpLayout(const char* data, qsizetype size) {
  if (size < kFileHeaderSize + 4) Fail("Bitmap image is not valid: the file is too short.");
  if (data[0] != 'B' || data[1] != 'M') Fail("Bitmap image is not valid.");
  const quint32 infoSize = U32(data + kFileHeaderSize);
  if (!IsKnownInfoSize(infoSize)) Fail("Bitmap image is not valid: unknown header.");
  if (size < kFileHeaderSize + qint64(infoSize)) Fail("Bitmap image is not valid: the file is too short.");

  const char* info = data + kFileHeaderSize;
  BmpLayout layout;
  qint64 width, height;
  if (infoSize == 12) {
    width = U16(info + 4);
    height = U16(info + 6);
    layout.bitCount = U16(info + 10);
  } else {
    width = I32(info + 4);
    height = I32(info + 8);
    layout.bitCount = U16(info + 14);
    layout.compression = U32(info + 16);
  }
  layout.topDown = height < 0;
  if (layout.topDown) height = -height;
  CheckDimensions(width, height);
  layout.width = int(width);
  layout.height = int(height);

  const int bits = layout.bitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    Fail("Bitmap image is not valid: unsupported colour depth.");
  const quint32 compression = layout.compression;
  const bool knownCompression =
      compression == kBiRgb || (compression == kBiRle8 && bits == 8) || (compression == kBiRle4 && bits == 4) ||
      ((compression == kBiBitfields || compression == kBiAlphaBitfields) && (bits == 16 || bits == 32));
  if (!knownCompression) Fail("Bitmap image is not valid: unsupported compression.");
  if (layout.topDown && !layout.Uncompressed()) Fail("Bitmap image is not valid.");

  layout.pixelOffset = U32(data + 10);
  if (layout.pixelOffset > kFileHeaderSize + qint64(infoSize) + kMaxBytesBeforePixels)
    Fail("Bitmap image is not valid: its pixels lie too far from its headers.");
  layout.stride = ((width * bits + 31) / 32) * 4;
  // Run-length data spends at most two bytes per pixel plus an end-of-line code per row.
  layout.pixelDataMax = layout.Uncompressed() ? layout.stride * height : (width + 2) * 2 * height + 2;
  return layout;
}

qint64 BmpFileSizeLimit(const char* data, qsizetype size) {
  if (size < kFileHeaderSize + 4) return -1;
  const quint32 infoSize = U32(data + kFileHeaderSize);
  if (IsKnownInfoSize(infoSize) && size < kFileHeaderSize + qint64(infoSize)) return -1;
  try {
    const BmpLayout layout = ReadBmpLayout(data, size);
    // Room for a colour table and masks between the headers and the pixels.
    return std::max<qint64>(layout.pixelOffset, kFileHeaderSize + infoSize + 1024 + 16) + layout.pixelDataMax;
  } catch (const std::runtime_error&) {
    return size;
  }
}

QImage DecodeBmp(const char* data, qsizetype size) {
  const BmpLayout layout = ReadBmpLayout(data, size);
  if (layout.Uncompressed()) {
    if (layout.pixelOffset > size || size - layout.pixelOffset < layout.pixelDataMax)
      Fail("Bitmap image is incomplete.");
  } else if (layout.pixelOffset >= size) {
    Fail("Bitmap image is incomplete.");
  }
  if (const auto masks = DirectMasks(layout, data, size)) {
    QImage image = NewLargeImage(layout.width, layout.height, QImage::Format_RGB32);
    if (image.isNull()) Fail("Not enough memory for the bitmap image.", BmpError::Kind::NoMemory);
    const RowConverter convert(layout, *masks);
    const auto* pixels = reinterpret_cast<const uchar*>(data + layout.pixelOffset);
    for (int row = 0; row < layout.height; ++row)
      convert(pixels + row * layout.stride,
              reinterpret_cast<quint32*>(image.scanLine(layout.topDown ? row : layout.height - 1 - row)));
    return image;
  }
  const QImage decoded = QImage::fromData(QByteArray::fromRawData(data, size), "BMP");
  if (decoded.isNull()) Fail("Bitmap image is not valid.");
  if (decoded.format() == QImage::Format_RGB32) return decoded;
  QImage converted = decoded.convertToFormat(QImage::Format_RGB32);
  if (converted.isNull()) Fail("Not enough memory for the bitmap image.", BmpError::Kind::NoMemory);
  return converted;
}

// The rows converted so far of an image whose pixels arrive in order.
struct BmpDecoder::Progress {
  BmpLayout layout;
  RowConverter convert;
  QImage image;
  int rowsDone = 0;
};

BmpDecoder::BmpDecoder(qint64 sizeBound) : m_sizeBound(sizeBound) {}
BmpDecoder::~BmpDecoder() = default;

void BmpDecoder::Feed(const char* data, qsizetype size) {
  if (m_gaveUp) return;
  if (!m_progress) {
    if (size < kFileHeaderSize + 4 || size < kFileHeaderSize + qint64(U32(data + kFileHeaderSize))) return;
    BmpLayout layout;
    try {
      layout = ReadBmpLayout(data, size);
    } catch (const std::runtime_error&) {
      m_gaveUp = true;  // Finish reports it
      return;
    }
    if (size < layout.pixelOffset) return;  // colour masks may still be on their way
    const auto masks = DirectMasks(layout, data, size);
    // Pixels are only allocated ahead of their data when the data can still come.
    if (!masks || layout.pixelOffset + layout.pixelDataMax > m_sizeBound) {
      m_gaveUp = true;
      return;
    }
    QImage image = NewLargeImage(layout.width, layout.height, QImage::Format_RGB32);
    if (image.isNull()) {
      m_gaveUp = true;
      return;
    }
    m_progress = std::make_unique<Progress>(Progress{layout, RowConverter(layout, *masks), std::move(image), 0});
  }
  Progress& p = *m_progress;
  const auto* pixels = reinterpret_cast<const uchar*>(data + p.layout.pixelOffset);
  const qint64 available = size - p.layout.pixelOffset;
  for (; p.rowsDone < p.layout.height && (p.rowsDone + 1) * p.layout.stride <= available; ++p.rowsDone) {
    const int row = p.rowsDone;
    p.convert(pixels + row * p.layout.stride,
              reinterpret_cast<quint32*>(p.image.scanLine(p.layout.topDown ? row : p.layout.height - 1 - row)));
  }
}

qint64 BmpDecoder::ExpectedFileSize() const {
  return m_progress ? m_progress->layout.pixelOffset + m_progress->layout.pixelDataMax : 0;
}

QImage BmpDecoder::Finish(const char* data, qsizetype size) {
  Feed(data, size);
  if (m_progress && m_progress->rowsDone == m_progress->layout.height) return std::move(m_progress->image);
  // Whatever went wrong or was not converted on the way gets the whole checks.
  m_progress.reset();
  return DecodeBmp(data, size);
}

}  // namespace pinxel
