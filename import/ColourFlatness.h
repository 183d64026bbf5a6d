#pragma once
#include <opencv2/core.hpp>

namespace pinxel {

// The share of an 8-bit BGR image's pixels that have one of its `count` commonest colours
// (each channel taken to 32 levels, so JPEG's noise stays in its colour). A cartoon, a logo or a
// coloured page is nearly all a few flat colours (above 0.8); a photo's shading and texture
// spread it over many (below 0.45).
double CommonestColoursShare(const cv::Mat& bgr, int count);

}  // namespace pinxel
