#pragma once
#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace pinxel {

// The frontal faces of a photo at least `smallest` pixels wide, found by OpenCV's face
// detector with a trained cascade (Debian's opencv-data ships it). No cascade file, or one it
// cannot read: no faces, and the page is made as for any photo.
std::vector<cv::Rect> FindFaces(const cv::Mat& bgr, const std::string& cascadeFile, int smallest);

// Where the system's face cascade lies (set when building).
std::string FaceCascadeFile();

// The middle of a found face: the skin between hairline, cheeks and chin. CV_8U mask of `size`.
cv::Mat FaceMiddle(cv::Size size, const cv::Rect& face);

// A face is one area of skin: the regions' shading splits (a shadowed cheek, hair reaching
// across an eye) are joined to the skin where the face's middle has the skin's colour (within
// `near`, delta E) in the 8-bit `lab` the regions were found on. `labels` CV_32S.
void JoinFaceSkin(cv::Mat& labels, const cv::Mat& lab, const cv::Rect& face, double near);

// The dark marks that make a face (eyes, brows, the nose's side, the mouth): what is much darker
// than its surroundings in the face's middle, in pieces big enough to see. The regions draw the
// face's outline and hair. CV_8U mask of `bgr`'s size.
cv::Mat FaceMarks(const cv::Mat& bgr, const cv::Rect& face);

}  // namespace pinxel
