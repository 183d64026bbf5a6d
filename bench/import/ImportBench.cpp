// Importing a 4000x3000 JPEG of a spoilt line drawing (a phone photo or a 300 dpi scan of
// an A4 page): decoding, cleaning and fitting into the 1600x1200 page, each alone and
// together, writing the picture file after it, and the whole import as the window runs it.
// The same for a 12-megapixel JPEG photo (4000x3000), which becomes a page of areas.
#include "import/MakePage.h"
#include "import/PictureImport.h"
#include "import/client/HelperImport.h"
#include "import/client/ImportHelper.h"
#include "tests/import/ColourScenes.h"
#include "tests/import/DegradedPage.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace pinxel {

namespace {
struct Fixture {
  QTemporaryDir folder;
  QString jpeg;
  QImage decoded;
  QImage page;
  QString photoJpeg;
  QImage photo;
  Fixture() {
    Spoiling spoiling;
    spoiling.blur = 1.2;
    spoiling.jpegQuality = 0;  // saved once, below, at the quality of a download
    jpeg = folder.filePath("kresba.jpg");
    SpoiltDrawing(QSize(4000, 3000), spoiling).save(jpeg, "JPG", 60);
    decoded = ReadPictureSource(jpeg);
    page = CleanLinePage(decoded).image;
    photoJpeg = folder.filePath("fotka.jpg");
    DrawScene(Scene::Photo, QSize(4000, 3000)).save(photoJpeg, "JPG", 90);
    photo = ReadPictureSource(photoJpeg);
  }
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

void BM_ImportDecode(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReadPictureSource(Data().jpeg));
}

void BM_ImportClean(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CleanLinePage(Data().decoded));
}

// The figure that counts: from the file to the cleaned 1600x1200 page.
void BM_ImportDecodeCleanFit(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CleanLinePage(ReadPictureSource(Data().jpeg)));
}

void BM_ImportWritePicture(benchmark::State& state) {
  QTemporaryDir data;
  for (auto _ : state) benchmark::DoNotOptimize(WritePictureIntoFolder(Data().page, data.path(), "kresba"));
}

// The figure a family waits for: from the JPEG to the picture file in the Data folder. The
// writing runs on several threads, so the CPU time counted is the whole process's.
void BM_ImportWholeFile(benchmark::State& state) {
  QTemporaryDir data;
  for (auto _ : state) {
    const QString written = ImportPictureFile(Data().jpeg, data.path());
    state.PauseTiming();
    QFile::remove(written);  // the next round writes the same name, not " (2)"
    state.ResumeTiming();
  }
}

void BM_PhotoDecode(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReadPictureSource(Data().photoJpeg));
}

void BM_PhotoPage(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MakeColouringPage(Data().photo));
}

// From the photo's JPEG to the picture file in the Data folder.
void BM_PhotoWholeFile(benchmark::State& state) {
  QTemporaryDir data;
  for (auto _ : state) {
    const QString written = ImportPictureFile(Data().photoJpeg, data.path());
    state.PauseTiming();
    QFile::remove(written);
    state.ResumeTiming();
  }
}

// The same as the window runs it since images are read in the import helper process: the
// helper started (in its sandbox where one works), the picture file handed back and checked,
// then written. Against BM_ImportWholeFile, this is what the separate process costs.
void WholeFileThroughHelper(benchmark::State& state, const QString& image) {
  QTemporaryDir data;
  for (auto _ : state) {
    const QString written =
        WritePictureFileIntoFolder(MakePictureFileInHelper(QFile::encodeName(image)), data.path(), "kresba");
    state.PauseTiming();
    QFile::remove(written);
    state.ResumeTiming();
  }
}

void BM_ImportWholeFileThroughHelper(benchmark::State& state) { WholeFileThroughHelper(state, Data().jpeg); }
void BM_PhotoWholeFileThroughHelper(benchmark::State& state) { WholeFileThroughHelper(state, Data().photoJpeg); }

BENCHMARK(BM_ImportDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportClean)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportDecodeCleanFit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportWritePicture)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_ImportWholeFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_PhotoDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhotoPage)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_PhotoWholeFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_ImportWholeFileThroughHelper)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhotoWholeFileThroughHelper)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

}  // namespace pinxel

using namespace pinxel;

int main(int argc, char** argv) {
  // Measured with the allocator the import helper runs with (HelperEnvironment), so the figures
  // in one process and through the helper compare; GLIBC_TUNABLES=glibc.malloc.hugetlb=0 measures
  // without.
  if (!qEnvironmentVariable("GLIBC_TUNABLES").contains(QLatin1String("glibc.malloc.hugetlb="))) {
    std::vector<std::string> variables = HelperEnvironment(environ);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    ::execve("/proc/self/exe", argv, envp.data());  // on failure, measured as it is
  }
  // Nothing is shown: no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("PINXEL_IMPORT_HELPER")) qputenv("PINXEL_IMPORT_HELPER", PINXEL_BUILT_HELPER);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Data();  // the fixture is made before any timing
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
