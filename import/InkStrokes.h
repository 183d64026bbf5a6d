#pragma once
#include <opencv2/core.hpp>

namespace pinxel {

// The dark thin strokes of a picture (a cartoon's outlines): pixels much darker than their
// surroundings, in pieces thinner than `thickest` and longer than `shortest` pixels, with
// their blended rim. Dark dots (eyes, buttons) and dark masses are not strokes. CV_8U mask.
cv::Mat ThinDarkStrokes(const cv::Mat& bgr, int thickest, int shortest);

// Paints every pixel of `strokes` in the colour of the nearest pixel outside them: the
// colours on either side meet on the stroke's centre line, where the page then draws it.
void PaintOverStrokes(cv::Mat& bgr, const cv::Mat& strokes);

// How much of the picture's sharp edges (`edge` above `sharp`) lie on `strokes`: near 1 for a
// cartoon drawn with black outlines, near 0 for a photo, whose dark thin things are few.
double EdgeShareOnStrokes(const cv::Mat& edge, double sharp, const cv::Mat& strokes);

// The middle of `strokes` (thinner than `thickest` pixels), a quarter of each one's width: where
// a cartoon's outline was, also between two areas of the same colour and where it ends open.
cv::Mat StrokeCentreLines(const cv::Mat& strokes, int thickest);

// The dark pixels of a picture that belong to no dark mass: strokes, their ends and meeting
// points, and dots narrower than `widest` (a fish's eye), as a cartoon drew them. A dark area
// wider than that is left out but for slivers at its corners. CV_8U mask.
cv::Mat DrawnInk(const cv::Mat& bgr, int widest);

}  // namespace pinxel
