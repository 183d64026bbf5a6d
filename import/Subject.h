#pragma once
#include <opencv2/core.hpp>

#include <vector>

namespace pinxel {

// What a photo is of: the part that stands out from its surroundings in colour and brightness,
// is sharp where the rest is blurred, lies towards the middle, or holds a face the detector
// found. A first guess from those cues (OpenCV's spectral-residual saliency among them) seeds
// GrabCut, which follows the subject's own colours to its rim. CV_8U mask of `bgr`'s size, 255
// on the subject: one piece without holes. Empty when the photo has no clear subject (a
// landscape, a shelf of things): too small, too large, spread along the frame, or hardly apart
// from what lies around it.
cv::Mat FindSubject(const cv::Mat& bgr, const std::vector<cv::Rect>& faces);

}  // namespace pinxel
