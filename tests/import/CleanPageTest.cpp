// Cleaning spoilt copies of a known line drawing: every area of the drawing comes back
// once, nothing else becomes colourable, and no area leaks at the smallest or largest
// paint area.
#include "import/CleanPage.h"
#include "import/ImportError.h"
#include "import/MakePage.h"
#include "tests/art/AreaMap.h"
#include "tests/art/LeakCheck.h"
#include "tests/import/DegradedPage.h"

#include <QBuffer>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

namespace pinxel {

namespace {
// Smaller pieces of paper do not count as areas a child would colour.
constexpr qsizetype kColourablePixels = 100;
constexpr int kLeakCheckedClearance = 8;

// 4-connected labels of the paper (not border black) of `image`; -1 on lines.
std::vector<int> PaperLabels(const QImage& image, std::vector<qsizetype>* sizes) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const int w = rgb.width(), h = rgb.height();
  std::vector<int> labels(size_t(w) * h, -2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((rgb.pixel(x, y) & 0xffffff) == 0) labels[size_t(y) * w + x] = -1;
  std::vector<int> stack;
  for (size_t start = 0; start < labels.size(); ++start) {
    if (labels[start] != -2) continue;
    const int id = int(sizes->size());
    sizes->push_back(0);
    labels[start] = id;
    stack.assign(1, int(start));
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      ++(*sizes)[size_t(id)];
      const int x = i % w, y = i / w;
      for (const int n : {x > 0 ? i - 1 : -1, x + 1 < w ? i + 1 : -1, y > 0 ? i - w : -1, y + 1 < h ? i + w : -1})
        if (n >= 0 && labels[size_t(n)] == -2) labels[size_t(n)] = id, stack.push_back(n);
    }
  }
  return labels;
}

// Compares the areas of the clean drawing with those of the cleaned page (inside the part
// where the drawing was placed): each must lie at least `found` in one area of the page of its own.
// Returns one line per problem.
QStringList CompareAreas(const QImage& clean, const CleanedPage& page, double found = 0.9) {
  std::vector<qsizetype> cleanSizes, pageSizes;
  const std::vector<int> cleanLabels = PaperLabels(clean, &cleanSizes);
  const std::vector<int> pageLabels = PaperLabels(page.image, &pageSizes);
  const QRect from = page.sourceRect, to = page.placedRect;
  // overlap[clean area][page area], and each clean area's pixels as seen on the page
  std::map<std::pair<int, int>, qsizetype> overlap;
  std::vector<qsizetype> seen(cleanSizes.size(), 0);
  for (int y = to.top(); y <= to.bottom(); ++y)
    for (int x = to.left(); x <= to.right(); ++x) {
      const int sx = from.x() + int((x - to.x() + 0.5) * from.width() / to.width());
      const int sy = from.y() + int((y - to.y() + 0.5) * from.height() / to.height());
      const int a = cleanLabels[size_t(sy) * clean.width() + sx];
      if (a < 0) continue;
      ++seen[size_t(a)];
      const int b = pageLabels[size_t(y) * page.image.width() + x];
      if (b >= 0) ++overlap[{a, b}];
    }
  QStringList problems;
  std::map<int, int> matchedBy;  // page area -> the clean area it matched
  for (size_t a = 0; a < cleanSizes.size(); ++a) {
    if (seen[a] < 20 * kColourablePixels) continue;  // a speck where lines cross
    int best = -1;
    qsizetype bestPixels = 0;
    for (const auto& [pair, pixels] : overlap)
      if (pair.first == int(a) && pixels > bestPixels) best = pair.second, bestPixels = pixels;
    const double share = double(bestPixels) / double(seen[a]);
    if (share < found)
      problems << QStringLiteral("clean area %1 (%2 px) is found only to %3 %")
                      .arg(a)
                      .arg(seen[a])
                      .arg(share * 100, 0, 'f', 1);
    if (best >= 0 && matchedBy.count(best))
      problems << QStringLiteral("clean areas %1 and %2 ran into one").arg(matchedBy[best]).arg(a);
    if (best >= 0) matchedBy[best] = int(a);
  }
  for (size_t b = 0; b < pageSizes.size(); ++b)
    if (pageSizes[b] >= kColourablePixels && !matchedBy.count(int(b)))
      problems << QStringLiteral("an extra area of %1 px appeared").arg(pageSizes[b]);
  return problems;
}

// Black pixels of the page farther than `reach` page pixels from every line of the clean
// drawing: specks that were kept, or ink made up.
qsizetype StrayInk(const QImage& clean, const CleanedPage& page, int reach) {
  const QRect from = page.sourceRect, to = page.placedRect;
  const int r = int(std::ceil(reach * double(from.width()) / to.width()));
  const int w = clean.width(), h = clean.height();
  // The clean lines grown by r (a square): a line pixel within +-r along the row, then
  // such a pixel within +-r along the column, each from running counts.
  std::vector<int> count(size_t(std::max(w, h)) + 1);
  std::vector<uint8_t> across(size_t(w) * h), near(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) count[size_t(x) + 1] = count[size_t(x)] + ((clean.pixel(x, y) & 0xffffff) == 0);
    for (int x = 0; x < w; ++x)
      across[size_t(y) * w + x] = count[size_t(std::min(w, x + r + 1))] > count[size_t(std::max(0, x - r))];
  }
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) count[size_t(y) + 1] = count[size_t(y)] + across[size_t(y) * w + x];
    for (int y = 0; y < h; ++y)
      near[size_t(y) * w + x] = count[size_t(std::min(h, y + r + 1))] > count[size_t(std::max(0, y - r))];
  }
  qsizetype stray = 0;
  for (int y = 0; y < page.image.height(); ++y)
    for (int x = 0; x < page.image.width(); ++x) {
      if ((page.image.pixel(x, y) & 0xffffff) != 0) continue;
      // Lines at the drawing's edge grow a little beyond the part it was placed in.
      const int sx = std::clamp(from.x() + int(std::floor((x - to.x() + 0.5) * from.width() / to.width())), 0, w - 1);
      const int sy = std::clamp(from.y() + int(std::floor((y - to.y() + 0.5) * from.height() / to.height())), 0, h - 1);
      if (!near[size_t(sy) * w + sx]) ++stray;
    }
  return stray;
}

