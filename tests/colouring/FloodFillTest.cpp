#include "colouring/FloodFill.h"

#include "PixelArt.h"

#include <cmath>
#include <gtest/gtest.h>
#include <queue>
#include <random>

namespace pinxel {

using namespace colouring_test;

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

struct ArtCase {
  const char* name;
  QStringList before;
  QPoint start;
  QRgb colour;
  QStringList after;
  QRect changed;
};

class FloodFillArt : public ::testing::TestWithParam<ArtCase> {};

TEST_P(FloodFillArt, PaintsExactlyTheArea) {
  const ArtCase& c = GetParam();
  QImage image = FromArt(c.before);
  const auto changed = FloodFillBorder(image, c.start, c.colour);
  ASSERT_TRUE(changed.has_value());
  EXPECT_EQ(ToArt(image), c.after);
  EXPECT_EQ(*changed, c.changed);
}

// Each picture as a grid of rows, one row a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, FloodFillArt,
    ::testing::Values(
        // A diagonal step of a line keeps the two sides apart.
        ArtCase{"DiagonalGap",
                {"..#...",
                 "...#..",
                 "....#.",
                 ".....#"},
                {0, 3}, kRed,
                {"rr#...",
                 "rrr#..",
                 "rrrr#.",
                 "rrrrr#"},
                QRect(0, 0, 5, 4)},
        // Black crayon and grey edge pixels are paper to the fill; only (0,0,0) bounds it.
        ArtCase{"CrayonBlackAndGreyAreFilled",
                {"#####",
                 "#kkg#",
                 "#k.g#",
                 "#####"},
                {2, 2}, kRed,
                {"#####",
                 "#rrr#",
                 "#rrr#",
                 "#####"},
                QRect(1, 1, 3, 2)},
        // Two areas of different colours joined without a black border are recoloured together.
        ArtCase{"MergedAreasRecoloured",
                {"bbb..#.",
                 "bbb..#.",
                 "#####.#"},
                {0, 0}, kRed,
                {"rrrrr#.",
                 "rrrrr#.",
                 "#####.#"},
                QRect(0, 0, 5, 2)},
        // Pixels that already have the colour are crossed, not treated as a wall.
        ArtCase{"AreaPartlyOfTheColourAlready",
                {".r.#.",
                 "rrr#.",
                 "..r#.",
                 "r.r#."},
                {0, 0}, kRed,
                {"rrr#.",
                 "rrr#.",
                 "rrr#.",
                 "rrr#."},
                QRect(0, 0, 3, 4)},
        ArtCase{"ColourBandCutsAreaButIsCrossed",
                {"......",
                 "rrrrrr",
                 "......"},
                {0, 0}, kRed,
                {"rrrrrr",
                 "rrrrrr",
                 "rrrrrr"},
                QRect(0, 0, 6, 3)},
        // Areas reaching the image's edges stop there, also going back upward around a wall.
        ArtCase{"TouchesEveryEdge",
                {"...#..",
                 ".#.#.#",
                 ".#...#",
                 ".####."},
                {4, 0}, kBlue,
                {"bbb#bb",
                 "b#b#b#",
                 "b#bbb#",
                 "b####."},
                QRect(0, 0, 6, 4)},
        // A spiral: the span fill has to turn back several times.
        ArtCase{"Spiral",
                {".......",
                 "######.",
                 ".....#.",
                 ".###.#.",
                 ".#...#.",
                 ".#####.",
                 "......."},
                {0, 0}, kRed,
                {"rrrrrrr",
                 "######r",
                 "rrrrr#r",
                 "r###r#r",
                 "r#rrr#r",
                 "r#####r",
                 "rrrrrrr"},
                QRect(0, 0, 7, 7)},
        ArtCase{"SinglePixel",
                {"###",
                 "#.#",
                 "###"},
                {1, 1}, kRed,
                {"###",
                 "#r#",
                 "###"},
                QRect(1, 1, 1, 1)}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST(FloodFill, RefusesStartOnBorderOrOutside) {
  const QStringList art = {"#.", ".."};
  for (const QPoint start : {QPoint(0, 0), QPoint(-1, 0), QPoint(2, 1), QPoint(0, 2)}) {
    QImage image = FromArt(art);
    EXPECT_FALSE(FloodFillBorder(image, start, kRed).has_value()) << start.x() << "," << start.y();
    EXPECT_EQ(ToArt(image), art);
  }
  QImage empty;
  EXPECT_FALSE(FloodFillBorder(empty, {0, 0}, kRed).has_value());
}

TEST(FloodFill, ClassifiesTheStart) {
  const QImage image = FromArt({"#.r"});
  EXPECT_EQ(ClassifyFillStart(image, {0, 0}, kRed), FillStart::Border);
  EXPECT_EQ(ClassifyFillStart(image, {1, 0}, kRed), FillStart::Fillable);
  EXPECT_EQ(ClassifyFillStart(image, {2, 0}, kRed), FillStart::SameColour);
  EXPECT_EQ(ClassifyFillStart(image, {3, 0}, kRed), FillStart::Outside);
  EXPECT_EQ(ClassifyFillStart(QImage(), {0, 0}, kRed), FillStart::Outside);
}

TEST(FloodFill, OtherFormatsAreFilledAsRgb32) {
  QImage image = FromArt({".#.", ".#."}).convertToFormat(QImage::Format_RGB888);
  ASSERT_TRUE(FloodFillBorder(image, {0, 0}, kRed).has_value());
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
  EXPECT_EQ(ToArt(image), QStringList({"r#.", "r#."}));
}

TEST(FloodFill, DoesNotWriteIntoAnImageSharedWithACopy) {
  QImage image = FromArt({"..", ".."});
  const QImage copy = image;
  ASSERT_TRUE(FloodFillBorder(image, {0, 0}, kRed).has_value());
  EXPECT_EQ(ToArt(copy), QStringList({"..", ".."}));
}

// The area by the definition: a breadth-first walk with a visited mask.
QImage ReferenceFill(QImage image, QPoint start, QRgb colour, QRect& changed) {
  std::vector<char> seen(std::size_t(image.width()) * image.height());
  std::queue<QPoint> queue;
  auto visit = [&](QPoint p) {
    if (!image.rect().contains(p) || (image.pixel(p) & 0xffffff) == 0) return;
    char& s = seen[std::size_t(p.y()) * image.width() + p.x()];
    if (s) return;
    s = 1;
    queue.push(p);
  };
  visit(start);
  changed = QRect();
  while (!queue.empty()) {
    const QPoint p = queue.front();
    queue.pop();
    image.setPixel(p, colour);
    changed |= QRect(p, QSize(1, 1));
    for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) visit(p + d);
  }
  return image;
}

// Random pictures of black, white, grey and the fill colour itself, at several densities
// of black: every pixel must match the walk above, and every pixel must stay opaque.
TEST(FloodFill, MatchesTheDefinitionOnRandomImages) {
  std::mt19937 random(7);
  const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(200, 200, 200), kRed};
  for (int round = 0; round < 400; ++round) {
    // Narrow and wide, so runs cross the fill's 64-pixel words.
    const int width = 1 + int(random() % (round % 2 ? 40 : 200)), height = 1 + int(random() % 30);
    const int blackPercent = int(random() % 60);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        image.setPixel(x, y, int(random() % 100) < blackPercent ? colours[0] : colours[1 + random() % 3]);
    const QPoint start(int(random() % width), int(random() % height));
    if ((image.pixel(start) & 0xffffff) == 0) continue;
    QRect expectedChanged;
    const QImage expected = ReferenceFill(image, start, kRed, expectedChanged);
    const auto changed = FloodFillBorder(image, start, kRed);
    ASSERT_TRUE(changed.has_value());
    ASSERT_EQ(image, expected) << "round " << round;
    ASSERT_EQ(*changed, expectedChanged) << "round " << round;
  }
}

