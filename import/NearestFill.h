#pragma once
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <vector>

namespace pinxel {

// Every pixel of `values` (a Mat of T) that is non-zero in `filled` (CV_8U) takes the value of
// the nearest pixel that is not, however deep inside `filled` it lies. Nothing changes when
// `filled` covers the whole image or none of it.
template <class T>
void FillFromNearest(cv::Mat& values, const cv::Mat& filled) {
  const int count = cv::countNonZero(filled);
  if (count == 0 || count == int(filled.total())) return;
  // Every pixel outside `filled` is a seed (a zero of the transform's input) with a label of its
  // own; each pixel learns the label of the seed nearest to it.
  cv::Mat distance, nearest;
  cv::distanceTransform(filled, distance, nearest, cv::DIST_L2, cv::DIST_MASK_5, cv::DIST_LABEL_PIXEL);
  double most = 0;
  cv::minMaxLoc(nearest, nullptr, &most);
  std::vector<T> valueOf(size_t(most) + 1);
  for (int y = 0; y < values.rows; ++y) {
    const auto* mask = filled.ptr<uint8_t>(y);
    const int* near = nearest.ptr<int>(y);
    const T* value = values.ptr<T>(y);
    for (int x = 0; x < values.cols; ++x)
      if (!mask[x]) valueOf[size_t(near[x])] = value[x];
  }
  for (int y = 0; y < values.rows; ++y) {
    const auto* mask = filled.ptr<uint8_t>(y);
    const int* near = nearest.ptr<int>(y);
    T* value = values.ptr<T>(y);
    for (int x = 0; x < values.cols; ++x)
      if (mask[x]) value[x] = valueOf[size_t(near[x])];
  }
}

}  // namespace pinxel