QStringList Leaks(const QImage& page, std::initializer_list<QSize> sizes = {QSize(640, 480), QSize(3840, 2160)}) {
  std::vector<Area> areas = FindAreas(page);
  std::erase_if(areas, [](const Area& a) { return a.clearance < kLeakCheckedClearance; });
  QStringList leaks;
  for (const QSize size : sizes)
    for (const QString& leak : FindLeaks(page, areas, size))
      leaks << QStringLiteral("%1x%2: %3").arg(size.width()).arg(size.height()).arg(leak);
  return leaks;
}

bool OnlyBlackAndWhite(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y) & 0xffffff;
      if (p != 0 && p != 0xffffff) return false;
    }
  return true;
}

struct SpoiltCase {
  const char* name;
  QSize size;
  Spoiling spoiling;
};

void PrintTo(const SpoiltCase& c, std::ostream* out) { *out << c.name; }

Spoiling With(void (*change)(Spoiling&)) {
  Spoiling s;
  change(s);
  return s;
}
}  // namespace

class CleanSpoiltPage : public ::testing::TestWithParam<SpoiltCase> {};

TEST_P(CleanSpoiltPage, EveryAreaOnceNoExtraNoLeak) {
  const SpoiltCase& c = GetParam();
  const QImage spoilt = SpoiltDrawing(c.size, c.spoiling);
  const CleanedPage page = CleanLinePage(spoilt);
  ASSERT_EQ(page.image.size(), QSize(1600, 1200));
  // Whatever else an image may be taken for, a line drawing goes the line drawing's way.
  EXPECT_EQ(MakeColouringPage(spoilt).image, page.image);
  EXPECT_TRUE(OnlyBlackAndWhite(page.image));
  const QImage clean = CleanDrawing(c.size);
  const QStringList problems = CompareAreas(clean, page);
  EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
  EXPECT_EQ(
      StrayInk(clean, page, 12 + int(c.spoiling.lineWidth * page.placedRect.width() / page.sourceRect.width() / 2)), 0)
      << "specks were kept";
  const QStringList leaks = Leaks(page.image);
  EXPECT_TRUE(leaks.isEmpty()) << leaks.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Spoilt, CleanSpoiltPage,
    ::testing::Values(
        // A download: anti-aliased 1-px grey lines, grey shaded paper, blur, JPEG 60, gaps, specks.
        SpoiltCase{"download", QSize(1200, 900), Spoiling{}},
        // The same scanned at a high resolution (thin lines far below the page's scale).
        SpoiltCase{"large_scan", QSize(3000, 2250), With([](Spoiling& s) { s.blur = 1.2; })},
        // Gaps of 6 to 8 pixels: too wide for the thickened line ends alone to meet.
        SpoiltCase{"wider_gaps", QSize(1200, 900), With([](Spoiling& s) { s.widerGaps = 4; })},
        // A small web picture, blown up to the page.
        SpoiltCase{"small", QSize(480, 360), With([](Spoiling& s) {
                     s.blur = 0.5;
                     s.specks = false;
                   })},
        // Faint lines on dark, strongly shaded paper.
        SpoiltCase{"faint", QSize(1200, 900), With([](Spoiling& s) {
                     s.ink = QColor(120, 120, 120);
                     s.paper = 190;
                     s.shading = 70;
                   })},
        // Thick black lines, no gaps, not spoilt beyond JPEG: cleaning must not harm them.
        SpoiltCase{"thick", QSize(1600, 1200), With([](Spoiling& s) {
                     s.lineWidth = 8;
                     s.ink = Qt::black;
                     s.paper = 255;
                     s.shading = 0;
                     s.gaps = false;
                     s.blur = 0;
                   })}),
    [](const ::testing::TestParamInfo<SpoiltCase>& param) { return std::string(param.param.name); });

