/*
 * Decodes a PNG held in memory into an 8-bit-per-channel QImage using libpng. Sixteen-bit channels
 * are stripped, palettes and low-depth grey are expanded, and grey becomes RGB, so each row lands
 * directly in Qt's 32-bit layout. Any libpng error longjmps back to ReadPngAs8Bit, which then
 * returns a null image.
 */
#include "import/PngAs8Bit.h"

#include <csetjmp>
#include <cstring>
#include <memory>
#include <png.h>

namespace pinxel {

namespace {
// Everything the decoder touches lives here, on the heap: libpng leaves by longjmp.
struct PngRead {
  // Not owned: the caller's bytes must outlive the read.
  QByteArrayView bytes;
  qsizetype at = 0;
  QImage image;
};

void ReadBytes(png_structp png, png_bytep out, size_t length) {
  auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
  // A file cut short ends in png_error, so the decode yields a null image.
  if (length > size_t(read->bytes.size() - read->at)) png_error(png, "cut short");
  std::memcpy(out, read->bytes.data() + read->at, length);
  read->at += qsizetype(length);
}

// Never returns to libpng; control resumes at the setjmp in ReadPngAs8Bit.
void Fail(png_structp png, png_const_charp) { std::longjmp(png_jmpbuf(png), 1); }
void Ignore(png_structp, png_const_charp) {}
}  // namespace

bool IsPng16(QByteArrayView bytes) {
  // The signature is 8 bytes, the chunk length 4, "IHDR" sits at 12, width at 16, height at 20, so
  // the bit depth is byte 24.
  return bytes.size() > 24 && bytes.sliced(12, 4) == QByteArrayView("IHDR") && uchar(bytes[24]) == 16;
}

QImage ReadPngAs8Bit(QByteArrayView bytes) {
  const auto read = std::make_unique<PngRead>();
  read->bytes = bytes;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  // setjmp returns nonzero when Fail jumps back here.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return {};
  }
  png_set_read_fn(png, read.get(), ReadBytes);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  const int colourType = png_get_color_type(png, info);
  const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  png_set_strip_16(png);
  png_set_expand(png);  // palettes, grey below 8 bits and a transparent colour
  png_set_gray_to_rgb(png);
  png_set_bgr(png);  // with the filler after: Qt's 32-bit layout in memory
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  // An interlaced PNG gives 7 passes; each pass refines the same scanlines.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  read->image = QImage(int(width), int(height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (read->image.isNull()) png_error(png, "no memory");
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, read->image.scanLine(int(y)), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return std::move(read->image);
}

}  // namespace pinxel
