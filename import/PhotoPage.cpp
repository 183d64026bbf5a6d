#include "import/PhotoPage.h"

#include "import/ColourFlatness.h"
#include "import/CvImage.h"
#include "import/FaceMarks.h"
#include "import/ImportError.h"
#include "import/InkStrokes.h"
#include "import/Regions.h"
#include "import/Subject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <opencv2/imgproc.hpp>

namespace pinxel {

namespace {
// Sizes in pixels of a 1600x1200 page; other page sizes scale them.
constexpr int kMargin = 24;              // white around the fitted picture
constexpr double kLineWidth = 7;         // the bundled pictures' lines: no leak at any paint-area size
constexpr double kWorkShrink = 2;        // the regions are found at half the page's scale
constexpr double kClickable = 1600;      // an area keeps at least this many pixels inside its lines
constexpr double kLargestShare = 0.75;   // no area grows past this share of the picture
constexpr double kKeptArea = 500;        // a small part with a strong edge all round keeps...
constexpr double kKeptEdge = 14;         // ...from this mean edge strength (delta E per pixel) on
constexpr double kThickestStroke = 18;   // a cartoon's outline is thinner than this...
constexpr double kShortestStroke = 80;   // ...and longer
constexpr double kShortestOutline = 24;  // a cartoon's own strokes count from this length (a mouth)
// A cartoon's dark dots narrower than this are ink (eyes, an antenna's knob): as areas they
// would hold less than kClickable inside their line. Wider ones (a ladybird's spots) are areas.
constexpr double kWidestDot = 52;
constexpr double kTextureWidth = 20;    // a photo's texture finer than this goes before the regions are found
constexpr int kFlatColours = 16;        // a flat picture has nearly all its pixels in this many colours:
constexpr double kFlatShare = 0.65;     // at least this share
constexpr double kSharpEdge = 20;       // delta E per pixel: a drawn edge, not a photo's soft one
constexpr double kMostContrast = 3;     // an enlarged picture's edges weigh at most this many times more
constexpr double kOutlinedShare = 0.5;  // of the sharp edges on thin dark strokes: an outlined cartoon
constexpr double kDrawnBorder = 14;     // mean edge strength along a border an outlined cartoon drew
constexpr double kSmallestFace = 96;    // a face narrower than this has eyes too small to draw
constexpr double kFaceSkin = 20;        // delta E: a face's shading and its skin are one area
constexpr float kRimEdge = 1e4f;        // the subject's rim as an edge no merging crosses
// The background: regions merge while their colours are within 30 delta E or their boundary is
// weaker than 16 (blur, texture), down to 3 areas, and past that while more than 5 are left.
constexpr MergeRules kBackgroundRules{30, 16, 4, 6, 1e3, 0.75};

struct Detail {
  double graphScale;  // the segmentation's scale: larger, fewer first regions
  MergeRules rules;
};

// Detail 1 (fewest areas) .. 5 (most). The default suits children of three to seven.
constexpr std::array<Detail, 5> kDetails{{
    {200, {9, 6, 10, 25, 12}},
    {150, {7.5, 5, 14, 40, 10}},
    {120, {6, 4, 24, 55, 8}},
    {90, {5, 3.5, 28, 90, 7}},
    {60, {4, 3, 45, 140, 6}},
}};

// Edge strength of an 8-bit Lab image in delta E per pixel (L is stored as 0..255), CV_32F.
cv::Mat EdgeStrength(const cv::Mat& lab) {
  cv::Mat dx, dy;
  cv::Sobel(lab, dx, CV_16S, 1, 0);
  cv::Sobel(lab, dy, CV_16S, 0, 1);
  cv::Mat edge(lab.size(), CV_32F);
  constexpr float kL = 100.0f / 255, kSobel = 1.0f / 8;  // the 3x3 Sobel weighs a step 8 times
  for (int y = 0; y < lab.rows; ++y) {
    const auto* gx = dx.ptr<cv::Vec3s>(y);
    const auto* gy = dy.ptr<cv::Vec3s>(y);
    auto* out = edge.ptr<float>(y);
    for (int x = 0; x < lab.cols; ++x) {
      const float lx = gx[x][0] * kL, ly = gy[x][0] * kL;
      out[x] = kSobel * std::sqrt(lx * lx + ly * ly + float(gx[x][1] * gx[x][1] + gy[x][1] * gy[x][1]) +
                                  float(gx[x][2] * gx[x][2] + gy[x][2] * gy[x][2]));
    }
  }
  return edge;
}

// Slivers of paper a few pixels wide that end in one area (where a cartoon's ink meets a line
// along it) become ink: once the page is scaled to the paint area, such a sliver would reach
// across the thin end of its line into the next area. A narrow neck between two parts of an
// area stays paper, or the ink across it would part them only at the page's own size.
void FillSlivers(cv::Mat& paper, cv::Mat& lines) {
  cv::Mat opened, slivers, sliverLabels, parts;
  cv::morphologyEx(paper, opened, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_ELLIPSE, {5, 5}));
  slivers = paper & ~opened;
  const int sliverCount = cv::connectedComponents(slivers, sliverLabels, 4, CV_32S);
  if (sliverCount <= 1) return;
  cv::connectedComponents(opened, parts, 4, CV_32S);
  // The part each sliver touches first, and whether it touches a second one.
  std::vector<int> touched(size_t(sliverCount), 0);
  std::vector<uint8_t> neck(size_t(sliverCount), 0);
  for (int y = 0; y < paper.rows; ++y)
    for (int x = 0; x < paper.cols; ++x) {
      const int sliver = sliverLabels.at<int>(y, x);
      if (!sliver) continue;
      for (const cv::Point step : {cv::Point(1, 0), cv::Point(-1, 0), cv::Point(0, 1), cv::Point(0, -1)}) {
        const cv::Point n(x + step.x, y + step.y);
        if (n.x < 0 || n.y < 0 || n.x >= paper.cols || n.y >= paper.rows) continue;
        const int part = parts.at<int>(n);
        if (!part) continue;
        int& first = touched[size_t(sliver)];
        if (first == 0)
          first = part;
        else if (first != part)
          neck[size_t(sliver)] = 1;
      }
    }
  for (int y = 0; y < paper.rows; ++y)
    for (int x = 0; x < paper.cols; ++x) {
      const int sliver = sliverLabels.at<int>(y, x);
      if (sliver && !neck[size_t(sliver)]) {
        paper.at<uint8_t>(y, x) = 0;
        lines.at<uint8_t>(y, x) = 255;
      }
    }
}

cv::Mat SubjectLabels(const cv::Mat& subject) {
  cv::Mat labels;
  subject.convertTo(labels, CV_32S, 1.0 / 255);
  return labels;
}

// The background around a photo's `subject` (CV_8U) merged into a few large areas: every region
// is cut along the subject's rim, and the regions outside merge, most alike first, down to a few,
// never across the rim, which stays one closed boundary. Gives the label count.
int CalmBackground(cv::Mat& labels, int count, const cv::Mat& subject, const cv::Mat& lab, const cv::Mat& edge,
                   double inset, int core) {
  // The subject one region for the merging; its rim an edge too strong to merge across. The
  // slivers the rim cuts off the regions go first, so that those left to merge are real areas.
  cv::Mat outside = labels.clone();
  outside.setTo(count, subject);
  int outsideCount = Relabel(outside);
  outsideCount = AbsorbSmallRegions(outside, outsideCount, lab, inset, core);
  cv::Mat rim = LabelBoundaries(SubjectLabels(subject)), rimEdge = edge.clone();
  rimEdge.setTo(kRimEdge, rim);
  outsideCount = MergeRegions(outside, outsideCount, lab, rimEdge, kBackgroundRules);
  // Inside the subject its own regions, cut along the rim.
  for (int y = 0; y < labels.rows; ++y) {
    int* row = labels.ptr<int>(y);
    const int* out = outside.ptr<int>(y);
    const auto* in = subject.ptr<uint8_t>(y);
    for (int x = 0; x < labels.cols; ++x) row[x] = in[x] ? outsideCount + row[x] : out[x];
  }
  return Relabel(labels);
}

QImage PageFromLines(const cv::Mat& lines) {
  QImage image(lines.cols, lines.rows, QImage::Format_RGB32);
  for (int y = 0; y < lines.rows; ++y) {
    const auto* in = lines.ptr<uint8_t>(y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < lines.cols; ++x) out[x] = in[x] ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
  }
  return image;
}
}  // namespace

