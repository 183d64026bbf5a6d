/*
 * Implements pinx pack. It validates the options and refuses an existing target unless --force,
 * then runs the import helper with the given options forwarded. The helper's bytes are loaded back
 * with LoadPictureFile before anything is written, so only a file the program can load reaches
 * OUT. After that the helper's warnings are printed, OUT is written through QSaveFile, a forced
 * write removes the old colouring, and a summary line is printed.
 */
#include "import/client/HelperProtocol.h"
#include "import/client/ImportHelper.h"
#include "import/pack/PackLineCheck.h"
#include "pictures/Bmp.h"
#include "pictures/PictureFiles.h"
#include "pictures/PictureHeader.h"
#include "tools/pinx/Commands.h"
#include "tools/pinx/PackOptions.h"
#include "tools/pinx/PackTarget.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <exception>

namespace pinxel {

namespace {
const char* const kUsage =
    "usage: pinx pack IN OUT.pinx [--detail D] [--kind K] [--edition E] [--size WxH] [--force]\n"
    "       pinx pack IN OUT.pinx --raw [--threshold T] [--keep-colours] [--kind K] [--edition E] [--size WxH]\n"
    "                 [--force]\n"
    "  IN is a PNG, JPEG, BMP, GIF, WebP or SVG image. It is cleaned into a colouring page:\n"
    "  the ink is found against the paper (grey or shaded paper, anti-aliasing and JPEG noise\n"
    "  allowed), specks are dropped, small gaps in lines closed, thin lines thickened, the\n"
    "  margins trimmed and the drawing fitted into 1600x1200, centred on white. A photo or a\n"
    "  colour picture becomes areas of like colour, outlined where the photo has its edges;\n"
    "  --detail D from 1 (fewest areas) to 5 (most), default 3 (for children of 3 to 7). An\n"
    "  almost uniform image or a picture without lines is an error, except for the\n"
    "  new-picture page (K 3), which may be blank. With --raw the image is only thresholded:\n"
    "  pixels darker than T (luminance 0..255, default 128) become the border black (0,0,0),\n"
    "  all others white, or keep their own colour with --keep-colours. An SVG is drawn at\n"
    "  --size, else (--raw) at its own width and height or 1600x1200, else at up to 3200x2400.\n"
    "  The picture is stored as a 24-bit BMP in NRV2E blocks of 4096 bytes after a header\n"
    "  with PictureKind K (default 0; 3 is the new-picture page) and Edition E (default 7).\n"
    "  Warnings go to stderr when lines would break or vanish after bilinear rescaling to\n"
    "  paint areas from 640x480 to 3840x2160. An existing OUT, or a colouring of it (OUT.pinxv),\n"
    "  is an error unless --force is given: then OUT is replaced and its old colouring removed.\n"
    "  The image is read in the helper pinxel-import (beside pinx, or PINXEL_IMPORT_HELPER)\n"
    "  under limits of memory and time.\n";

// Example: "800x600" gives 800x600. "800x", "0x600", "axb" or a side over MaxBmpDimension give the
// default, invalid QSize, which the caller reports.
QSize ParseSize(const QString& text) {
  const QStringList parts = text.split(u'x');
  if (parts.size() != 2) return {};
  bool okWidth = false, okHeight = false;
  const int width = parts[0].toInt(&okWidth), height = parts[1].toInt(&okHeight);
  if (!okWidth || !okHeight || width <= 0 || height <= 0 || width > MaxBmpDimension || height > MaxBmpDimension)
    return {};
  return {width, height};
}

// QSaveFile renames into place only on commit, so any error leaves an earlier OUT as it was.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    throw std::runtime_error(
        QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()).toStdString());
  if (file.write(bytes) != bytes.size() || !file.commit())
    throw std::runtime_error(
        QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()).toStdString());
}
}  // namespace

