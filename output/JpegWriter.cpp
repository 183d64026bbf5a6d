#include "output/JpegWriter.h"

#include "output/OutputErrors.h"

#include <QSaveFile>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include <jerror.h>
#include <jpeglib.h>

namespace pinxel {

namespace {
constexpr int JpegQuality = 90;
constexpr size_t ChunkSize = 64 * 1024;

// libjpeg reports fatal errors through error_exit, which must not return. Exceptions must not
// cross libjpeg's C frames, so error_exit jumps back to the one setjmp below; every C++ object
// lives outside that frame.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Collects the compressed bytes in chunks appended to a QByteArray.
struct MemoryDestination {
  jpeg_destination_mgr base;
  QByteArray* output;
  JOCTET buffer[ChunkSize];
};

void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void OutputMessage(j_common_ptr) {}  // warnings are not shown

void InitDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
  dest->base.next_output_byte = dest->buffer;
  dest->base.free_in_buffer = ChunkSize;
}

// Appending may throw std::bad_alloc, which must not unwind through libjpeg: it becomes
// libjpeg's own out-of-memory error instead.
bool AppendChunk(MemoryDestination* dest, size_t size) noexcept {
  try {
    dest->output->append(reinterpret_cast<const char*>(dest->buffer), static_cast<qsizetype>(size));
    return true;
  } catch (...) {
    return false;
  }
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
  if (!AppendChunk(dest, ChunkSize)) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
  dest->base.next_output_byte = dest->buffer;
  dest->base.free_in_buffer = ChunkSize;
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
  if (!AppendChunk(dest, ChunkSize - dest->base.free_in_buffer)) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
}

// Owns the compressor for the whole encoding (RAII); destroying an uncreated one is skipped.
struct Compressor {
  jpeg_compress_struct cinfo{};
  ErrorManager err{};
  MemoryDestination dest{};
  bool created = false;
  ~Compressor() {
    if (created) jpeg_destroy_compress(&cinfo);
  }
};

// The only frame holding a setjmp: plain data, no C++ objects with destructors.
bool Compress(Compressor& c, const QImage& rgb888) {
  c.cinfo.err = jpeg_std_error(&c.err.base);
  c.err.base.error_exit = ErrorExit;
  c.err.base.output_message = OutputMessage;
  if (setjmp(c.err.jump)) return false;
  jpeg_create_compress(&c.cinfo);
  c.created = true;
  c.dest.base.init_destination = InitDestination;
  c.dest.base.empty_output_buffer = EmptyOutputBuffer;
  c.dest.base.term_destination = TermDestination;
  c.cinfo.dest = &c.dest.base;
  c.cinfo.image_width = static_cast<JDIMENSION>(rgb888.width());
  c.cinfo.image_height = static_cast<JDIMENSION>(rgb888.height());
  c.cinfo.input_components = 3;
  c.cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c.cinfo);  // JFIF header, baseline, 4:2:0, standard tables
  jpeg_set_quality(&c.cinfo, JpegQuality, TRUE);
  jpeg_start_compress(&c.cinfo, TRUE);
  while (c.cinfo.next_scanline < c.cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb888.constScanLine(static_cast<int>(c.cinfo.next_scanline)));
    jpeg_write_scanlines(&c.cinfo, &row, 1);
  }
  jpeg_finish_compress(&c.cinfo);
  return true;
}
}  // namespace

QString JpegFileName(const QString& path) {
  const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  const QString stem = dot >= nameStart ? path.left(dot) : path;
  return stem + QStringLiteral(".jpg");
}

QByteArray EncodeJpeg(const QImage& bitmap) {
  if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() <= 0) throw std::runtime_error(NoPictureMessage);
  const QImage rgb888 = bitmap.convertToFormat(QImage::Format_RGB888);
  if (rgb888.isNull()) throw std::runtime_error("Obrázek nelze převést do formátu JPEG (nedostatek paměti).");
  QByteArray output;
  auto compressor = std::make_unique<Compressor>();  // the chunk buffer is too big for the stack
  compressor->dest.output = &output;
  if (!Compress(*compressor, rgb888))
    throw std::runtime_error(std::string("Obrázek nelze převést do formátu JPEG: ") + compressor->err.message);
  return output;
}

QString WriteJpeg(const QImage& bitmap, const QString& path) {
  const QByteArray bytes = EncodeJpeg(bitmap);
  const QString fileName = JpegFileName(path);
  // QSaveFile writes beside the target and renames over it only when everything was written.
  QSaveFile file(fileName);
  const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
  if (!written) {
    const QString reason = file.errorString();
    file.cancelWriting();
    throw std::runtime_error(QStringLiteral("Soubor „%1“ nelze uložit: %2").arg(fileName, reason).toStdString());
  }
  return fileName;
}

}  // namespace pinxel
