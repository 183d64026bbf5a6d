// The offer of the bundled pictures at start, before the library scan: the usual start (every
// bundled name offered before, so only the record is read) and a user's first start (every
// picture copied whole and synced).
#include "app/startup/BundledPictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace pinxel {

namespace {
const QString kBundle = QStringLiteral(PINXEL_BUNDLE);

void BM_OfferUsualStart(benchmark::State& state) {
  QTemporaryDir home;
  const QString data = home.filePath("Data"), record = home.filePath("offered-pictures.txt");
  QDir().mkpath(data);
  if (!OfferBundledPictures(kBundle, data, record).isEmpty()) state.SkipWithError("first offer failed");
  for (auto _ : state) benchmark::DoNotOptimize(OfferBundledPictures(kBundle, data, record));
}
BENCHMARK(BM_OfferUsualStart)->Unit(benchmark::kMicrosecond);

void BM_OfferFirstStart(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir home;
    const QString data = home.filePath("Data"), record = home.filePath("offered-pictures.txt");
    QDir().mkpath(data);
    state.ResumeTiming();
    benchmark::DoNotOptimize(OfferBundledPictures(kBundle, data, record));
  }
  state.counters["pictures"] = double(QDir(kBundle).entryList({QStringLiteral("*.pinx")}).size());
}
BENCHMARK(BM_OfferFirstStart)->Unit(benchmark::kMillisecond);
}  // namespace

}  // namespace pinxel

using namespace pinxel;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
