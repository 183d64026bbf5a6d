// Region maps: which small regions are joined to their neighbours and which stay.
#include "import/Regions.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace pinxel {

TEST(Regions, ASmallPartWithAStrongEdgeAllRoundStays) {
  // A grey ground with a dark dot (strong edge) and a faint dot (weak edge), both too small
  // to be coloured on their own.
  cv::Mat lab(120, 160, CV_8UC3, cv::Scalar(180, 128, 128));
  cv::circle(lab, {50, 60}, 6, cv::Scalar(30, 128, 128), cv::FILLED);
  cv::circle(lab, {110, 60}, 6, cv::Scalar(165, 128, 128), cv::FILLED);
  cv::Mat labels(lab.size(), CV_32S, cv::Scalar(0));
  cv::circle(labels, {50, 60}, 6, cv::Scalar(1), cv::FILLED);
  cv::circle(labels, {110, 60}, 6, cv::Scalar(2), cv::FILLED);
  cv::Mat blurred, dx, dy, edge;
  cv::GaussianBlur(lab, blurred, {0, 0}, 1);
  cv::Mat lightness;
  cv::extractChannel(blurred, lightness, 0);
  cv::Sobel(lightness, dx, CV_32F, 1, 0);
  cv::Sobel(lightness, dy, CV_32F, 0, 1);
  cv::magnitude(dx, dy, edge);
  edge *= 100.0 / 255 / 8;  // delta E per pixel

  const double inset = 4;
  const int core = 400;
  cv::Mat plain = labels.clone();
  EXPECT_EQ(AbsorbSmallRegions(plain, 3, lab, inset, core), 1);

  cv::Mat kept = labels.clone();
  EXPECT_EQ(AbsorbSmallRegions(kept, 3, lab, inset, core, {edge, 10, 50}), 2);
  EXPECT_NE(kept.at<int>(60, 50), kept.at<int>(5, 5)) << "the dark dot stays";
  EXPECT_EQ(kept.at<int>(60, 110), kept.at<int>(5, 5)) << "the faint dot joins the ground";

  cv::Mat tooSmall = labels.clone();
  EXPECT_EQ(AbsorbSmallRegions(tooSmall, 3, lab, inset, core, {edge, 10, 200}), 1);

  // The dark dot found as a core and its blurred rim round most of it, two regions parted by
  // no edge: the core takes in the rim and the two stay, together, as the dot.
  cv::Mat split = labels.clone();
  cv::circle(split, {50, 60}, 6, cv::Scalar(3), cv::FILLED);
  cv::circle(split, {52, 60}, 4, cv::Scalar(1), cv::FILLED);
  cv::circle(lab, {50, 60}, 6, cv::Scalar(60, 128, 128), cv::FILLED);
  cv::circle(lab, {52, 60}, 4, cv::Scalar(30, 128, 128), cv::FILLED);
  EXPECT_EQ(AbsorbSmallRegions(split, 4, lab, inset, core, {edge, 10, 100}), 2) << "neither is large enough alone";
  EXPECT_NE(split.at<int>(60, 50), split.at<int>(5, 5)) << "the dark dot stays";
  EXPECT_EQ(split.at<int>(60, 50), split.at<int>(60, 45)) << "with its rim";
}

TEST(Regions, MergingGrowsNoRegionPastTheLargestShare) {
  // A sky of four bands of nearly one colour with no edge between them: merging would make it
  // one region; with a largest share of three quarters it stops before.
  cv::Mat lab(100, 100, CV_8UC3), labels(100, 100, CV_32S);
  for (int y = 0; y < 100; ++y) {
    lab.row(y).setTo(cv::Scalar(40 + y / 25, 128, 110));
    labels.row(y).setTo(y / 25);
  }
  const cv::Mat edge(lab.size(), CV_32F, cv::Scalar(0));
  MergeRules rules{10, 5, 1, 1, 8};
  cv::Mat whole = labels.clone();
  EXPECT_EQ(MergeRegions(whole, 4, lab, edge, rules), 1);
  rules.largest = 0.75;
  cv::Mat capped = labels.clone();
  const int count = MergeRegions(capped, 4, lab, edge, rules);
  EXPECT_EQ(count, 2);
  for (int l = 0; l < count; ++l) EXPECT_LE(cv::countNonZero(capped == l), 7500) << l;
}

}  // namespace pinxel
