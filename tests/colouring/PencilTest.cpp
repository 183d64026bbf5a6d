/*
 * Checks DrawPencilSegment on white pages. Strokes must be pure black and PencilWidth wide with
 * round ends, must be clipped to the image, must be empty for a zero-length segment, and must be
 * whole enough that FloodFillBorder cannot cross them.
 */
#include "colouring/FloodFill.h"
#include "colouring/Pencil.h"

#include <gtest/gtest.h>

namespace pinxel {

namespace {

QImage WhitePage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// Every pixel either untouched or exactly black, and all changes inside the returned rect.
void ExpectCleanStroke(const QImage& before, const QImage& after, const QRect& changed) {
  // Every changed pixel must be exactly (0,0,0) and lie inside the returned rectangle, since a
  // grey edge pixel would not hold back a fill.
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x) {
      const QRgb pixel = after.pixel(x, y);
      if (pixel == before.pixel(x, y)) continue;
      ASSERT_EQ(pixel, qRgb(0, 0, 0)) << x << "," << y;
      ASSERT_TRUE(changed.contains(x, y)) << x << "," << y;
    }
}

TEST(Pencil, DrawsPureBlackFivePixelsWideWithRoundEnds) {
  QImage image = WhitePage(60, 40);
  const QImage before = image;
  const QRect changed = DrawPencilSegment(image, {10, 20}, {40, 20});
  ExpectCleanStroke(before, image, changed);
  // Across the middle: five rows of black.
  int blackRows = 0;
  for (int y = 0; y < 40; ++y) blackRows += image.pixel(25, y) == qRgb(0, 0, 0);
  EXPECT_EQ(blackRows, PencilWidth);
  // Round ends reach past the end points, but not as far as a square cap's corners.
  EXPECT_EQ(image.pixel(8, 20), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(42, 20), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(8, 18), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(42, 22), qRgb(255, 255, 255));
}

TEST(Pencil, DiagonalAndSteepSegmentsHaveNoGreyPixels) {
  for (const auto& [from, to] : std::vector<std::pair<QPoint, QPoint>>{
           {{3, 3}, {50, 31}}, {{40, 2}, {41, 37}}, {{55, 5}, {5, 35}}, {{20, 20}, {21, 21}}}) {
    QImage image = WhitePage(60, 40);
    // A near-black pixel lies under some of these strokes. If a stroke changes it, it must become
    // pure black.
    image.setPixel(30, 20, qRgb(12, 12, 12));
    const QImage before = image;
    const QRect changed = DrawPencilSegment(image, from, to);
    EXPECT_FALSE(changed.isEmpty());
    ExpectCleanStroke(before, image, changed);
    EXPECT_EQ(image.pixel(from), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(to), qRgb(0, 0, 0));
  }
}

TEST(Pencil, ZeroLengthSegmentDrawsNothing) {
  QImage image = WhitePage(10, 10);
  // A click without movement draws no dot and returns an empty rectangle.
  EXPECT_TRUE(DrawPencilSegment(image, {5, 5}, {5, 5}).isEmpty());
  EXPECT_EQ(image, WhitePage(10, 10));
}

TEST(Pencil, SegmentsLeavingTheImageAreCut) {
  QImage image = WhitePage(30, 20);
  const QImage before = image;
  const QRect changed = DrawPencilSegment(image, {-50, 10}, {80, 10});
  // A horizontal stroke through row 10 covers rows 8 to 12, cut to the page's 30 columns.
  EXPECT_EQ(changed, QRect(0, 8, 30, 5));
  ExpectCleanStroke(before, image, changed);
  EXPECT_TRUE(DrawPencilSegment(image, {-50, -50}, {-40, -60}).isEmpty());
  QImage empty;
  EXPECT_TRUE(DrawPencilSegment(empty, {0, 0}, {5, 5}).isEmpty());
}

TEST(Pencil, StrokeSplitsAnAreaForLaterFills) {
  QImage image = WhitePage(50, 50);
  // A polyline from the top edge to the bottom edge, with a sharp bend.
  DrawPencilSegment(image, {10, -3}, {40, 25});
  DrawPencilSegment(image, {40, 25}, {12, 53});
  const auto filled = FloodFillBorder(image, {0, 25}, qRgb(255, 0, 0));
  ASSERT_TRUE(filled.has_value());
  EXPECT_EQ(image.pixel(49, 25), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(0, 49), qRgb(255, 0, 0));
  // The fill keeps left of the bend near x = 40, well short of 45.
  EXPECT_LT(filled->right(), 45);
}

}  // namespace

}  // namespace pinxel
