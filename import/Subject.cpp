#include "import/Subject.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <opencv2/saliency.hpp>

namespace pinxel {

namespace {
constexpr int kLook = 240;              // the longest side of the copy the subject is looked for on
constexpr double kBorderStrip = 0.04;   // the frame's strip taken for background, of the longer side
constexpr double kFewest = 0.05;        // a subject covers at least this share of the photo...
constexpr double kMost = 0.7;           // ...and at most this
constexpr double kMostOnFrame = 0.3;    // of the frame's length it touches at most this share
constexpr double kLeastStandOut = 1.6;  // its cues at least this many times stronger than around it

cv::Mat Normalised(const cv::Mat& map) {
  cv::Mat out;
  cv::normalize(map, out, 0, 1, cv::NORM_MINMAX, CV_32F);
  return out;
}

// How far each pixel's colour lies from the colours of the frame (the background's likely
// colours), in delta E of the blurred picture.
cv::Mat ColourStandOut(const cv::Mat& lab, int strip) {
  cv::Mat frame(lab.size(), CV_8U, cv::Scalar(255));
  frame(cv::Rect(strip, strip, lab.cols - 2 * strip, lab.rows - 2 * strip)).setTo(0);
  // The frame's colours as a few means: the top, the bottom, the sides.
  std::vector<cv::Vec3f> grounds;
  for (const cv::Rect part : {cv::Rect(0, 0, lab.cols, strip), cv::Rect(0, lab.rows - strip, lab.cols, strip),
                              cv::Rect(0, 0, strip, lab.rows), cv::Rect(lab.cols - strip, 0, strip, lab.rows)}) {
    const cv::Scalar mean = cv::mean(lab(part));
    grounds.emplace_back(float(mean[0]), float(mean[1]), float(mean[2]));
  }
  cv::Mat out(lab.size(), CV_32F);
  for (int y = 0; y < lab.rows; ++y) {
    const auto* p = lab.ptr<cv::Vec3b>(y);
    float* o = out.ptr<float>(y);
    for (int x = 0; x < lab.cols; ++x) {
      float nearest = 1e9f;
      for (const cv::Vec3f& g : grounds) {
        const float dl = (p[x][0] - g[0]) * (100.0f / 255), da = p[x][1] - g[1], db = p[x][2] - g[2];
        nearest = std::min(nearest, dl * dl + da * da + db * db);
      }
      o[x] = std::sqrt(nearest);
    }
  }
  return out;
}

// Where the picture is sharp: the energy of its fine detail, spread a little.
cv::Mat Sharpness(const cv::Mat& grey) {
  cv::Mat laplace, energy;
  cv::Laplacian(grey, laplace, CV_32F, 3);
  energy = cv::abs(laplace);
  cv::GaussianBlur(energy, energy, {0, 0}, std::max(2.0, grey.cols / 40.0));
  return energy;
}

cv::Mat CentrePrior(cv::Size size) {
  cv::Mat prior(size, CV_32F);
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) {
      const double dx = (x + 0.5) / size.width - 0.5, dy = (y + 0.5) / size.height - 0.5;
      prior.at<float>(y, x) = float(0.4 + 0.6 * std::exp(-(dx * dx + dy * dy) / (2 * 0.25 * 0.25)));
    }
  return prior;
}

// The largest piece of `mask`, its holes filled.
cv::Mat LargestSolidPiece(const cv::Mat& mask) {
  cv::Mat pieces, stats, centroids;
  const int count = cv::connectedComponentsWithStats(mask, pieces, stats, centroids, 8, CV_32S);
  if (count <= 1) return cv::Mat(mask.size(), CV_8U, cv::Scalar(0));
  int best = 1;
  for (int i = 2; i < count; ++i)
    if (stats.at<int>(i, cv::CC_STAT_AREA) > stats.at<int>(best, cv::CC_STAT_AREA)) best = i;
  cv::Mat piece = pieces == best;
  // Holes: what of the rest no path from the frame reaches.
  cv::Mat outside;
  cv::copyMakeBorder(piece, outside, 1, 1, 1, 1, cv::BORDER_CONSTANT, cv::Scalar(0));
  cv::floodFill(outside, cv::Point(0, 0), cv::Scalar(128));
  return outside(cv::Rect(1, 1, mask.cols, mask.rows)) != 128;
}
}  // namespace