// A web thumbnail saved as a paletted PNG: the colours it holds, in an 8-bit palette.
QImage ThroughPalettedPng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.convertToFormat(QImage::Format_Indexed8).save(&buffer, "PNG");
  QImage back;
  back.loadFromData(bytes, "PNG");
  return back;
}

TEST(CleanPage, AThinLinedThumbnailComesOutClosed) {
  // 640x480, 1-pixel lines: black dots and whiskers close together are a line drawing's own
  // parts, not shading, and the hill and the ground that run off the picture still part the
  // sky from the meadow and the meadow from the earth on the page. Every area once, no extra
  // one, none leaking at any paint-area size.
  const QImage clean = ThumbnailDrawing(false);
  const struct {
    const char* name;
    QImage image;
  } thumbnails[] = {
      {"PNG", ThroughPalettedPng(ThumbnailDrawing(true))},
      {"PNG, no anti-aliasing", ThroughPalettedPng(clean)},
      {"light JPEG", ThroughJpeg(ThumbnailDrawing(true), 90)},
  };
  for (const auto& [name, thumbnail] : thumbnails) {
    SCOPED_TRACE(name);
    const CleanedPage page = MakeColouringPage(thumbnail);
    EXPECT_EQ(page.image, CleanLinePage(thumbnail).image) << "the line drawing's way";
    // Blown up 2.4 times, its 1-pixel lines grow to the page's line width and fill narrow corners
    // (an ear's tip, the fan of whiskers): each area keeps at least half of itself.
    const QStringList problems = CompareAreas(clean, page, 0.5);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    const QStringList leaks = Leaks(page.image, {QSize(640, 480), QSize(800, 600), QSize(1024, 600), QSize(1366, 768),
                                                 QSize(1920, 1080), QSize(3840, 2160)});
    EXPECT_TRUE(leaks.isEmpty()) << leaks.join(u'\n').toStdString();
  }
}

