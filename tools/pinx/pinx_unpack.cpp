/*
 * Implements pinx unpack. It loads a picture file, or a colouring-state file when the name ends in
 * .pinxv, with the loaders the program uses. The load may be repeated several times for timing.
 * The bitmap is then written to a PNG or BMP through WriteToolImage.
 */
#include "pictures/Bmp.h"
#include "pictures/PictureFiles.h"
#include "pictures/RegularFile.h"
#include "tools/pinx/Commands.h"
#include "tools/pinx/PackOptions.h"
#include "tools/pinx/ToolImages.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

namespace pinxel {

namespace {
const char* const kUsage =
    "usage: pinx unpack FILE OUT.png|OUT.bmp [--repeat N]\n"
    "  FILE is a picture file (.pinx) or, by its extension, a colouring-state file (.pinxv);\n"
    "  the one named is read, never the other. With --repeat N the load runs N times and\n"
    "  the last line is median_ms=<number>.\n";

// The name alone decides, case-insensitively; the file's contents are not examined.
bool IsColouringStateFile(const QString& path) { return path.endsWith(QLatin1String(".pinxv"), Qt::CaseInsensitive); }

[[noreturn]] void Fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

// Reads the file named, exactly as the program reads that kind of file.
void Load(const QString& path, QImage& bitmap, PictureHeader& header, QByteArray& loadStream) {
  QFile file;
  QString reason;
  if (OpenRegularFile(file, path, reason) != OpenedFile::Regular)
    Fail(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
  if (IsColouringStateFile(path)) {
    LoadColouringStateFile(file, bitmap, header, loadStream);
  } else {
    LoadPictureFile(file, bitmap, header, loadStream);
  }
}

}  // namespace

int RunUnpack(const QStringList& args) {
  const CommandLine line = ParseCommandLine(args, {"--repeat"});
  if (!line.error.isEmpty()) return UsageError(kUsage, line.error);
  if (line.positional.size() != 2) return UsageError(kUsage);
  const QString& input = line.positional[0];
  const QString& output = line.positional[1];
  // Only .png and .bmp pass here, although WriteToolImage could also write JPEG.
  if (!output.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) &&
      !output.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
    return UsageError(kUsage, "the output must end in .png or .bmp");
  const auto repeat = IntegerOption(line, "--repeat", 1, 1, 1000000);
  if (!repeat) return UsageError(kUsage, "--repeat needs a positive count");

  try {
    QImage bitmap;
    PictureHeader header;
    QByteArray loadStream;
    std::vector<double> times;
    for (qint64 run = 0; run < *repeat; ++run) {
      // Each run loads into a new image, moved into bitmap after the timer is read. The move is
      // not timed, and the bitmap written is the last run's.
      QImage fresh;
      QElapsedTimer timer;
      timer.start();
      Load(input, fresh, header, loadStream);
      times.push_back(double(timer.nsecsElapsed()) / 1e6);
      bitmap = std::move(fresh);
    }
    WriteToolImage(bitmap, output);
    std::printf("%s: %dx%d\n", output.toLocal8Bit().constData(), bitmap.width(), bitmap.height());
    if (line.options.contains("--repeat")) {
      std::sort(times.begin(), times.end());
      const size_t middle = times.size() / 2;
      // Example: times {4,1,3} sort to {1,3,4} and give 3, while {4,1,3,2} give (2+3)/2 = 2.5.
      const double median = times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
      std::printf("median_ms=%.3f\n", median);
    }
  } catch (const std::exception& error) {
    return CommandError(QString::fromStdString(error.what()));
  }
  return 0;
}

}  // namespace pinxel
