// A change of picture on a 3840x2160 screen as the child makes it with the arrow button: the
// coloured picture is saved, the next one loaded, rescaled and painted. The parts are timed
// on their own as well, so the slowest step shows.
#include "app/ErrorReport.h"
#include "app/settings/Folders.h"
#include "app/window/MainF.h"
#include "colouring/Resample.h"
#include "controls/PaintBox.h"
#include "pictures/BlockStream.h"
#include "pictures/Bmp.h"
#include "pictures/PictureFiles.h"
#include "sound/LinkedSoundSystem.h"
#include "tests/app/MainFrmTestAccess.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

#include <memory>
#include <random>

namespace pinxel {

namespace {
constexpr int kScreenWidth = 3840, kScreenHeight = 2160;

QTemporaryDir* g_home = nullptr;
QString g_picture;  // one bundled picture file in the benchmark's Data folder

// The paint area's size on the big screen, from the real window's layout.
QSize PaintAreaSize(TMainFrm& window) { return Inside(window).Control<"PB1">()->size(); }

std::unique_ptr<TMainFrm> MakeWindow(std::mt19937& random) {
  auto window = std::make_unique<TMainFrm>(random, LinkedSoundSystem());
  window->setGeometry(0, 0, kScreenWidth, kScreenHeight);
  window->show();
  QCoreApplication::processEvents();
  return window;
}

void BM_ChangePicture(benchmark::State& state) {
  std::mt19937 random(1);
  auto window = MakeWindow(random);
  for (auto _ : state) {
    state.PauseTiming();
    // A child's fill makes the picture being left worth saving.
    window->FillArea(QPoint(5, 5), 0x0000FF00);
    window->MarkPictureModified();
    if (Inside(*window).WorkBitmap().isNull()) state.SkipWithError("no picture shown");
    state.ResumeTiming();
    window->IRightClick();
    Inside(*window).Control<"PB1">()->repaint();
  }
  state.counters["width"] = PaintAreaSize(*window).width();
  state.counters["height"] = PaintAreaSize(*window).height();
}

QByteArray PictureFileBytes() {
  QFile file(g_picture);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

QByteArray Decompressed(const QByteArray& file) {
  QByteArray out;
  MemorySource source(file.constData() + 120, file.size() - 120);
  ByteArraySink sink(out);
  DecompressBlockStream(source, sink, 4096, {}, 0, {});
  return out;
}

void BM_PartDecompress(benchmark::State& state) {
  const QByteArray file = PictureFileBytes();
  for (auto _ : state) benchmark::DoNotOptimize(Decompressed(file));
}

void BM_PartBmpDecode(benchmark::State& state) {
  const QByteArray bmp = Decompressed(PictureFileBytes());
  for (auto _ : state) benchmark::DoNotOptimize(DecodeBmp(bmp.constData(), bmp.size()));
}

void BM_PartRescale(benchmark::State& state) {
  const QByteArray bmp = Decompressed(PictureFileBytes());
  const QImage source = DecodeBmp(bmp.constData(), bmp.size());
  std::mt19937 random(1);
  const QSize size = PaintAreaSize(*MakeWindow(random));
  // The rescale the window does: the lines kept black and closed.
  for (auto _ : state) benchmark::DoNotOptimize(RescaleColouring(source, size.width(), size.height()));
}

// A white picture of the paint area's size on the big screen.
QImage WorkBitmapOfBigScreen(std::mt19937& random) {
  QImage work(PaintAreaSize(*MakeWindow(random)), QImage::Format_RGB32);
  work.fill(Qt::white);
  return work;
}

void BM_PartSave(benchmark::State& state) {
  std::mt19937 random(1);
  const QImage work = WorkBitmapOfBigScreen(random);
  const QString target = g_home->filePath("saved.pinxv");
  for (auto _ : state) WriteColouringStateFile(target, work, random);
}

void BM_PartLoadColouring(benchmark::State& state) {
  std::mt19937 random(1);
  const QImage work = WorkBitmapOfBigScreen(random);
  const QString picture = g_home->filePath("load.pinx");
  QFile::copy(g_picture, picture);
  WriteColouringStateFile(ColouringStateFileName(picture), work, random);
  QImage bitmap;
  PictureHeader header;
  QByteArray stream;
  for (auto _ : state) LoadPicture(bitmap, picture, true, header, stream);
}

BENCHMARK(BM_ChangePicture)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PartDecompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartBmpDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartRescale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartLoadColouring)->Unit(benchmark::kMillisecond);
}  // namespace

}  // namespace pinxel

using namespace pinxel;

int main(int argc, char** argv) {
  QTemporaryDir home;
  g_home = &home;
  qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
  qputenv("SDL_AUDIODRIVER", "dummy");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Beside the benchmark there are no clips or songs; the window's report of that must not
  // wait in a message box for a click that never comes.
  SetErrorReporter([](QWidget*, const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
  // The window reads its pictures from the program's own Data folder, named after this executable.
  QString data = ProgramDataFolder("Data");
  if (data.endsWith('/')) data.chop(1);
  const QStringList bundled = QDir(PINXEL_BUNDLED_DIR).entryList({"*.pinx"}, QDir::Files, QDir::Name);
  if (bundled.size() < 2) {
    std::fputs("the bundled pictures are not built\n", stderr);
    return 1;
  }
  for (int i = 0; i < 2; ++i) QFile::copy(QString(PINXEL_BUNDLED_DIR) + '/' + bundled[i], data + '/' + bundled[i]);
  g_picture = data + '/' + bundled[0];
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
