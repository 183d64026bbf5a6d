/*
 * Implements pinx scale. It reads IN as RGB32 through ReadToolImage and resizes it to W x H, by
 * plain bilinear resampling or, with --keep-lines, by RescaleColouring. The result is then written
 * to OUT. With --repeat the first run is timed on its own, and later runs rescale into the
 * existing result image.
 */
#include "colouring/Resample.h"
#include "tools/pinx/Commands.h"
#include "tools/pinx/PackOptions.h"
#include "tools/pinx/ToolImages.h"

#include <QElapsedTimer>
#include <cstdio>
#include <exception>

namespace pinxel {

namespace {
const char* const kUsage =
    "usage: pinx scale IN OUT W H [--keep-lines] [--repeat N]\n"
    "  Resamples IN (an image, .pinx or .pinxv) bilinearly to exactly W x H pixels and writes\n"
    "  OUT (.png, .jpg or .bmp). --keep-lines rescales as the program fits a picture or a\n"
    "  colouring to its paint area: black lines stay pure black and closed. With\n"
    "  --repeat N the rescale runs N times, the first into a new image and the others into\n"
    "  that one again; first_ms=<number> gives the first and the last line is\n"
    "  median_ms=<number>, the median of the others (of the first alone when N is 1).\n";

// Far beyond any screen; keeps a typing slip from asking for gigabytes.
constexpr int kMaxSide = 16384;
}  // namespace

int RunScale(const QStringList& args) {
  const CommandLine line = ParseCommandLine(args, {"--repeat"}, {"--keep-lines"});
  if (!line.error.isEmpty()) return UsageError(kUsage, line.error);
  if (line.positional.size() != 4) return UsageError(kUsage);
  bool widthOk = false, heightOk = false;
  // Both sides must be whole numbers from 1 to 16384, so "0" or "16385" is a usage error.
  const int width = line.positional[2].toInt(&widthOk), height = line.positional[3].toInt(&heightOk);
  if (!widthOk || !heightOk || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    return UsageError(kUsage, QStringLiteral("W and H must be whole numbers from 1 to %1").arg(kMaxSide));
  const auto repeat = IntegerOption(line, "--repeat", 1, 1, 1000000);
  if (!repeat) return UsageError(kUsage, "--repeat needs a positive count");

  try {
    const QImage input = ReadToolImage(line.positional[0]);
    // The first run makes the result; repeats rescale into it again, as the benchmark
    // does, so only the first pays for new pages and a cold cache, and is told apart.
    QElapsedTimer timer;
    timer.start();
    const bool keepLines = line.options.contains("--keep-lines");
    // The first call creates the result at W x H. The Into calls below write into that same image,
    // so its size never changes.
    QImage result = keepLines ? RescaleColouring(input, width, height) : ResampleBilinear(input, width, height);
    const double firstMs = double(timer.nsecsElapsed()) / 1e6;
    std::vector<double> times;
    // Example: --repeat 3 gives firstMs plus two timed repeats, and median_ms is the median of
    // those two alone.
    for (qint64 run = 1; run < *repeat; ++run) {
      timer.start();
      if (keepLines)
        RescaleColouringInto(input, result);
      else
        ResampleBilinearInto(input, result);
      times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // With a single run there are no repeats, so median_ms falls back to the first run's time.
    if (times.empty()) times.push_back(firstMs);
    WriteToolImage(result, line.positional[1]);
    std::printf("%dx%d -> %dx%d\n", input.width(), input.height(), result.width(), result.height());
    if (line.options.contains("--repeat")) {
      std::printf("first_ms=%.3f\n", firstMs);
      std::printf("median_ms=%.3f\n", MedianMs(times));
    }
  } catch (const std::exception& error) {
    return CommandError(QString::fromStdString(error.what()));
  }
  return 0;
}

}  // namespace pinxel
