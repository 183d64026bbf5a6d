#include "pictures/PictureFiles.h"

#include "pictures/LargeBuffers.h"

#include "pictures/BlockStream.h"
#include "pictures/Bmp.h"
#include "pictures/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace pinxel {

namespace {
constexpr qint64 kSignatureOffset = PictureHeader::Size;
// The BMP's file and largest information header.
constexpr qint64 kBmpHeadersSize = 14 + 124;
// How much of a colouring-state file whose headers are wrong is read: enough to hold any
// such file made by mistake, too little to matter however large the file is.
constexpr qint64 kRejectedFileRead = qint64(1) << 20;

[[noreturn]] void FileError(const char* what, const QString& fileName, const QString& reason) {
  throw std::runtime_error(QStringLiteral("%1 \"%2\". %3").arg(QLatin1String(what), fileName, reason).toStdString());
}

void OpenForReading(QFile& file, const QString& fileName) {
  QString reason;
  if (OpenRegularFile(file, fileName, reason) != OpenedFile::Regular) FileError("Cannot open file", fileName, reason);
}

// Appends bytes from `file` to `bytes` until it holds `total` or the file ends.
void ReadUpTo(QIODevice& file, QByteArray& bytes, qint64 total) {
  qint64 held = bytes.size();
  if (total <= held) return;
  bytes.resize(total);
  AdviseHugePages(bytes.data() + held, std::size_t(total - held));
  while (held < total) {
    const qint64 count = file.read(bytes.data() + held, total - held);
    if (count < 0) {
      bytes.truncate(held);
      throw std::runtime_error(file.errorString().toStdString());
    }
    if (count == 0) break;
    held += count;
  }
  bytes.truncate(held);
}

// Hands every piece of the decompressed BMP to the decoder while it is still in the cache.
class DecodingSink final : public ByteSink {
public:
  DecodingSink(ByteArraySink& sink, const QByteArray& bytes, BmpDecoder& decoder)
      : m_sink(sink), m_bytes(bytes), m_decoder(decoder) {}
  qint64 Write(const char* data, qint64 size) override { return Fed(m_sink.Write(data, size)); }
  char* Reserve(qint64 size) override {
    m_room = std::max(m_room, size);
    return m_sink.Reserve(size);
  }
  qint64 Commit(qint64 size) override { return Fed(m_sink.Commit(size)); }

private:
  qint64 Fed(qint64 count) {
    if (count <= 0) return count;
    m_decoder.Feed(m_bytes.constData(), m_bytes.size());
    // Once the headers tell the size, the stream gets its whole room at once, with the
    // room the last block asks for beyond the end: growing a picture-sized buffer later
    // would copy all of it.
    if (!m_sized && m_decoder.ExpectedFileSize() > 0) {
      m_sized = true;
      m_sink.ReserveTotal(m_decoder.ExpectedFileSize() + m_room);
    }
    return count;
  }
  ByteArraySink& m_sink;
  const QByteArray& m_bytes;
  BmpDecoder& m_decoder;
  bool m_sized = false;
  qint64 m_room = 0;
};

QImage DecodeLoadStream(const QByteArray& loadStream, qint64 offset) {
  return DecodeBmp(loadStream.constData() + offset, loadStream.size() - offset);
}
}  // namespace

void ReadPictureHeader(QIODevice& stream, PictureHeader& header) {
  char bytes[PictureHeader::Size] = {};
  qint64 total = 0;
  while (total < PictureHeader::Size) {
    const qint64 count = stream.read(bytes + total, PictureHeader::Size - total);
    if (count < 0) throw std::runtime_error(stream.errorString().toStdString());
    if (count == 0) break;
    total += count;
  }
  header = PictureHeader::FromBytes(bytes);
  // A short file is not a picture file, whatever its first bytes say.
  if (total < PictureHeader::Size || !header.HasExpectedSignature()) throw std::runtime_error("Wrong file type!");
  if (header.FormatVersion > 1) throw std::runtime_error("Wrong file version!");
}

QString ColouringStateFileName(const QString& pictureFileName) {
  const qsizetype nameStart = pictureFileName.lastIndexOf(u'/') + 1;
  const qsizetype dot = pictureFileName.lastIndexOf(u'.');
  const QString stem = dot >= nameStart ? pictureFileName.left(dot) : pictureFileName;
  return stem + QStringLiteral(".pinxv");
}