TEST(CleanPage, MarginsAreTrimmedAndTheDrawingFittedAndCentred) {
  // The drawing in one corner of a wide, empty sheet.
  QImage sheet(2000, 1000, QImage::Format_RGB32);
  sheet.fill(qRgb(200, 200, 200));
  const QPoint corner(100, 50);
  Spoiling evenPaper;
  evenPaper.paper = 200;
  evenPaper.shading = 0;
  QPainter(&sheet).drawImage(corner, SpoiltDrawing(QSize(800, 600), evenPaper));
  const CleanedPage page = CleanLinePage(sheet);
  // The shapes span 100..1100 x 100..840 of their 1200x900 canvas.
  const QRect drawn(corner + QPoint(67, 67), corner + QPoint(733, 560));
  EXPECT_NEAR(page.sourceRect.left(), drawn.left(), 8);
  EXPECT_NEAR(page.sourceRect.right(), drawn.right(), 8);
  EXPECT_NEAR(page.sourceRect.top(), drawn.top(), 8);
  EXPECT_NEAR(page.sourceRect.bottom(), drawn.bottom(), 8);
  // Fitted by its height with the proportions kept, centred, only a narrow margin left.
  const QRect placed = page.placedRect;
  EXPECT_NEAR(double(placed.width()) / placed.height(), double(page.sourceRect.width()) / page.sourceRect.height(),
              0.01);
  EXPECT_NEAR(placed.center().x(), 800, 1);
  EXPECT_NEAR(placed.center().y(), 600, 1);
  EXPECT_GT(placed.height(), 1100);
  EXPECT_LE(placed.height(), 1200);
  const CleanedPage inDrawing{page.image, page.sourceRect.translated(-corner), placed};
  const QStringList problems = CompareAreas(CleanDrawing(QSize(800, 600)), inDrawing);
  EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(CleanPage, AColourPictureBecomesItsDarkOutlines) {
  // Coloured shapes with dark outlines, and two colours meeting without a line between them.
  QImage picture(1200, 900, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(30, 20, 20), 4));
    painter.setBrush(QColor(230, 40, 40));  // red
    painter.drawEllipse(QPointF(300, 300), 200, 200);
    painter.setBrush(QColor(250, 220, 40));  // yellow
    painter.drawRect(QRectF(650, 120, 450, 400));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 140, 230));  // blue, meeting the yellow with no outline
    painter.drawRect(QRectF(660, 320, 430, 190));
  }
  const CleanedPage page = CleanLinePage(ThroughJpeg(picture, 80));
  std::vector<qsizetype> sizes;
  PaperLabels(page.image, &sizes);
  std::erase_if(sizes, [](qsizetype s) { return s < kColourablePixels; });
  EXPECT_EQ(sizes.size(), 3u) << "the outside, the circle and the rectangle (yellow and blue as one)";
  EXPECT_TRUE(OnlyBlackAndWhite(page.image));
}

TEST(CleanPage, RefusesEmptyPicturesAndPagesWithoutLines) {
  const auto problemOf = [](const QImage& image, CleanOptions options = {}) {
    try {
      CleanLinePage(image, options);
    } catch (const ImportError& error) {
      EXPECT_FALSE(QString::fromStdString(error.what()).isEmpty());
      return int(error.problem());
    }
    return -1;
  };
  EXPECT_EQ(problemOf(QImage()), int(ImportProblem::Empty));
  // Grey shaded paper with JPEG noise and dust, but no line.
  Spoiling blank;
  blank.lineWidth = 0.01;
  blank.ink = QColor(205, 205, 205);
  blank.specks = false;
  const QImage paper = SpoiltDrawing(QSize(1200, 900), blank);
  EXPECT_EQ(problemOf(paper), int(ImportProblem::NoLines));
  QImage dusty = paper;
  {
    QPainter painter(&dusty);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int i = 0; i < 30; ++i) painter.drawEllipse(QPointF(40 + i * 37, 30 + (i * 71) % 840), 1.2, 1.2);
  }
  EXPECT_EQ(problemOf(dusty), int(ImportProblem::NoLines));
  // The blank new-picture page may have no lines: it comes out white.
  CleanOptions blankPage;
  blankPage.requireLines = false;
  const CleanedPage white = CleanLinePage(paper, blankPage);
  EXPECT_EQ(white.image.size(), QSize(1600, 1200));
  EXPECT_EQ(white.image.pixel(800, 600), qRgb(255, 255, 255));
  EXPECT_TRUE(OnlyBlackAndWhite(white.image));
}

}  // namespace pinxel
