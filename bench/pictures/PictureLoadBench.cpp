// Loading a 1600x1200 picture file: UCL's decompressor alone over the file's blocks versus
// the whole LoadPicture (file, block framing, load stream, BMP decode to RGB32).
#include "pictures/BlockStream.h"
#include "pictures/BlockStreamWriter.h"
#include "pictures/Bmp.h"
#include "pictures/PictureFiles.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <ucl/ucl.h>

namespace pinxel {

namespace {
// Both sizes also give the bytes counted per iteration below: 1600 × 1200 pixels × 3 bytes =
// 5,760,000, the 24-bit pixel data; a 4800-byte row needs no BMP row padding.
constexpr int kWidth = 1600, kHeight = 1200;

// A colouring-book-like drawing: thick black outlines of shapes on white paper.
QImage LineDrawing() {
  // Every benchmark's input starts from this drawing; the fixed seed 7 gives the same shapes, and
  // so the same compressed stream, on every run.
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  std::mt19937 random(7);
  const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int i = 0; i < 14; ++i)
    painter.drawEllipse(QPoint(uniform(100, 1500), uniform(100, 1100)), uniform(40, 260), uniform(40, 200));
  for (int i = 0; i < 10; ++i) painter.drawLine(uniform(0, 1600), uniform(0, 1200), uniform(0, 1600), uniform(0, 1200));
  // A frame 20 pixels in from every edge, 1560 × 1160.
  painter.drawRect(20, 20, kWidth - 40, kHeight - 40);
  return image;
}

// The picture file and its block stream, built once: the stream is the compressed 24-bit BMP, and
// the file is the colouring-state header's bytes followed by that stream. The temporary folder and
// the file in it are removed when the fixture is destroyed at exit.
struct Fixture {
  QTemporaryDir folder;
  QString path;
  QByteArray stream;  // the block stream alone
  Fixture() {
    PictureHeader header = PictureHeader::ForColouringState();
    stream = CompressBlockStream(EncodeBmp24(LineDrawing()));
    path = folder.filePath("bench.pinx");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(header.ToBytes() + stream);
  }
};

Fixture& Data() {
  // Built on the first call; main calls Data() before the benchmarks run, so the drawing and the
  // compression never fall inside a timed loop.
  static Fixture fixture;
  return fixture;
}

void BM_RawUclBlocks(benchmark::State& state) {
  const QByteArray& stream = Data().stream;
  ucl_init();
  // Output room for one block: 4096 + 512 + 256 = 4864 bytes, allocated once and reused by every
  // block.
  const ucl_uint capacity = 4096 + 4096 / 8 + 256;
  const auto output = std::make_unique<unsigned char[]>(capacity);
  for (auto _ : state) {
    const auto* data = reinterpret_cast<const unsigned char*>(stream.constData());
    qsizetype at = 0;
    ucl_uint total = 0;
    // The stream is walked as blocks of a 4-byte little-endian compressed size followed by that
    // many bytes; the walk ends when fewer than 4 bytes remain.
    while (at + 4 <= stream.size()) {
      const quint32 size = qFromLittleEndian<quint32>(data + at);
      // produced is in and out: the room in output going in, the decompressed length coming out,
      // so it is reset for each block.
      ucl_uint produced = capacity;
      if (ucl_nrv2e_decompress_safe_8(data + at + 4, size, output.get(), &produced, nullptr) != UCL_E_OK)
        state.SkipWithError("bad block");
      total += produced;
      at += 4 + size;
    }
    benchmark::DoNotOptimize(total);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * qint64(kWidth) * kHeight * 3);
}

void BM_LoadPicture(benchmark::State& state) {
  const QString& path = Data().path;
  // As in the program: the bitmap is kept from one picture to the next, the load stream's
  // bytes are let go once decoded.
  QImage bitmap;
  PictureHeader header;
  QByteArray loadStream;
  for (auto _ : state) {
    // The whole path is timed here: the file, its header, the block framing and the decode into
    // bitmap, which is reused across iterations.
    LoadPicture(bitmap, path, false, header, loadStream);
    loadStream = QByteArray();
    benchmark::DoNotOptimize(bitmap.constBits());
  }
  // Checked once, after timing, so a load that gave another size is reported rather than timed as
  // a fast result.
  if (bitmap.size() != QSize(kWidth, kHeight)) state.SkipWithError("wrong picture");
  state.SetBytesProcessed(state.iterations() * qint64(kWidth) * kHeight * 3);
}

void BM_DecompressBlockStream(benchmark::State& state) {
  const QByteArray& stream = Data().stream;
  QByteArray output;
  for (auto _ : state) {
    // Emptied each iteration so the output holds one decompressed stream, not a growing
    // concatenation.
    output.truncate(0);
    MemorySource source(stream);
    ByteArraySink sink(output);
    // The same stream as BM_RawUclBlocks, so the gap between the two is the cost of the source,
    // the sink and the library's block handling.
    benchmark::DoNotOptimize(DecompressBlockStream(source, sink, PictureBlockSize, {}, 0, {}));
  }
}

void BM_DecodeBmp24(benchmark::State& state) {
  const QByteArray bmp = EncodeBmp24(LineDrawing());
  for (auto _ : state) {
    QImage image = DecodeBmp(bmp.constData(), bmp.size());
    benchmark::DoNotOptimize(image.constBits());
  }
}

// Qt's BMP reader plus the conversion to RGB32 on the same bytes, as a yardstick for DecodeBmp.
void BM_QtBmpReader(benchmark::State& state) {
  const QByteArray bmp = EncodeBmp24(LineDrawing());
  for (auto _ : state) {
    QImage image = QImage::fromData(bmp, "BMP").convertToFormat(QImage::Format_RGB32);
    benchmark::DoNotOptimize(image.constBits());
  }
}
}  // namespace

// The two benchmarks compared in the header comment run for at least 2 seconds each.
BENCHMARK(BM_RawUclBlocks)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadPicture)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecompressBlockStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBmp24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtBmpReader)->Unit(benchmark::kMillisecond);

}  // namespace pinxel

using namespace pinxel;

int main(int argc, char** argv) {
  // Set unconditionally, so the run needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Any argument the benchmark library did not take ends the run with exit code 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Data();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
