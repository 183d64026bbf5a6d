#include "import/FaceMarks.h"

#include <algorithm>
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

namespace pinxel {

namespace {
// Shares of the face's width.
constexpr double kFeatureWidth = 0.12;  // an eye, a nostril, the mouth's line: narrower than this
// How much darker (lightness 0..255) than what lies around it a mark is.
constexpr int kMarkDarkness = 26;
// A mark covers at least this share of the face: an eye does, a freckle or a pore does not.
constexpr int kSmallestMarkShare = 400;

// OpenCV's log silenced while it lives, its level before restored however the scope ends.
class SilentOpenCv {
public:
  SilentOpenCv() : m_level(cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT)) {}
  ~SilentOpenCv() { cv::utils::logging::setLogLevel(m_level); }
  SilentOpenCv(const SilentOpenCv&) = delete;
  SilentOpenCv& operator=(const SilentOpenCv&) = delete;

private:
  cv::utils::logging::LogLevel m_level;
};
}  // namespace

std::vector<cv::Rect> FindFaces(const cv::Mat& bgr, const std::string& cascadeFile, int smallest) {
  std::vector<cv::Rect> faces;
  if (bgr.empty() || std::min(bgr.cols, bgr.rows) < smallest) return faces;
  // The helper's standard error carries its answer: OpenCV's own complaint about a missing or
  // damaged file must not be written there.
  const SilentOpenCv silent;
  try {
    cv::CascadeClassifier detector;
    if (detector.load(cascadeFile)) {
      cv::Mat grey;
      cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
      cv::equalizeHist(grey, grey);
      // Eight neighbouring hits for one face: a photo's chance pattern (a flag's stripes, a
      // drawing's circles) is hit once or twice.
      detector.detectMultiScale(grey, faces, 1.1, 8, 0, {smallest, smallest});
    }
  } catch (const cv::Exception&) {
    faces.clear();  // a damaged cascade file: the page is made without faces
  }
  return faces;
}

std::string FaceCascadeFile() { return PINXEL_FACE_CASCADE; }

cv::Mat FaceMiddle(cv::Size size, const cv::Rect& face) {
  cv::Mat middle(size, CV_8U, cv::Scalar(0));
  // The detector's square reaches from the brows to the chin: the skin lies in an upright
  // ellipse a little below its centre.
  cv::ellipse(middle, cv::Point(face.x + face.width / 2, face.y + face.height / 2 + face.height / 20),
              cv::Size(face.width * 2 / 5, face.height * 9 / 20), 0, 0, 360, cv::Scalar(255), cv::FILLED);
  return middle;
}

void JoinFaceSkin(cv::Mat& labels, const cv::Mat& lab, const cv::Rect& face, double near) {
  const cv::Mat middle = FaceMiddle(labels.size(), face);
  if (cv::countNonZero(middle) == 0) return;
  // The skin is the region that covers most of the face's middle.
  std::vector<int> within;
  for (int y = 0; y < labels.rows; ++y) {
    const int* row = labels.ptr<int>(y);
    const auto* in = middle.ptr<uint8_t>(y);
    for (int x = 0; x < labels.cols; ++x) {
      if (!in[x]) continue;
      if (size_t(row[x]) >= within.size()) within.resize(size_t(row[x]) + 1, 0);
      ++within[size_t(row[x])];
    }
  }
  const int skin = int(std::max_element(within.begin(), within.end()) - within.begin());
  const cv::Scalar colour = cv::mean(lab, (labels == skin) & middle);
  constexpr double kLightness = 100.0 / 255;  // L is stored as 0..255
  for (int y = 0; y < labels.rows; ++y) {
    int* row = labels.ptr<int>(y);
    const auto* in = middle.ptr<uint8_t>(y);
    const auto* pixel = lab.ptr<cv::Vec3b>(y);
    for (int x = 0; x < labels.cols; ++x) {
      if (!in[x] || row[x] == skin) continue;
      const double dl = (pixel[x][0] - colour[0]) * kLightness, da = pixel[x][1] - colour[1],
                   db = pixel[x][2] - colour[2];
      if (dl * dl + da * da + db * db < near * near) row[x] = skin;
    }
  }
}

cv::Mat FaceMarks(const cv::Mat& bgr, const cv::Rect& face) {
  cv::Mat marks(bgr.size(), CV_8U, cv::Scalar(0));
  const cv::Rect box = face & cv::Rect(0, 0, bgr.cols, bgr.rows);
  if (box.width < 8 || box.height < 8) return marks;
  // Skin's pores and the photo's noise go, the eyes' and the mouth's edges stay.
  cv::Mat smooth, lab, light, darker;
  cv::bilateralFilter(bgr(box), smooth, 5, 30, 3);
  cv::cvtColor(smooth, lab, cv::COLOR_BGR2Lab);
  cv::extractChannel(lab, light, 0);
  // A black-hat finds what is darker than its surroundings and narrower than a feature: the
  // shading of a cheek or the nose's shadow side is wider and left to the areas.
  const int side = std::max(3, int(box.width * kFeatureWidth)) | 1;
  cv::morphologyEx(light, darker, cv::MORPH_BLACKHAT, cv::getStructuringElement(cv::MORPH_ELLIPSE, {side, side}));
  cv::Mat ink = (darker > kMarkDarkness) & FaceMiddle(bgr.size(), box)(box);
  cv::Mat pieces, stats, centroids;
  const int count = cv::connectedComponentsWithStats(ink, pieces, stats, centroids, 8, CV_32S);
  std::vector<uint8_t> kept(size_t(count), 0);
  const int smallest = std::max(4, box.area() / kSmallestMarkShare);
  for (int i = 1; i < count; ++i) kept[size_t(i)] = stats.at<int>(i, cv::CC_STAT_AREA) >= smallest ? 255 : 0;
  cv::Mat out = marks(box);
  for (int y = 0; y < out.rows; ++y) {
    const int* piece = pieces.ptr<int>(y);
    auto* row = out.ptr<uint8_t>(y);
    for (int x = 0; x < out.cols; ++x) row[x] = kept[size_t(piece[x])];
  }
  return marks;
}

}  // namespace pinxel
