/*
 * Implements pinx info. For each file it prints the size and header fields. For a colouring-state
 * file it then describes the BMP after the header; for a picture file it decompresses the block
 * stream, counting blocks and bytes, and describes the BMP at its start. A file that cannot be
 * opened is reported on stderr, the remaining files are still inspected, and the exit code becomes
 * 1.
 */
#include "pictures/BlockStream.h"
#include "pictures/Bmp.h"
#include "pictures/PictureFiles.h"
#include "pictures/RegularFile.h"
#include "tools/pinx/Commands.h"
#include "tools/pinx/PackOptions.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <exception>

namespace pinxel {

namespace {
const char* const kUsage =
    "usage: pinx info FILE...\n"
    "  Prints each file's header fields; for a picture file also its block count and\n"
    "  whether the block stream ends cleanly; for either kind the bitmap it holds.\n";

// The BMP's headers are all that is described: only they are kept, the rest is counted.
constexpr qint64 kKeptBytes = 64 * 1024;

// Takes every decompressed byte and reports it as written, but stores only the first kKeptBytes. A
// large picture is thus measured without its pixels being kept.
class CountingSink final : public ByteSink {
public:
  explicit CountingSink(QByteArray& kept) : m_kept(kept) {}
  qint64 Write(const char* data, qint64 size) override {
    // Example: with 65,000 bytes kept, a 4,096-byte write appends only 536, yet m_total grows by
    // all 4,096.
    if (m_kept.size() < kKeptBytes) m_kept.append(data, std::min(size, kKeptBytes - m_kept.size()));
    m_total += size;
    return size;
  }
  qint64 Total() const { return m_total; }

private:
  QByteArray& m_kept;
  qint64 m_total = 0;
};

void Print(const QString& text) { std::printf("%s\n", text.toLocal8Bit().constData()); }

// An unreadable layout becomes its exception message as the description, so one bad bitmap does
// not stop the report.
QString Describe(const QByteArray& bmp) {
  try {
    const BmpLayout layout = ReadBmpLayout(bmp.constData(), bmp.size());
    return QStringLiteral("%1x%2, %3 bits%4")
        .arg(layout.width)
        .arg(layout.height)
        .arg(layout.bitCount)
        .arg(layout.topDown ? QStringLiteral(", top-down") : QString());
  } catch (const std::exception& error) {
    return QString::fromStdString(error.what());
  }
}

// Prints what one file holds; throws when it cannot be read at all.
void Inspect(const QString& path) {
  QFile file;
  QString reason;
  if (OpenRegularFile(file, path, reason) != OpenedFile::Regular)
    throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason).toStdString());
  // This read leaves the file just past the header, where the BMP read and the block decompression
  // below both continue.
  const QByteArray headerBytes = file.read(PictureHeader::Size);
  Print(path);
  Print(QStringLiteral("  size: %1 bytes").arg(file.size()));
  if (headerBytes.size() < PictureHeader::Size) {
    Print(QStringLiteral("  header: incomplete (%1 bytes)").arg(headerBytes.size()));
    return;
  }
  const PictureHeader header = PictureHeader::FromBytes(headerBytes.constData());
  // The signature is printed percent-encoded, so unprintable bytes show as %XX.
  const QByteArray signature(header.Signature.data(), int(header.Signature.size()));
  Print(QStringLiteral("  Signature: \"%1\"%2")
            .arg(QString::fromLatin1(signature.toPercentEncoding()),
                 header.HasExpectedSignature() ? QString() : QStringLiteral(" (wrong)")));
  Print(QStringLiteral("  FormatVersion: %1%2")
            .arg(header.FormatVersion)
            .arg(header.FormatVersion > 1 ? QStringLiteral(" (unsupported)") : QString()));
  Print(QStringLiteral("  Edition: %1").arg(header.Edition));
  Print(QStringLiteral("  PictureKind: %1 (low byte %2)").arg(header.PictureKind).arg(header.PictureKind & 0xff));

  if (path.endsWith(QLatin1String(".pinxv"), Qt::CaseInsensitive)) {
    QByteArray bmp = file.read(kKeptBytes);
    // The first two bytes are overwritten with "BM" before parsing, so the layout is read from the
    // rest of the headers whatever those bytes hold in the file.
    if (bmp.size() >= 2) bmp[0] = 'B', bmp[1] = 'M';
    // The count is the file size minus the header, not the at most kKeptBytes that were read.
    Print(QStringLiteral("  colouring-state file: %1 BMP bytes").arg(file.size() - PictureHeader::Size));
    Print(QStringLiteral("  bitmap: %1").arg(Describe(bmp)));
    return;
  }
  int blocks = 0;
  QByteArray decompressed;
  DeviceSource source(file);
  CountingSink sink(decompressed);
  const bool clean =
      DecompressBlockStream(source, sink, PictureBlockSize, {}, 0, [&blocks](int32_t, int32_t, int32_t) { ++blocks; });
  Print(QStringLiteral("  blocks: %1").arg(blocks));
  Print(QStringLiteral("  stream: %1, %2 bytes decompressed")
            .arg(clean ? QStringLiteral("complete") : QStringLiteral("damaged after the last good block"))
            .arg(sink.Total()));
  Print(QStringLiteral("  bitmap: %1").arg(Describe(decompressed)));
}
}  // namespace

int RunInfo(const QStringList& args) {
  const CommandLine line = ParseCommandLine(args, {});
  if (!line.error.isEmpty()) return UsageError(kUsage, line.error);
  if (line.positional.isEmpty()) return UsageError(kUsage);
  int result = 0;
  for (const QString& path : line.positional) {
    try {
      Inspect(path);
    } catch (const std::exception& error) {
      // stdout is flushed first so the error appears after the lines already printed for this
      // file.
      std::fflush(stdout);
      CommandError(QString::fromStdString(error.what()));
      result = 1;
    }
  }
  return result;
}

}  // namespace pinxel