cv::Mat FindSubject(const cv::Mat& bgr, const std::vector<cv::Rect>& faces) {
  if (bgr.empty() || std::min(bgr.cols, bgr.rows) < 16) return {};
  const double scale = std::min(1.0, double(kLook) / std::max(bgr.cols, bgr.rows));
  const cv::Size look(std::max(16, int(std::lround(bgr.cols * scale))),
                      std::max(16, int(std::lround(bgr.rows * scale))));
  cv::Mat small, blurred, lab, grey;
  cv::resize(bgr, small, look, 0, 0, cv::INTER_AREA);
  cv::GaussianBlur(small, blurred, {0, 0}, 2);
  cv::cvtColor(blurred, lab, cv::COLOR_BGR2Lab);
  cv::cvtColor(small, grey, cv::COLOR_BGR2GRAY);
  const int strip = std::max(2, int(std::lround(kBorderStrip * std::max(look.width, look.height))));

  cv::Mat saliency;
  const cv::Ptr<cv::saliency::StaticSaliencySpectralResidual> spectral =
      cv::saliency::StaticSaliencySpectralResidual::create();
  if (!spectral->computeSaliency(small, saliency)) saliency = cv::Mat(look, CV_32F, cv::Scalar(0));
  cv::GaussianBlur(saliency, saliency, {0, 0}, std::max(2.0, look.width / 30.0));
  cv::Mat score =
      0.45 * Normalised(ColourStandOut(lab, strip)) + 0.3 * Normalised(saliency) + 0.25 * Normalised(Sharpness(grey));
  score = score.mul(CentrePrior(look));
  // A face found says where a person (or a pet facing the camera) is: the face and what lies below it.
  cv::Mat faceGuess(look, CV_8U, cv::Scalar(0));
  // The detector's square reaches from the brows to the chin: the head, hair and ears with it,
  // is wider and reaches higher.
  for (const cv::Rect& face : faces) {
    const cv::Rect head(int((face.x - 0.15 * face.width) * scale), int((face.y - 0.45 * face.height) * scale),
                        int(1.3 * face.width * scale), int(1.45 * face.height * scale));
    cv::ellipse(faceGuess, (head.tl() + head.br()) / 2, head.size() / 2, 0, 0, 360, cv::Scalar(255), cv::FILLED);
  }

  // The first guess: the cues above their Otsu level.
  cv::Mat score8, guess;
  Normalised(score).convertTo(score8, CV_8U, 255);
  cv::threshold(score8, guess, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
  guess |= faceGuess;
  if (cv::countNonZero(guess) == 0) return {};
  cv::Mat seeds(look, CV_8U, cv::Scalar(cv::GC_PR_BGD));
  seeds.setTo(cv::GC_PR_FGD, guess);
  // The frame is background, but where the guess reaches the bottom (a pet's body, a person's
  // shoulders run off the picture).
  cv::Mat frame(look, CV_8U, cv::Scalar(255));
  frame(cv::Rect(strip, strip, look.width - 2 * strip, look.height - 2 * strip)).setTo(0);
  cv::Mat bottom(look, CV_8U, cv::Scalar(0));
  bottom(cv::Rect(0, look.height - strip, look.width, strip)).setTo(255);
  seeds.setTo(cv::GC_BGD, frame & ~(bottom & guess));
  // The strongest cues are the subject for certain.
  cv::Mat core;
  cv::erode(guess, core, cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * strip + 1, 2 * strip + 1}));
  seeds.setTo(cv::GC_FGD, core & (score8 > 200));
  seeds.setTo(cv::GC_FGD, faceGuess);
  cv::Mat backgroundModel, foregroundModel;
  try {
    cv::grabCut(small, seeds, cv::Rect(), backgroundModel, foregroundModel, 4, cv::GC_INIT_WITH_MASK);
  } catch (const cv::Exception&) {
    return {};  // one colour only (GrabCut's models need two): no subject to tell apart
  }
  cv::Mat subject = (seeds == cv::GC_FGD) | (seeds == cv::GC_PR_FGD);
  const int round = 2 * std::max(1, strip / 2) + 1;
  cv::morphologyEx(subject, subject, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_ELLIPSE, {round, round}));
  // A face and the body below it, parted by a dark collar, are one subject: the pieces near each
  // other close up.
  if (!faces.empty()) {
    subject |= faceGuess;
    const int reach = 4 * strip + 1;
    cv::morphologyEx(subject, subject, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_ELLIPSE, {reach, reach}));
  }
  subject = LargestSolidPiece(subject);

  // A clear subject: neither a speck nor the whole photo, not spread along the frame, and standing out.
  const double share = cv::countNonZero(subject) / double(subject.total());
  if (share < kFewest || share > kMost) return {};
  const cv::Mat onFrame = subject & frame;
  const double frameShare = cv::countNonZero(onFrame & ~bottom) / double(cv::countNonZero(frame & ~bottom));
  if (frameShare > kMostOnFrame) return {};
  const double inside = cv::mean(score, subject)[0], outside = cv::mean(score, subject == 0)[0];
  if (faces.empty() && inside < kLeastStandOut * outside) return {};

  cv::Mat large;
  cv::resize(subject, large, bgr.size(), 0, 0, cv::INTER_LINEAR);
  cv::GaussianBlur(large, large, {0, 0}, std::max(1.0, 1.5 / scale));
  return large >= 128;
}

}  // namespace pinxel
