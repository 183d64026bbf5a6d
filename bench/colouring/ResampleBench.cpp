// The bilinear resampler against OpenCV's cv::resize (INTER_LINEAR, 4 channels, 8 bits,
// one thread), and the keyboard fill's white-pixel search.
#include "BenchPictures.h"

#include "colouring/Resample.h"
#include "colouring/WhitePixel.h"

#include <benchmark/benchmark.h>
#include <cstring>

#ifdef PINXEL_BENCH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace pinxel {

namespace {

const QImage& Source() {
  static const QImage source = LineDrawing(1600, 1200);
  return source;
}

void SizeLabel(benchmark::State& state) {
  state.SetLabel("1600x1200 -> " + std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)));
}

// Into a target that already exists, like cv::resize into an allocated cv::Mat. This is
// what `pinx scale --repeat` times after its first run, and bench_cv_scale for OpenCV.
void BM_ResampleBilinearInto(benchmark::State& state) {
  QImage target(int(state.range(0)), int(state.range(1)), QImage::Format_RGB32);
  for (auto _ : state) {
    ResampleBilinearInto(Source(), target);
    benchmark::ClobberMemory();
  }
  SizeLabel(state);
}

// A fresh result image each time, as the program rescales (after the first runs the
// allocator hands back the same memory, so this differs little from the case above).
void BM_ResampleBilinear(benchmark::State& state) {
  for (auto _ : state) {
    QImage result = ResampleBilinear(Source(), int(state.range(0)), int(state.range(1)));
    benchmark::DoNotOptimize(result.constBits());
  }
  SizeLabel(state);
}

#ifdef PINXEL_BENCH_OPENCV
void BM_CvResizeLinear(benchmark::State& state) {
  cv::Mat source(Source().height(), Source().width(), CV_8UC4);
  for (int y = 0; y < source.rows; ++y)
    std::memcpy(source.ptr(y), Source().constScanLine(y), std::size_t(source.cols) * 4);
  cv::Mat target(int(state.range(1)), int(state.range(0)), CV_8UC4);
  for (auto _ : state) {
    cv::resize(source, target, target.size(), 0, 0, cv::INTER_LINEAR);
    benchmark::ClobberMemory();
  }
  SizeLabel(state);
}
#endif

#define RESAMPLE_SIZES Args({1920, 1080})->Args({3840, 2160})->Args({748, 554})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ResampleBilinearInto)->RESAMPLE_SIZES;
BENCHMARK(BM_ResampleBilinear)->RESAMPLE_SIZES;
#ifdef PINXEL_BENCH_OPENCV
BENCHMARK(BM_CvResizeLinear)->RESAMPLE_SIZES;
#endif

// White only in the top row: the search has to look at every row below it.
void BM_FindLastWhitePixel(benchmark::State& state) {
  QImage image(3840, 2160, QImage::Format_RGB32);
  image.fill(qRgb(253, 249, 249));
  image.setPixel(3000, 0, qRgb(255, 255, 255));
  for (auto _ : state) benchmark::DoNotOptimize(FindLastWhitePixel(image));
  state.SetLabel("3840x2160, white only in the top row");
}
BENCHMARK(BM_FindLastWhitePixel)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace pinxel
