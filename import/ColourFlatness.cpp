/*
 * Measures how much of a BGR image its few commonest colours cover, as a share from 0 to 1.
 */
#include "import/ColourFlatness.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace pinxel {

double CommonestColoursShare(const cv::Mat& bgr, int count) {
  CV_Assert(bgr.type() == CV_8UC3);
  if (bgr.empty() || count <= 0) return 0;
  std::vector<int> pixels(1 << 15, 0);
  for (int y = 0; y < bgr.rows; ++y) {
    const auto* row = bgr.ptr<cv::Vec3b>(y);
    // Each channel keeps its top 5 bits, packed into a 15-bit index, so there are 32768 bins.
    for (int x = 0; x < bgr.cols; ++x)
      ++pixels[size_t((row[x][0] >> 3) << 10 | (row[x][1] >> 3) << 5 | row[x][2] >> 3)];
  }
  const auto commonest = pixels.begin() + std::min<ptrdiff_t>(count, ptrdiff_t(pixels.size()));
  std::partial_sort(pixels.begin(), commonest, pixels.end(), std::greater<>());
  long long inCommonest = 0;
  for (auto it = pixels.begin(); it != commonest; ++it) inCommonest += *it;
  // With count 2, an image that is half red, a quarter blue and a quarter green gives 0.75.
  return double(inCommonest) / double(bgr.total());
}

}  // namespace pinxel
