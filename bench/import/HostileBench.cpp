// How quickly the import refuses hostile files at their real size (the tests show each
// refusal on small ones), and the read of a 16-bit A4 scan at 600 dpi that it accepts.
// Each file is made before its benchmark's timing starts.
#include "import/ImportError.h"
#include "import/PictureImport.h"
#include "tests/import/DegradedPage.h"
#include "tests/import/HostileFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>

namespace pinxel {

namespace {
// The file of `name` made by `make` once, in a folder that lives as long as the program.
QString FileOf(const QString& name, const std::function<QByteArray()>& make) {
  static QTemporaryDir folder;
  static std::map<QString, QString> made;
  const auto found = made.find(name);
  if (found != made.end()) return found->second;
  const QString path = folder.filePath(name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(make());
  return made[name] = path;
}

void Refuse(benchmark::State& state, const QString& path) {
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(ReadPictureSource(path));
      state.SkipWithError("the file was read");
    } catch (const ImportError&) {
    }
  }
}

// Inflates to 1 GiB; refused once 20 MB are out.
void BM_RefuseSvgzBomb(benchmark::State& state) {
  Refuse(state, FileOf("bomb.svgz", [] { return SvgzBomb(qint64(1) << 30); }));
}

// 16 embedded PNGs of 5600x5600 (31 megapixels each): refused by their headers.
void BM_RefuseSvgEmbeddedImages(benchmark::State& state) {
  Refuse(state, FileOf("embedded.svgz", [] { return Gzip(SvgWithEmbeddedPngs(16, 5600)); }));
}

// A gradient of 300 000 stops (Qt's renderer takes minutes, growing with their square).
void BM_RefuseSvgGradientStops(benchmark::State& state) {
  Refuse(state, FileOf("stops.svgz", [] { return Gzip(SvgGradient(300'000)); }));
}

// 7071x7071 with 20 000 scans after the image (decoding them takes minutes).
void BM_RefuseJpegScans(benchmark::State& state) {
  Refuse(state, FileOf("scans.jpg", [] { return JpegWithScans(CleanDrawing(QSize(7071, 7071), 8), 20'000); }));
}

// A 4000x3000 JPEG cut off at two thirds (a half-finished download).
void BM_RefuseTruncatedJpeg(benchmark::State& state) {
  Refuse(state, FileOf("cut.jpg", [] {
           const QByteArray jpeg = Encoded(SpoiltDrawing(QSize(4000, 3000)), "jpg", 60);
           return jpeg.left(jpeg.size() * 2 / 3);
         }));
}

// An A4 page scanned at 600 dpi, 16 bits a channel: read at 8 bits a channel.
void BM_Read16BitScan(benchmark::State& state) {
  const QString path = FileOf("scan.png", [] { return Png16(QSize(4960, 7016)); });
  for (auto _ : state) benchmark::DoNotOptimize(ReadPictureSource(path));
}

BENCHMARK(BM_RefuseSvgzBomb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefuseSvgEmbeddedImages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefuseSvgGradientStops)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefuseJpegScans)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefuseTruncatedJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Read16BitScan)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

}  // namespace pinxel
