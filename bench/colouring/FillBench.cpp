// The flood fill against OpenCV's cv::floodFill (8-bit, 3 channels, 4-connected) on the
// same pictures, each run starting from the unchanged picture.
#include "BenchPictures.h"

#include "colouring/FloodFill.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <map>

#ifdef PINXEL_BENCH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace pinxel {

namespace {

enum Picture { Drawing1080, Drawing2160, Maze1080, WhitePage1080, WhitePage2160, Islands1080, Islands2160 };

const QRgb kFillColour = qRgb(40, 170, 90);

struct Scene {
  QImage image;
  QPoint start;
  std::size_t paintedBytes = 0;  // of the pixels the fill paints
};

std::size_t PaintedBytes(const QImage& before, QPoint start) {
  QImage after = before.copy();
  FloodFillBorder(after, start, kFillColour);
  std::size_t count = 0;
  for (int y = 0; y < before.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
    for (int x = 0; x < before.width(); ++x) count += a[x] != b[x];
  }
  return count * 4;
}

const Scene& SceneFor(int picture) {
  static std::map<int, Scene> scenes;
  auto found = scenes.find(picture);
  if (found != scenes.end()) return found->second;
  Scene scene;
  switch (picture) {
    case Drawing1080: scene.image = ScaledLineDrawing(1920, 1080, scene.start); break;
    case Drawing2160: scene.image = ScaledLineDrawing(3840, 2160, scene.start); break;
    case Maze1080: scene.image = Maze(1920, 1080, scene.start); break;
    case WhitePage1080: scene.image = NearlyWhitePage(1920, 1080, scene.start); break;
    case WhitePage2160: scene.image = NearlyWhitePage(3840, 2160, scene.start); break;
    case Islands1080: scene.image = ManyIslands(1920, 1080, scene.start); break;
    default: scene.image = ManyIslands(3840, 2160, scene.start); break;
  }
  scene.paintedBytes = PaintedBytes(scene.image, scene.start);
  return scenes.emplace(picture, scene).first->second;
}

void Label(benchmark::State& state, int picture) {
  static const char* names[] = {"drawing 1920x1080",    "drawing 3840x2160", "maze 1920x1080",   "white page 1920x1080",
                                "white page 3840x2160", "islands 1920x1080", "islands 3840x2160"};
  state.SetLabel(names[picture]);
}

void BM_FloodFillBorder(benchmark::State& state) {
  const Scene& scene = SceneFor(int(state.range(0)));
  QImage work = scene.image.copy();
  qint64 painted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(work.bits(), scene.image.constBits(), scene.image.sizeInBytes());
    state.ResumeTiming();
    const auto changed = FloodFillBorder(work, scene.start, kFillColour);
    benchmark::DoNotOptimize(changed);
    painted = changed ? changed->width() * qint64(changed->height()) : 0;
  }
  state.counters["bbox_px"] = double(painted);
  Label(state, int(state.range(0)));
}

// The floor for a fill: one read and one write of the pixels it paints, as one copy of
// that many bytes within the picture (set up the same way as the fill), and as a write
// alone.
void BM_FillFloorCopy(benchmark::State& state) {
  const Scene& scene = SceneFor(int(state.range(0)));
  QImage work = scene.image.copy();
  const std::size_t half = scene.image.sizeInBytes() / 2;
  const std::size_t bytes = std::min(scene.paintedBytes, half);
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(work.bits(), scene.image.constBits(), scene.image.sizeInBytes());
    state.ResumeTiming();
    // The painted area can be most of the picture: copy in place, half onto the other half
    // as often as needed, so every byte is read once and written once.
    for (std::size_t done = 0; done < scene.paintedBytes; done += bytes)
      std::memmove(work.bits() + half, work.constBits(), std::min(bytes, scene.paintedBytes - done));
    benchmark::ClobberMemory();
  }
  state.counters["painted_px"] = double(scene.paintedBytes / 4);
  Label(state, int(state.range(0)));
}

void BM_FillFloorSet(benchmark::State& state) {
  const Scene& scene = SceneFor(int(state.range(0)));
  QImage work = scene.image.copy();
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(work.bits(), scene.image.constBits(), scene.image.sizeInBytes());
    state.ResumeTiming();
    std::memset(work.bits(), 0x5a, scene.paintedBytes);
    benchmark::ClobberMemory();
  }
  Label(state, int(state.range(0)));
}

#ifdef PINXEL_BENCH_OPENCV
cv::Mat ToBgr(const QImage& image) {
  const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
  cv::Mat mat(bgr.height(), bgr.width(), CV_8UC3);
  for (int y = 0; y < bgr.height(); ++y) std::memcpy(mat.ptr(y), bgr.constScanLine(y), std::size_t(bgr.width()) * 3);
  return mat;
}

// Plain fill of the start pixel's exact colour (stops at grey edge pixels, so it does a
// little less than ours on the drawings).
void BM_CvFloodFillPlain(benchmark::State& state) {
  const Scene& scene = SceneFor(int(state.range(0)));
  const cv::Mat original = ToBgr(scene.image);
  cv::Mat work = original.clone();
  for (auto _ : state) {
    state.PauseTiming();
    original.copyTo(work);
    state.ResumeTiming();
    cv::Rect changed;
    cv::floodFill(work, cv::Point(scene.start.x(), scene.start.y()), cv::Scalar(90, 170, 40), &changed,
                  cv::Scalar::all(0), cv::Scalar::all(0), 4);
    benchmark::DoNotOptimize(changed);
  }
  Label(state, int(state.range(0)));
}

// The same border semantics as ours: a mask marks the (0,0,0) pixels, and every other
// colour is within range.
void BM_CvFloodFillMasked(benchmark::State& state) {
  const Scene& scene = SceneFor(int(state.range(0)));
  const cv::Mat original = ToBgr(scene.image);
  cv::Mat border(original.rows + 2, original.cols + 2, CV_8UC1, cv::Scalar(1));
  cv::Mat black;
  cv::inRange(original, cv::Scalar::all(0), cv::Scalar::all(0), black);
  black.convertTo(black, CV_8U, 1.0 / 255);
  black.copyTo(border(cv::Rect(1, 1, original.cols, original.rows)));
  cv::Mat work = original.clone(), mask = border.clone();
  for (auto _ : state) {
    state.PauseTiming();
    original.copyTo(work);
    border.copyTo(mask);
    state.ResumeTiming();
    cv::Rect changed;
    cv::floodFill(work, mask, cv::Point(scene.start.x(), scene.start.y()), cv::Scalar(90, 170, 40), &changed,
                  cv::Scalar::all(255), cv::Scalar::all(255), 4 | cv::FLOODFILL_FIXED_RANGE);
    benchmark::DoNotOptimize(changed);
  }
  Label(state, int(state.range(0)));
}
#endif

#define FILL_PICTURES DenseRange(Drawing1080, Islands2160)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_FloodFillBorder)->FILL_PICTURES;
BENCHMARK(BM_FillFloorCopy)->FILL_PICTURES;
BENCHMARK(BM_FillFloorSet)->FILL_PICTURES;
#ifdef PINXEL_BENCH_OPENCV
BENCHMARK(BM_CvFloodFillPlain)->FILL_PICTURES;
BENCHMARK(BM_CvFloodFillMasked)->FILL_PICTURES;
#endif

}  // namespace

}  // namespace pinxel
