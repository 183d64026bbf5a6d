/*
 * Implements pinx fill. It parses the point, colour and repeat count, loads IN through
 * ReadToolImage and classifies the start point with ClassifyFillStart. When the point is fillable,
 * FloodFillBorder runs on a fresh copy for each timed run, and the last run's result is written to
 * OUT. A point outside the picture is an error; a point on a black line or already in the colour
 * writes the unchanged input and says why.
 */
#include "colouring/FloodFill.h"
#include "tools/pinx/Commands.h"
#include "tools/pinx/PackOptions.h"
#include "tools/pinx/ToolImages.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <cstdio>
#include <exception>

namespace pinxel {

namespace {
const char* const kUsage =
    "usage: pinx fill IN OUT X Y RRGGBB [--repeat N]\n"
    "  Fills the area at X,Y of IN (an image, .pinx or .pinxv) with the colour RRGGBB (hex)\n"
    "  as a left click of the program does, and writes OUT (.png, .jpg or .bmp). With\n"
    "  --repeat N the fill runs N times from the unchanged input and the last line is\n"
    "  median_ms=<number>.\n";

// toInt accepts a sign, so negative coordinates parse here and then fall to the Outside check.
std::optional<int> ParseInt(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<QRgb> ParseColour(QString text) {
  // The '#' is optional, so "#FF8000" and "ff8000" both parse.
  if (text.startsWith('#')) text.remove(0, 1);
  static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
  if (!hex.match(text).hasMatch()) return std::nullopt;
  // The six digits fill the low 24 bits and the top byte is set to 0xff, making the colour opaque:
  // "ff8000" gives 0xffff8000.
  return QRgb(0xff000000u | text.toUInt(nullptr, 16));
}
}  // namespace

int RunFill(const QStringList& args) {
  const CommandLine line = ParseCommandLine(args, {"--repeat"});
  if (!line.error.isEmpty()) return UsageError(kUsage, line.error);
  if (line.positional.size() != 5) return UsageError(kUsage);
  const auto x = ParseInt(line.positional[2]), y = ParseInt(line.positional[3]);
  if (!x || !y) return UsageError(kUsage, "X and Y must be whole numbers");
  const auto colour = ParseColour(line.positional[4]);
  if (!colour) return UsageError(kUsage, "the colour must be six hex digits RRGGBB");
  // The default is one run; 0 or more than 1,000,000 is rejected.
  const auto repeat = IntegerOption(line, "--repeat", 1, 1, 1000000);
  if (!repeat) return UsageError(kUsage, "--repeat needs a positive count");

  try {
    const QImage input = ReadToolImage(line.positional[0]);
    const QPoint start(*x, *y);
    QImage result = input;
    // The point is classified once against the unchanged input. Every timed run starts from that
    // same input, so the one answer holds for all of them.
    switch (ClassifyFillStart(input, start, *colour)) {
      case FillStart::Outside:
        return CommandError(QStringLiteral("The point %1,%2 lies outside the picture (%3x%4).")
                                .arg(*x)
                                .arg(*y)
                                .arg(input.width())
                                .arg(input.height()));
      case FillStart::Border: std::printf("nothing filled: the point is on a black line\n"); break;
      case FillStart::SameColour: std::printf("nothing filled: the point already has the colour\n"); break;
      case FillStart::Fillable: {
        std::vector<double> times;
        std::optional<QRect> changed;
        // Only the last run's result and changed rectangle survive the loop.
        for (qint64 run = 0; run < *repeat; ++run) {
          result = input.copy();  // the unchanged input every time, copied outside the timing
          QElapsedTimer timer;
          timer.start();
          changed = FloodFillBorder(result, start, *colour);
          times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        if (changed)
          std::printf("changed=%d,%d %dx%d\n", changed->x(), changed->y(), changed->width(), changed->height());
        WriteToolImage(result, line.positional[1]);
        // The median line follows the option, not the count, so it appears even for --repeat 1.
        if (line.options.contains("--repeat")) std::printf("median_ms=%.3f\n", MedianMs(times));
        return 0;
      }
    }
    // Nothing to time when the program would not fill.
    WriteToolImage(result, line.positional[1]);
    if (line.options.contains("--repeat")) std::printf("median_ms=0\n");
  } catch (const std::exception& error) {
    return CommandError(QString::fromStdString(error.what()));
  }
  return 0;
}

}  // namespace pinxel
