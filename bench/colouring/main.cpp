#include <benchmark/benchmark.h>

#ifdef PINXEL_BENCH_OPENCV
#include <opencv2/core.hpp>
#endif

int main(int argc, char** argv) {
#ifdef PINXEL_BENCH_OPENCV
  // Our code runs on one thread; so must the yardstick.
  cv::setNumThreads(1);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
