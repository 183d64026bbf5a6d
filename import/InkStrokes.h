#pragma once
#include <opencv2/core.hpp>

#include <vector>

namespace pinxel {

// The dark thin strokes of a picture (a cartoon's outlines): pixels much darker than their
// surroundings, in pieces thinner than `thickest` pixels. Dark dots (eyes, buttons) and dark
// masses are not strokes. Found once; the strokes of any least length are then taken from it.
class DarkStrokes {
public:
  DarkStrokes(const cv::Mat& bgr, int thickest);
  // The pieces at least `shortest` pixels long, with their blended rim. CV_8U mask.
  cv::Mat LongerThan(int shortest) const;

private:
  cv::Mat m_pieces;           // CV_32S, 0 off the ink
  std::vector<int> m_extent;  // each piece's longer side
};

// Paints every pixel of `strokes` in the colour of the nearest pixel outside them: the
// colours on either side meet on the stroke's centre line, where the page then draws it.
void PaintOverStrokes(cv::Mat& bgr, const cv::Mat& strokes);

// How much of the picture's sharp edges (`edge` above `sharp`) lie on `strokes`: near 1 for a
// cartoon drawn with black outlines, near 0 for a photo, whose dark thin things are few.
double EdgeShareOnStrokes(const cv::Mat& edge, double sharp, const cv::Mat& strokes);

// The middle of `strokes` (thinner than `thickest` pixels), a quarter of each one's width: where
// a cartoon's outline was, also between two areas of the same colour and where it ends open.
cv::Mat StrokeCentreLines(const cv::Mat& strokes, int thickest);

// The dark areas of a picture wider than `widest` (a sheep's black legs, a ladybird's spots, a
// brown door), their rims smooth. CV_8U mask.
cv::Mat DarkMasses(const cv::Mat& bgr, int widest);

// Of those, the ones drawn in black ink (a sheep's legs, not a brown door). CV_8U mask.
cv::Mat BlackMasses(const cv::Mat& bgr, int widest);

// The dark pixels of a picture that belong to none of its dark `masses` (DarkMasses, of this
// size): strokes, their ends and meeting points, and dots (a fish's eye), as a cartoon drew
// them, but for slivers at a mass's corners. CV_8U mask.
cv::Mat DrawnInk(const cv::Mat& bgr, const cv::Mat& masses);

}  // namespace pinxel