int RunPack(const QStringList& args) {
  const CommandLine line = ParseCommandLine(args, {"--kind", "--edition", "--threshold", "--size", "--detail"},
                                            {"--keep-colours", "--raw", "--force"});
  if (!line.error.isEmpty()) return UsageError(kUsage, line.error);
  if (line.positional.size() != 2) return UsageError(kUsage);
  // Kind and edition must fit in 32 unsigned bits, and threshold allows 0..256. Defaults apply
  // only when the option is absent.
  const auto kind = IntegerOption(line, "--kind", 0, 0, 0xffffffffLL);
  const auto edition = IntegerOption(line, "--edition", EditionNumber, 0, 0xffffffffLL);
  const auto threshold = IntegerOption(line, "--threshold", 128, 0, 256);
  if (!kind || !edition || !threshold) return UsageError(kUsage, "--kind, --edition or --threshold out of range");
  // --detail is only range-checked here; the helper gets it as the text typed.
  if (!IntegerOption(line, "--detail", 3, 1, 5)) return UsageError(kUsage, "--detail must be 1 to 5");
  const bool raw = line.options.contains("--raw");
  // --threshold and --keep-colours need --raw, and --detail needs its absence. A conflicting mix
  // is a usage error rather than being ignored.
  if (!raw && (line.options.contains("--threshold") || line.options.contains("--keep-colours")))
    return UsageError(kUsage, "--threshold and --keep-colours go with --raw");
  if (raw && line.options.contains("--detail")) return UsageError(kUsage, "--detail does not go with --raw");
  QSize size;
  if (line.options.contains("--size")) {
    size = ParseSize(line.options.value("--size"));
    if (!size.isValid()) return UsageError(kUsage, "--size must be WxH");
  }
  const QString& input = line.positional[0];
  const QString& output = line.positional[1];
  const bool force = line.options.contains("--force");
  // The target is checked before the helper runs, so a refused target costs no import work.
  if (const QString refusal = CheckPackTarget(output, force); !refusal.isEmpty()) return CommandError(refusal);
  // The image is read in the import helper, under its limits: a hostile file ends there.
  QStringList helperArguments{QStringLiteral("--pack")};
  // Only options actually given are forwarded. --force is not, since the target check and the
  // removal happen in this process.
  for (const char* option : {"--kind", "--edition", "--threshold", "--size", "--detail"})
    if (line.options.contains(option)) helperArguments << option << line.options.value(option);
  for (const char* option : {"--raw", "--keep-colours"})
    if (line.options.contains(option)) helperArguments << option;
  const QString helper = FindImportHelper();
  if (helper.isEmpty())
    return CommandError(QStringLiteral("The import helper %1 was not found beside pinx (or set PINXEL_IMPORT_HELPER).")
                            .arg(QLatin1String(helper::ProgramName)));
  const HelperOutcome outcome = RunImportHelper(helper, QFile::encodeName(input), input, helperArguments);
  // Any status other than Done ends the command with the helper's message, and nothing is written.
  if (outcome.status != HelperOutcome::Status::Done) return CommandError(outcome.message);
  try {
    QByteArray file = outcome.output;
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImage art;
    PictureHeader header;
    QByteArray stream;
    // This throws if the helper's bytes do not load, so a bad result is reported and never
    // written. art supplies the size and area count for the summary.
    LoadPictureFile(buffer, art, header, stream);
    for (const QString& warning : outcome.warnings)
      std::fprintf(stderr, "warning: %s: %s\n", input.toLocal8Bit().constData(), warning.toLocal8Bit().constData());
    // The write comes before the colouring removal, so a failed write keeps the old colouring next
    // to the unchanged OUT.
    WriteFile(output, file);
    // Only with --force can an old colouring still exist here, since CheckPackTarget refused
    // otherwise.
    if (force)
      if (const QString error = RemoveOldColouring(output); !error.isEmpty())
        throw std::runtime_error(error.toStdString());
    std::printf("%s: %dx%d, %d areas, %lld bytes\n", output.toLocal8Bit().constData(), art.width(), art.height(),
                CountAreas(art), static_cast<long long>(file.size()));
  } catch (const std::exception& error) {
    return CommandError(QString::fromStdString(error.what()));
  }
  return 0;
}

}  // namespace pinxel