CleanedPage PhotoPage(const QImage& picture, const CleanOptions& options) {
  if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
    throw ImportError(ImportProblem::Empty, "Obrázek je prázdný.");
  const QSize page = options.pageSize.isValid() && !options.pageSize.isEmpty() ? options.pageSize : QSize(1600, 1200);
  const double unit = std::min(page.width() / 1600.0, page.height() / 1200.0);
  const int margin = std::min({int(std::lround(kMargin * unit)), page.width() / 4, page.height() / 4});
  Detail detail = kDetails[size_t(std::clamp(options.detail, 1, 5) - 1)];
  // A sky may be one area, the whole page may not: a night sky fading into a glow over a small
  // earth is parted where it is least alike.
  detail.rules.largest = kLargestShare;

  const cv::Size fitted =
      FitSize({picture.width(), picture.height()}, {page.width() - 2 * margin, page.height() - 2 * margin});
  const double shrink = std::max(1.0, kWorkShrink * unit);
  const cv::Size work(std::max(1, int(std::lround(fitted.width / shrink))),
                      std::max(1, int(std::lround(fitted.height / shrink))));
  const double workUnit = unit / shrink;  // work pixels per pixel of a 1600x1200 page

  // Smoothed keeping edges: texture and JPEG noise go, the borders of things stay.
  const cv::Mat workPicture = ResizedBgr(picture, work);
  cv::Mat bgr = workPicture.clone();
  // A cartoon's outlines are the lines themselves: painted over by the colours beside them,
  // which then meet on the outline's centre line instead of each side drawing its own.
  const int thickest = std::max(3, int(std::lround(kThickestStroke * workUnit)));
  const DarkStrokes darkStrokes(bgr, thickest);
  const cv::Mat strokes = darkStrokes.LongerThan(std::max(4, int(std::lround(kShortestStroke * workUnit))));
  // Where the outlines are the picture's drawing (most of its sharp edges lie on them), they are
  // drawn as they are, also between two areas of one colour and where they end open; a photo's
  // few dark thin things are left to the regions.
  cv::Mat outlines;
  {
    cv::Mat original;
    cv::cvtColor(bgr, original, cv::COLOR_BGR2Lab);
    if (EdgeShareOnStrokes(EdgeStrength(original), kSharpEdge, strokes) >= kOutlinedShare)
      outlines = StrokeCentreLines(darkStrokes.LongerThan(std::max(4, int(std::lround(kShortestOutline * workUnit)))),
                                   thickest);
  }
  PaintOverStrokes(bgr, strokes);
  // A face is what a child looks for first on a page of a person: found before the texture
  // goes (it takes the eyes with it), its marks are drawn over the areas.
  std::vector<cv::Rect> faces;
  cv::Mat faceMarks(work, CV_8U, cv::Scalar(0));
  if (outlines.empty()) {
    faces = FindFaces(bgr, FaceCascadeFile(), std::max(8, int(std::lround(kSmallestFace * workUnit))));
    for (const cv::Rect& face : faces) faceMarks |= FaceMarks(bgr, face);
  }
  // A photo's texture (fur's stripes, grain, a shelf's clutter) would become areas of its own:
  // a median wider than the texture and narrower than a part that matters (an eye) takes it
  // out, keeping the borders of larger things. A flat picture has no texture but thin parts
  // and corners the median would round off.
  const bool photo = CommonestColoursShare(bgr, kFlatColours) < kFlatShare;
  if (photo) {
    cv::Mat calm;
    cv::medianBlur(bgr, calm, 2 * std::max(1, int(std::lround(kTextureWidth * workUnit / 2))) + 1);
    bgr = calm;
  }
  cv::Mat smooth, lab;
  cv::bilateralFilter(bgr, smooth, 7, 30, 4);
  cv::bilateralFilter(smooth, lab, 7, 30, 4);
  cv::cvtColor(lab, lab, cv::COLOR_BGR2Lab);

  const cv::Mat edge = EdgeStrength(lab);
  // Merging weighs a boundary by the strongest edge beside it: the smoothing of the regions may
  // have moved a boundary a pixel off its edge (a painted-over outline's seam), and it still
  // lies on that edge.
  cv::Mat edgeNearby;
  cv::dilate(edge, edgeNearby, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));

  const double clickable = kClickable * workUnit * workUnit;
  const double inset = (kLineWidth / 2 + 6) * workUnit;
  cv::Mat labels;
  const int smoothing = std::max(1, int(std::lround(3 * workUnit)));
  const double neck = (kLineWidth / 2 + 2) * workUnit;
  const int core = std::max(1, int(clickable));
  // Small parts with a strong edge all round (eyes, a nose, a mouth) are what makes a face:
  // they are kept although a child's click hardly hits them.
  const KeepRule keep{edge, kKeptEdge, std::max(4, int(kKeptArea * workUnit * workUnit))};
  // A small picture enlarged to the work size has its edges spread over several pixels: the
  // segmentation weighs them as sharp as in the picture itself (so a cat's nose stays apart
  // from its fur), up to a limit for tiny pictures.
  const double enlarged = std::clamp(double(work.width) / picture.width(), 1.0, kMostContrast);
  int count = SegmentGraph(lab, detail.graphScale, std::max(4, int(clickable)), labels, enlarged, keep);
  // The first regions are ragged: made compact before they are weighed, so that merging
  // counts regions that survive as areas.
  SmoothBoundaries(labels, smoothing, 2);
  OpenRegions(labels, neck);
  count = Relabel(labels);
  count = AbsorbSmallRegions(labels, count, lab, inset, core, keep);
  count = MergeRegions(labels, count, lab, edgeNearby, detail.rules);
  // Boundaries drawn sharp all along stay where they are: a cartoon's corners stay corners and its
  // small parts do not shrink away; soft boundaries of a photo are straightened.
  SmoothBoundaries(labels, smoothing + 3, 4, SharpBoundaries(labels, count, edge, kSharpEdge));
  count = Relabel(labels);
  count = AbsorbSmallRegions(labels, count, lab, inset, core, keep);
  OpenRegions(labels, neck);
  count = Relabel(labels);
  count = AbsorbSmallRegions(labels, count, lab, inset, core, keep);
  // A photo of a person: the person keeps their parts inside one closed outline, and the
  // background around them becomes a few large calm areas, its texture and blur undrawn. Other
  // photos keep their areas as found.
  if (photo && !faces.empty()) {
    const cv::Mat subject = FindSubject(workPicture, faces);
    if (!subject.empty()) {
      count = CalmBackground(labels, count, subject, lab, edgeNearby, inset, core);
      count = AbsorbSmallRegions(labels, count, lab, inset, core, keep);
    }
  }
  // In an outlined cartoon every border worth a line was drawn sharp; regions parted only by
  // a soft one (JPEG's ringing beside a stroke, a faint shade) are one area.
  if (!outlines.empty())
    count = MergeRegions(labels, count, lab, edgeNearby,
                         {1e-6, kDrawnBorder, 1, std::numeric_limits<int>::max(), kDrawnBorder});
  // Its dots (eyes) are drawn as the ink they are, below: a region of one gets no line around it.
  // Its black masses (a sheep's legs) are areas of their own shape: the regions found on
  // them, ragged where JPEG's noise ran along their rims, give way to the masses themselves.
  cv::Mat masses;
  if (!outlines.empty()) {
    const int widest = std::max(3, int(std::lround(kWidestDot * workUnit)));
    masses = DarkMasses(workPicture, widest);
    const cv::Mat black = BlackMasses(workPicture, widest);
    JoinRegionsOnMask(labels, count, DrawnInk(workPicture, masses) | black, 0.6);
    cv::Mat pieces;
    cv::connectedComponents(black, pieces, 4, CV_32S);
    for (int y = 0; y < labels.rows; ++y) {
      const int* piece = pieces.ptr<int>(y);
      int* row = labels.ptr<int>(y);
      for (int x = 0; x < labels.cols; ++x)
        if (piece[x]) row[x] = count + piece[x];
    }
    count = Relabel(labels);
  }
  // One area inside the frame and no outline: nothing on the picture to colour apart.
  if (count <= 1 && outlines.empty() && options.requireLines) throw NoLinesError();

  // The boundaries at the page's scale: a pixel of the work map where the label changes
  // marks both sides; enlarged bilinearly, cut and widened to the line width, then the
  // edges smoothed so no stair-steps of the work map show.
  if (!faces.empty()) {
    for (const cv::Rect& face : faces) JoinFaceSkin(labels, lab, face, kFaceSkin);
    count = Relabel(labels);
    count = AbsorbSmallRegions(labels, count, lab, inset, core, keep);
  }
  cv::Mat boundary = LabelBoundaries(labels);
  if (!outlines.empty()) boundary |= outlines;
  boundary |= faceMarks;
  // The frame around the picture, treated as the regions treated the picture's edge.
  boundary.row(0).setTo(255);
  boundary.row(work.height - 1).setTo(255);
  boundary.col(0).setTo(255);
  boundary.col(work.width - 1).setTo(255);
  cv::Mat large;
  cv::resize(boundary, large, fitted, 0, 0, cv::INTER_LINEAR);
  cv::Mat inner = large < 128, distance;
  cv::distanceTransform(inner, distance, cv::DIST_L2, cv::DIST_MASK_5);
  const double reach = std::max(1.0, (kLineWidth * unit - shrink) / 2);
  cv::Mat lines = distance <= reach;
  const double soften = std::max(0.7, 1.2 * unit);
  cv::GaussianBlur(lines, lines, {0, 0}, soften);
  lines = lines >= 128;
  // An outlined cartoon's own ink is drawn as it is, at the page's scale: the lines keep its
  // shape where strokes meet and its dots (eyes) stay dots; the dark masses stay areas.
  if (!outlines.empty()) {
    // The same masses as the regions were given, so that no part is left both unlined and uninked.
    cv::Mat largeMasses;
    cv::resize(masses, largeMasses, fitted, 0, 0, cv::INTER_LINEAR);
    lines |= DrawnInk(ResizedBgr(picture, fitted), largeMasses >= 128);
  }

  // Slivers of paper too thin to colour become ink, and so do pieces too small to colour.
  cv::Mat paper = lines == 0, pieces, stats, centroids;
  FillSlivers(paper, lines);
  const int pieceCount = cv::connectedComponentsWithStats(paper, pieces, stats, centroids, 4, CV_32S);
  const int pinhole = std::max(4, int(std::lround(60 * unit * unit)));
  std::vector<uint8_t> fill(size_t(pieceCount), 0);
  int colourable = 0;
  for (int i = 1; i < pieceCount; ++i) {
    fill[size_t(i)] = stats.at<int>(i, cv::CC_STAT_AREA) < pinhole;
    colourable += stats.at<int>(i, cv::CC_STAT_AREA) >= SmallestColourableArea * unit * unit;
  }
  // A picture too narrow to hold an area between its frame lines (a strip of a few pixels).
  if (colourable == 0 && options.requireLines) throw NoLinesError();
  for (int y = 0; y < pieces.rows; ++y) {
    const int* row = pieces.ptr<int>(y);
    auto* out = lines.ptr<uint8_t>(y);
    for (int x = 0; x < pieces.cols; ++x)
      if (fill[size_t(row[x])]) out[x] = 255;
  }

  cv::Mat whole(page.height(), page.width(), CV_8U, cv::Scalar(0));
  const QPoint at((page.width() - fitted.width) / 2, (page.height() - fitted.height) / 2);
  lines.copyTo(whole(cv::Rect(at.x(), at.y(), fitted.width, fitted.height)));

  CleanedPage result;
  result.image = PageFromLines(whole);
  result.sourceRect = QRect(QPoint(0, 0), picture.size());
  result.placedRect = QRect(at, QSize(fitted.width, fitted.height));
  return result;
}

}  // namespace pinxel