// A background around a hundred rings (a sky full of stars): the fill goes round every
// ring, into the gaps between neighbouring ones, and never inside; every pixel must match
// the walk above.
TEST(FloodFill, GoesRoundManyIslandsLikeTheDefinition) {
  std::mt19937 random(9);
  const int columns = 12, rows = 9, cell = 23;
  QImage image(columns * cell + 3, rows * cell + 2, QImage::Format_RGB32);
  image.fill(qRgb(255, 255, 255));
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      // Rings of varied size, some touching their cell's edge so that neighbours share a
      // wall and leave pockets of background between them.
      const double outer = 4 + random() % 8, inner = outer - 1.5 - random() % 2;
      const double cx = column * cell + 11 + int(random() % 3) - 1, cy = row * cell + 11 + int(random() % 3) - 1;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const double d = std::hypot(x - cx, (y - cy) * 1.3);
          if (d <= outer && d >= inner) image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
  for (const QPoint start : {QPoint(0, 0), QPoint(image.width() - 1, image.height() / 2)}) {
    QImage work = image;
    QRect expectedChanged;
    const QImage expected = ReferenceFill(work, start, kRed, expectedChanged);
    const auto changed = FloodFillBorder(work, start, kRed);
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(work, expected);
    EXPECT_EQ(*changed, expectedChanged);
    // The middle of a ring stays as it was.
    EXPECT_EQ(work.pixel(11 + 0 * cell, 11), image.pixel(11, 11));
  }
}

}  // namespace

}  // namespace pinxel
