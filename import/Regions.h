#pragma once
#include <opencv2/core.hpp>

namespace pinxel {

// A region map: CV_32S, one label 0..count-1 per pixel, each label one 4-connected region.

// What of a small region is worth keeping: a region of at least `area` pixels whose whole
// boundary has a mean edge strength of at least `edge` (an eye, a nostril, a mouth) stays.
struct KeepRule {
  cv::Mat edge;  // edge strength as for MergeRegions; empty keeps nothing
  double strength = 0;
  int area = 0;
};

// Graph-based segmentation (Felzenszwalb and Huttenlocher) of an 8-bit Lab image: a region
// grows across a neighbour's colour difference while it is below the region's own largest
// inner difference plus `scale` / its size; regions under `minSize` pixels then join their
// closest neighbour, except across a difference of at least `keep.strength` when both have at
// least `keep.area` pixels. The differences are weighed `contrast` times: an image enlarged N
// times spreads each edge over N pixels, and weighed N times its edges count as in the
// original. Gives the label count.
int SegmentGraph(const cv::Mat& lab, double scale, int minSize, cv::Mat& labels, double contrast = 1,
                 const KeepRule& keep = {});

struct MergeRules {
  double colourDistance = 12;  // neighbours closer than this in Lab (delta E) may merge...
  double weakEdge = 6;         // ...or those whose shared boundary is weaker than this...
  int fewest = 15;             // merging stops at this many regions...
  int most = 60;               // ...and goes on past the two limits above while there are more than this
  double strongEdge = 8;       // never merged across a boundary this strong (unless more than `most`)
  double largest = 1;          // no region grows past this share of the picture
};

// Joins neighbouring regions, most alike first: colour and boundary edge as `rules` say.
// `edge` is the edge strength of the image (CV_32F, delta E per pixel). Gives the label count.
int MergeRegions(cv::Mat& labels, int count, const cv::Mat& lab, const cv::Mat& edge, const MergeRules& rules);

// The pixels on each side of every boundary whose mean edge strength (as for MergeRegions) is
// at least `strength`: the boundaries a drawing drew, whole, not a photo's soft ones. CV_8U.
cv::Mat SharpBoundaries(const cv::Mat& labels, int count, const cv::Mat& edge, double strength);

// Straightens ragged boundaries: each boundary pixel takes the label most frequent within
// `radius`, `rounds` times. Pixels non-zero in `pinned` (CV_8U; empty pins none) keep their
// label: a drawn boundary keeps its corners, and a small part within it does not shrink.
// Labels may then be split or gone; Relabel after it.
void SmoothBoundaries(cv::Mat& labels, int radius, int rounds, const cv::Mat& pinned = {});

// The pixels on each side of every place where the label changes (4-neighbours). CV_8U.
cv::Mat LabelBoundaries(const cv::Mat& labels);

// Every 4-connected piece its own label again. Gives the label count.
int Relabel(cv::Mat& labels);

// Thin necks and slivers go: every pixel farther than `radius` from each boundary (and the
// image's edge) keeps its label, every other one takes the label of the nearest such pixel.
// Regions thinner than twice `radius` vanish into their neighbours; boundaries round off.
// Labels may then be split or gone; Relabel after it.
void OpenRegions(cv::Mat& labels, double radius);

// Regions whose pixels farther than `inset` from every boundary number fewer than `core`
// (too small or too thin to be coloured once the lines are drawn) join the neighbour they
// resemble most, unless `keep` says otherwise. Gives the label count.
int AbsorbSmallRegions(cv::Mat& labels, int count, const cv::Mat& lab, double inset, int core,
                       const KeepRule& keep = {});

// Regions lying mostly (`share`) on `mask` (CV_8U) are given over to the regions around them,
// each pixel to the nearest one kept: a cartoon's dark dots (eyes) are drawn as ink, with no line of
// their own around them. Labels may then be gone; Relabel after it.
void JoinRegionsOnMask(cv::Mat& labels, int count, const cv::Mat& mask, double share);

}  // namespace pinxel
