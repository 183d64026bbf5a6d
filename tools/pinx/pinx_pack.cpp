#include "pictures/Bmp.h"
#include "pictures/PictureHeader.h"
#include "tools/pinx/Commands.h"
#include "pictures/BlockStreamWriter.h"
#include "tools/pinx/PackImage.h"
#include "tools/pinx/PackLineCheck.h"
#include "tools/pinx/PackOptions.h"

#include <QSaveFile>
#include <cstdio>
#include <exception>

namespace {
const char* const kUsage =
    "usage: pinx pack IN OUT.pinx [--kind K] [--edition E] [--threshold T] [--keep-colours] [--size WxH]\n"
    "  IN is a PNG, JPEG, BMP or SVG line drawing. Pixels darker than T (luminance 0..255,\n"
    "  default 128) become the border black (0,0,0); all others become white, or keep their\n"
    "  own colour with --keep-colours. An SVG is drawn at --size, else at its own width and\n"
    "  height, else at 1600x1200. The picture is stored as a 24-bit BMP in NRV2E blocks of\n"
    "  4096 bytes after a header with PictureKind K (default 0; 3 is the new-picture page)\n"
    "  and Edition E (default 7). Warnings go to stderr when lines would break or vanish\n"
    "  after bilinear rescaling to paint areas from 640x480 to 3840x2160.\n";

QSize ParseSize(const QString& text) {
  const QStringList parts = text.split(u'x');
  if (parts.size() != 2) return {};
  bool okWidth = false, okHeight = false;
  const int width = parts[0].toInt(&okWidth), height = parts[1].toInt(&okHeight);
  if (!okWidth || !okHeight || width <= 0 || height <= 0 || width > MaxBmpDimension || height > MaxBmpDimension)
    return {};
  return {width, height};
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    throw std::runtime_error(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()).toStdString());
  if (file.write(bytes) != bytes.size() || !file.commit())
    throw std::runtime_error(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()).toStdString());
}
}  // namespace

int RunPack(const QStringList& args) {
  const CommandLine line =
      ParseCommandLine(args, {"--kind", "--edition", "--threshold", "--size"}, {"--keep-colours"});
  if (!line.error.isEmpty()) return UsageError(kUsage, line.error);
  if (line.positional.size() != 2) return UsageError(kUsage);
  const auto kind = IntegerOption(line, "--kind", 0, 0, 0xffffffffLL);
  const auto edition = IntegerOption(line, "--edition", EditionNumber, 0, 0xffffffffLL);
  const auto threshold = IntegerOption(line, "--threshold", 128, 0, 256);
  if (!kind || !edition || !threshold) return UsageError(kUsage, "--kind, --edition or --threshold out of range");
  QSize size;
  if (line.options.contains("--size")) {
    size = ParseSize(line.options.value("--size"));
    if (!size.isValid()) return UsageError(kUsage, "--size must be WxH");
  }
  const QString& input = line.positional[0];
  const QString& output = line.positional[1];
  try {
    const QImage art = MakeLineArt(LoadLineDrawing(input, size), int(*threshold), line.options.contains("--keep-colours"));
    if (art.width() > MaxBmpDimension || art.height() > MaxBmpDimension ||
        qint64(art.width()) * art.height() > MaxBmpPixels)
      throw std::runtime_error(QStringLiteral("The drawing \"%1\" is too large.").arg(input).toStdString());
    for (const QString& warning : CheckLines(art, CheckedPaintAreaSizes()))
      std::fprintf(stderr, "warning: %s: %s\n", input.toLocal8Bit().constData(), warning.toLocal8Bit().constData());

    PictureHeader header;
    header.Signature = PictureHeader::ExpectedSignature;
    header.FormatVersion = 1;
    header.Edition = uint32_t(*edition);
    header.PictureKind = uint32_t(*kind);
    const QByteArray file = MakePictureFile(header, EncodeBmp24(art));
    WriteFile(output, file);
    std::printf("%s: %dx%d, %d areas, %lld bytes\n", output.toLocal8Bit().constData(), art.width(), art.height(),
                CountAreas(art), static_cast<long long>(file.size()));
  } catch (const std::exception& error) {
    return CommandError(QString::fromStdString(error.what()));
  }
  return 0;
}