void LoadPictureFile(QIODevice& file, QImage& bitmap, PictureHeader& header, QByteArray& loadStream) {
  loadStream.truncate(0);
  file.seek(0);
  ReadPictureHeader(file, header);
  DeviceSource source(file);
  // The BMP's own headers bound how much a sane stream can produce, so a hostile one cannot
  // make the load stream grow without end.
  ByteArraySink sink(loadStream, std::numeric_limits<qint64>::max(), BmpFileSizeLimit);
  // Every block needs at least 5 bytes (its size and one payload byte) and gives at most
  // the capacity: more than that cannot come out of this file.
  const qint64 blocksLeft = std::max<qint64>(0, file.size() - file.pos()) / 5 + 1;
  BmpDecoder decoder(blocksLeft * BlockCapacity(PictureBlockSize));
  DecodingSink decoding(sink, loadStream, decoder);
  // A damaged stream is not reported here: the bitmap reader rejects what came out of it.
  DecompressBlockStream(source, decoding, PictureBlockSize, {}, 0, {});
  QImage decoded = decoder.Finish(loadStream.constData(), loadStream.size());
  bitmap = std::move(decoded);
}

void LoadColouringState(QImage& bitmap, PictureHeader& header, QByteArray& loadStream) {
  QBuffer buffer(&loadStream);
  buffer.open(QIODevice::ReadOnly);
  ReadPictureHeader(buffer, header);
  buffer.close();
  // The two bytes in place of the BMP signature are random: put the signature back.
  if (loadStream.size() < kSignatureOffset + 2) loadStream.resize(kSignatureOffset + 2);
  loadStream[kSignatureOffset] = 'B';
  loadStream[kSignatureOffset + 1] = 'M';
  QImage decoded = DecodeLoadStream(loadStream, kSignatureOffset);
  bitmap = std::move(decoded);
}

void LoadColouringStateFile(QIODevice& file, QImage& bitmap, PictureHeader& header, QByteArray& loadStream) {
  loadStream.truncate(0);
  file.seek(0);
  ReadUpTo(file, loadStream, kSignatureOffset + kBmpHeadersSize);
  // The BMP's headers say how much of the file a picture can use; bytes after that are never
  // looked at, so they are not read. Files whose headers are wrong fail on them anyway.
  qint64 total = kSignatureOffset + kRejectedFileRead;
  if (loadStream.size() > kSignatureOffset + 2) {
    QByteArray headers = loadStream.mid(kSignatureOffset);
    headers[0] = 'B';
    headers[1] = 'M';
    const PictureHeader stated = PictureHeader::FromBytes(loadStream.constData());
    const bool pictureHeaderGood = stated.HasExpectedSignature() && stated.FormatVersion <= 1;
    const qint64 bmpSize = BmpFileSizeLimit(headers.constData(), headers.size());
    // A limit within the bytes at hand means the headers were refused.
    if (pictureHeaderGood && bmpSize > headers.size()) total = kSignatureOffset + bmpSize;
  }
  if (!file.isSequential()) total = std::min(total, file.size());
  ReadUpTo(file, loadStream, total);
  LoadColouringState(bitmap, header, loadStream);
}

void LoadPicture(QImage& bitmap, const QString& pictureFileName, bool preferColouringState, PictureHeader& header,
                 QByteArray& loadStream) {
  const QString stateFileName = ColouringStateFileName(pictureFileName);
  if (preferColouringState && QFileInfo(stateFileName).isFile()) {
    loadStream.truncate(0);
    QFile file;
    OpenForReading(file, stateFileName);
    try {
      LoadColouringStateFile(file, bitmap, header, loadStream);
    } catch (const std::runtime_error&) {
      if (file.error() != QFileDevice::NoError) FileError("Cannot read file", stateFileName, file.errorString());
      throw;
    }
    return;
  }
  QFile file;
  OpenForReading(file, pictureFileName);
  LoadPictureFile(file, bitmap, header, loadStream);
}

void WriteColouringStateFile(const QString& fileName, const QImage& bitmap, std::mt19937& random) {
  // Encode first: a picture that cannot be encoded touches no file.
  QByteArray bmp = EncodeBmp24(bitmap);
  // New content goes to a file beside the old one and replaces it only once complete.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) FileError("Cannot create file", fileName, file.errorString());
  const quint16 stamp = quint16(std::uniform_int_distribution<int>(0, 65534)(random));
  qToLittleEndian(stamp, bmp.data());
  const QByteArray header = PictureHeader::ForColouringState().ToBytes();
  if (file.write(header) != header.size() || file.write(bmp) != bmp.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    FileError("Cannot write file", fileName, reason);
  }
  if (!file.commit()) FileError("Cannot write file", fileName, file.errorString());
}

}  // namespace pinxel
