// The core's fill and rescales through its C interface, natively, on the inputs that
// core-bench.mjs times on the WebAssembly module (written here, so both see the same bytes):
//   bench_core OUTDIR [REPEAT]
// prints one line per operation: its name and the median of REPEAT runs in milliseconds of
// this thread's processor time (on a busy machine wall-clock time mostly measures the others).
#include "../colouring/BenchPictures.h"
#include "core/wasm/pinxel_core.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

using namespace pinxel;

namespace {

// Copies the image row by row from constScanLine into one contiguous RGBA buffer of width*height*4
// bytes, so 1920x1080 gives 8 294 400 bytes, in the layout the C interface takes.
std::vector<uint8_t> Rgba(const QImage& image) {
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  std::vector<uint8_t> bytes(std::size_t(rgba.width()) * rgba.height() * 4);
  for (int y = 0; y < rgba.height(); ++y)
    std::memcpy(bytes.data() + std::size_t(y) * rgba.width() * 4, rgba.constScanLine(y), std::size_t(rgba.width()) * 4);
  return bytes;
}

// Succeeds only if the file opens and the whole buffer is written; a short write counts as a
// failure.
bool Write(const QString& path, const std::vector<uint8_t>& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}

// Reads this thread's processor time and joins seconds and nanoseconds into milliseconds: 2 s and
// 500 000 ns give 2000.5.
double ThreadMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// prepare runs before the clock starts, so resetting the input is not counted. The result is the
// sorted time at index size/2: with 21 runs that is index 10, and with 4 runs index 2, with no
// averaging.
template <typename Prepare, typename Run>
double MedianMs(int repeat, Prepare prepare, Run run) {
  std::vector<double> times;
  for (int i = 0; i < repeat; ++i) {
    prepare();
    const double start = ThreadMs();
    run();
    times.push_back(ThreadMs() - start);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTDIR [REPEAT]\n", argv[0]);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  // atoi gives 0 for text that is not a number, and max raises that to 1, so times in MedianMs is
  // never empty.
  const int repeat = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
  if (!QDir().mkpath(out.path())) return 1;

  QPoint start;
  const std::vector<uint8_t> drawing = Rgba(ScaledLineDrawing(1920, 1080, start));
  const std::vector<uint8_t> source = Rgba(LineDrawing(1600, 1200));
  const uint32_t colour = 0x28aa5a;
  if (!Write(out.filePath(QStringLiteral("fill-1920x1080.rgba")), drawing) ||
      !Write(out.filePath(QStringLiteral("rescale-1600x1200.rgba")), source))
    return 1;
  QFile setup(out.filePath(QStringLiteral("bench.json")));
  if (!setup.open(QIODevice::WriteOnly)) return 1;
  // Records the fill start, colour and repeat so that core-bench.mjs fills from the same point
  // with the same colour.
  setup.write(QStringLiteral("{\"fillX\": %1, \"fillY\": %2, \"colour\": %3, \"repeat\": %4}\n")
                  .arg(start.x())
                  .arg(start.y())
                  .arg(colour)
                  .arg(repeat)
                  .toUtf8());
  setup.close();

  // work is refilled from drawing before each fill, so every run paints the unchanged picture.
  // rect receives the fill's rectangle and is not read afterwards.
  std::vector<uint8_t> work(drawing.size());
  int32_t rect[4];
  const double fill = MedianMs(
      repeat, [&] { std::memcpy(work.data(), drawing.data(), drawing.size()); },
      [&] { pinxel_fill(work.data(), 1920, 1080, 0, start.x(), start.y(), colour, rect); });
  std::vector<uint8_t> target(std::size_t(1920) * 1080 * 4);
  // The rescales only write target and never read it, so they need no preparation between runs.
  const double bilinear = MedianMs(
      repeat, [] {}, [&] { pinxel_rescale_bilinear(source.data(), 1600, 1200, 0, target.data(), 1920, 1080, 0); });
  const double colouring = MedianMs(
      repeat, [] {}, [&] { pinxel_rescale_colouring(source.data(), 1600, 1200, 0, target.data(), 1920, 1080, 0); });
  std::printf(
      "fill_1920x1080_ms=%.3f\nrescale_bilinear_1600x1200_to_1920x1080_ms=%.3f\n"
      "rescale_colouring_1600x1200_to_1920x1080_ms=%.3f\n",
      fill, bilinear, colouring);
  return 0;
}
