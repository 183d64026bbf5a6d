// The mask operations of the line-drawing cleaning, on the mask they get in a real cleaning:
// the spoilt 4000x3000 drawing's ink found at the page's scale (1552x1164). Dilate, Erode and
// SmoothEdges are OpenCV's morphology and box filter; FindInk and FillPinholes stay hand-written,
// each beside the OpenCV way of doing the same (thresholds, a masked growth and
// connectedComponentsWithStats), which gives the same pixels and is slower. OpenCV runs on all
// cores, so the processor time counted is the whole process's.
#include "import/InkMap.h"
#include "import/MaskOps.h"
#include "tests/import/DegradedPage.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace pinxel {

namespace {
constexpr int kRim = 2, kSpeck = 10, kPinhole = 100;

struct Masks {
  Plane darkness;  // at the page's scale
  InkLevels levels;
  Plane ink;     // as found
  Plane closed;  // after the gap closing, as the pinholes are filled
  Masks() {
    Spoiling spoiling;
    spoiling.blur = 1.2;
    const Plane full = RelativeDarkness(SpoiltDrawing(QSize(4000, 3000), spoiling));
    darkness = ResizeDarkness(full, QRect(0, 0, full.width, full.height), 1552, 1164);
    levels = FindInkLevels(darkness);
    ink = FindInk(darkness, levels, kRim, kSpeck);
    closed = Erode(Dilate(ink, 5), 5);
  }
};

const Masks& Data() {
  static const Masks masks;
  return masks;
}

cv::Mat Pixels(const Plane& plane) {
  return cv::Mat(plane.height, plane.width, CV_8U, const_cast<uint8_t*>(plane.data.data()));
}

Plane FromLabels(const cv::Mat& labels, const std::vector<uint8_t>& value) {
  Plane out(labels.cols, labels.rows);
  for (int y = 0; y < labels.rows; ++y) {
    const int* in = labels.ptr<int>(y);
    uint8_t* row = out.row(y);
    for (int x = 0; x < labels.cols; ++x) row[x] = value[size_t(in[x])];
  }
  return out;
}

Plane FindInkWithOpenCv(const Plane& darkness, InkLevels levels, int rim, int speck) {
  const cv::Mat weak = Pixels(darkness) >= levels.weak;
  cv::Mat ink = Pixels(darkness) >= levels.strong;
  const cv::Mat square = cv::getStructuringElement(cv::MORPH_RECT, {3, 3});
  for (int step = 0; step < rim; ++step) {
    cv::dilate(ink, ink, square);
    ink &= weak;
  }
  cv::Mat labels, stats, centroids;
  const int count = cv::connectedComponentsWithStats(ink, labels, stats, centroids, 8, CV_32S);
  std::vector<uint8_t> keep(size_t(count), 0);
  for (int i = 1; i < count; ++i)
    keep[size_t(i)] = std::max(stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT)) > speck;
  return FromLabels(labels, keep);
}

Plane FillPinholesWithOpenCv(const Plane& mask, int minPixels) {
  cv::Mat labels, stats, centroids;
  const int count = cv::connectedComponentsWithStats(Pixels(mask) == 0, labels, stats, centroids, 4, CV_32S);
  std::vector<uint8_t> ink(size_t(count), 1);
  for (int i = 1; i < count; ++i) ink[size_t(i)] = stats.at<int>(i, cv::CC_STAT_AREA) < minPixels;
  return FromLabels(labels, ink);  // label 0 is the ink itself
}

void BM_MaskFindInk(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FindInk(Data().darkness, Data().levels, kRim, kSpeck));
}
void BM_MaskFindInkOpenCv(benchmark::State& state) {
  if (FindInkWithOpenCv(Data().darkness, Data().levels, kRim, kSpeck).data != Data().ink.data)
    state.SkipWithError("not the same ink");
  for (auto _ : state) benchmark::DoNotOptimize(FindInkWithOpenCv(Data().darkness, Data().levels, kRim, kSpeck));
}

void BM_MaskFillPinholes(benchmark::State& state) {
  for (auto _ : state) {
    Plane mask = Data().closed;
    FillPinholes(mask, kPinhole);
    benchmark::DoNotOptimize(mask);
  }
}
void BM_MaskFillPinholesOpenCv(benchmark::State& state) {
  Plane filled = Data().closed;
  FillPinholes(filled, kPinhole);
  if (FillPinholesWithOpenCv(Data().closed, kPinhole).data != filled.data) state.SkipWithError("not the same mask");
  for (auto _ : state) benchmark::DoNotOptimize(FillPinholesWithOpenCv(Data().closed, kPinhole));
}

// The radii of a 1600x1200 page: thin lines 3, the gap closing 5, a blown-up small drawing 7.5;
// a tiny picture (a 32-pixel icon) blown up to the page closes gaps of 3 of its pixels, 145.
void BM_MaskDilate(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Dilate(Data().ink, state.range(0) / 10.0));
}
void BM_MaskErode(benchmark::State& state) {
  const Plane grown = Dilate(Data().ink, state.range(0) / 10.0);
  for (auto _ : state) benchmark::DoNotOptimize(Erode(grown, state.range(0) / 10.0));
}

void BM_MaskSmoothEdges(benchmark::State& state) {
  for (auto _ : state) {
    Plane mask = Data().closed;
    SmoothEdges(mask, 2);
    benchmark::DoNotOptimize(mask);
  }
}

BENCHMARK(BM_MaskFindInk)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_MaskFindInkOpenCv)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_MaskFillPinholes)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_MaskFillPinholesOpenCv)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
// The radii (tenths of a pixel) the line cleaning uses.
void CleaningRadii(benchmark::internal::Benchmark* bench) {
  bench->Arg(30)->Arg(50)->Arg(75)->Arg(1450)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}
BENCHMARK(BM_MaskDilate)->Apply(CleaningRadii);
BENCHMARK(BM_MaskErode)->Apply(CleaningRadii);
BENCHMARK(BM_MaskSmoothEdges)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}  // namespace

}  // namespace pinxel
