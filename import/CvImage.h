#pragma once
#include <QImage>
#include <opencv2/core.hpp>

namespace pinxel {

// An image as OpenCV's 8-bit BGR at `size`: transparency on white paper, shrunk by area
// averaging or enlarged smoothly (bilinear), so a tiny image shows no stair-steps.
cv::Mat ResizedBgr(const QImage& image, cv::Size size);

// `size` fitted into `box` keeping its proportions (each side at least 1).
cv::Size FitSize(cv::Size size, cv::Size box);

}  // namespace pinxel
