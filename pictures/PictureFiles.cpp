#include "pictures/PictureFiles.h"

#include "pictures/LargeBuffers.h"

#include "files/AtomicFile.h"
#include "files/SystemErrors.h"
#include "pictures/BlockStream.h"
#include "pictures/Bmp.h"
#include "pictures/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <limits>
#include <new>
#include <stdexcept>

namespace pinxel {

namespace {
constexpr qint64 kSignatureOffset = PictureHeader::Size;
// The BMP's file and largest information header.
constexpr qint64 kBmpHeadersSize = 14 + 124;
// How much of a colouring-state file whose headers are wrong is read: enough to hold any
// such file made by mistake, too little to matter however large the file is.
constexpr qint64 kRejectedFileRead = qint64(1) << 20;
// How many damaged colourings of one picture are kept aside at most.
constexpr int kMostSetAside = 99;

QString Quoted(const QString& text) { return QStringLiteral("„%1“").arg(text); }
QString NameOf(const QString& path) { return QFileInfo(path).fileName(); }

[[noreturn]] void Fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

void OpenForReading(QFile& file, const QString& fileName) {
  QString reason;
  int error = 0;
  switch (OpenRegularFile(file, fileName, reason, &error)) {
    case OpenedFile::Regular: return;
    case OpenedFile::Folder:
      Fail(QStringLiteral("Soubor %1 nejde otevřít. %2").arg(Quoted(NameOf(fileName)), SystemErrorText(EISDIR)));
    case OpenedFile::Special:
      Fail(QStringLiteral("Soubor %1 nejde otevřít, není to soubor.").arg(Quoted(NameOf(fileName))));
    case OpenedFile::Failed: break;
  }
  Fail(QStringLiteral("Soubor %1 nejde otevřít. %2")
           .arg(Quoted(NameOf(fileName)), SystemErrorText(error ? error : EIO)));
}

// The family's words, with the failure being handled kept nested inside (the tools and the
// tests read which check refused the file there).
[[noreturn]] void FailNested(const QString& text) { std::throw_with_nested(std::runtime_error(text.toStdString())); }

// The family's words for the failure being handled while `file` was read: call it only inside
// a catch block. The header's two fixed texts and what is not about the file go on as they are.
[[noreturn]] void FailReading(const QString& fileName, const QFile& file) {
  const QString name = Quoted(NameOf(fileName));
  const QString readFailed = QStringLiteral("Soubor %1 nejde přečíst. %2").arg(name, SystemErrorText(EIO));
  const QString noMemory = QStringLiteral("Soubor %1 nejde načíst. %2").arg(name, SystemErrorText(ENOMEM));
  try {
    throw;
  } catch (const PictureHeaderError&) {
    if (file.error() == QFileDevice::NoError) throw;
    FailNested(readFailed);
  } catch (const BmpError& error) {
    switch (error.kind()) {
      case BmpError::Kind::Damaged: FailNested(QStringLiteral("Soubor %1 je poškozený nebo neúplný.").arg(name));
      case BmpError::Kind::TooLarge: FailNested(QStringLiteral("Obrázek v souboru %1 je příliš velký.").arg(name));
      case BmpError::Kind::NoMemory: FailNested(noMemory);
    }
    throw;
  } catch (const std::bad_alloc&) {
    FailNested(noMemory);
  } catch (const std::runtime_error&) {
    if (file.error() == QFileDevice::NoError) throw;
    FailNested(readFailed);
  }
}

// Reading a colouring-state file: what shows it is damaged (its header refused, its bitmap cut
// short or wrong) becomes DamagedColouringError, the rest FailReading's words.
[[noreturn]] void FailReadingColouring(const QString& fileName, const QFile& file) {
  const auto damaged = [&] {
    return DamagedColouringError(
        fileName, QStringLiteral("Soubor %1 je poškozený nebo neúplný.").arg(Quoted(NameOf(fileName))).toStdString());
  };
  try {
    throw;
  } catch (const PictureHeaderError&) {
    if (file.error() == QFileDevice::NoError) std::throw_with_nested(damaged());
    FailReading(fileName, file);
  } catch (const BmpError& error) {
    if (error.kind() != BmpError::Kind::NoMemory) std::throw_with_nested(damaged());
    FailReading(fileName, file);
  } catch (...) {
    FailReading(fileName, file);
  }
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
  if (total < PictureHeader::Size || !header.HasExpectedSignature()) throw PictureHeaderError("Wrong file type!");
  if (header.FormatVersion > 1) throw PictureHeaderError("Wrong file version!");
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
    } catch (...) {
      FailReadingColouring(stateFileName, file);
    }
    return;
  }
  QFile file;
  OpenForReading(file, pictureFileName);
  try {
    LoadPictureFile(file, bitmap, header, loadStream);
  } catch (...) {
    FailReading(pictureFileName, file);
  }
}

quint16 DrawColouringStamp(std::mt19937& random) {
  return quint16(std::uniform_int_distribution<int>(0, 65534)(random));
}

void WriteColouringStateFile(const QString& fileName, const QImage& bitmap, quint16 stamp) {
  // Encode first: a picture that cannot be encoded touches no file.
  QByteArray bmp = EncodeBmp24(bitmap);
  qToLittleEndian(stamp, bmp.data());
  const QByteArray header = PictureHeader::ForColouringState().ToBytes();
  if (const int error = ReplaceFileAtomically(fileName, {header, bmp}))
    Fail(QStringLiteral("Vybarvení nejde uložit do souboru %1 ve složce %2. %3")
             .arg(Quoted(NameOf(fileName)), Quoted(QFileInfo(fileName).absolutePath()), SystemErrorText(error)));
}

void WriteColouringStateFile(const QString& fileName, const QImage& bitmap, std::mt19937& random) {
  WriteColouringStateFile(fileName, bitmap, DrawColouringStamp(random));
}

QString SetDamagedColouringAside(const QString& stateFileName) {
  const QByteArray from = QFile::encodeName(stateFileName);
  int error = 0;
  for (int number = 1; number <= kMostSetAside; ++number) {
    QString aside = stateFileName + QStringLiteral(".poškozené");
    if (number > 1) aside += QStringLiteral("-%1").arg(number);
    const QByteArray to = QFile::encodeName(aside);
    // Never over a file kept aside before.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return aside;
    error = errno;
    if ((error == EINVAL || error == ENOSYS) && !QFileInfo::exists(aside)) {
      if (::rename(from.constData(), to.constData()) == 0) return aside;
      error = errno;
    }
    if (error != EEXIST && error != EINVAL && error != ENOSYS) break;
  }
  Fail(QStringLiteral("Poškozený soubor %1 nejde odložit stranou. %2")
           .arg(Quoted(NameOf(stateFileName)), error == EEXIST ? QString() : SystemErrorText(error))
           .trimmed());
}

}  // namespace pinxel
