/*
 * Tests FindLastWhitePixel against a brute-force reference. The reference finds the leftmost white
 * pixel in the lowest row that has any white, and returns (-1, -1) when no pixel is white. Seeded
 * random images, fixed images and a non-RGB32 format are checked against it.
 */
#include "colouring/WhitePixel.h"

#include <gtest/gtest.h>
#include <random>

namespace pinxel {

namespace {

// Every row from the top, the last find wins.
QPoint ReferenceLastWhite(const QImage& image) {
  // Stays (-1, -1) when no pixel matches, including for an image of zero size.
  QPoint result(-1, -1);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xffffff) == 0xffffff) {
        result = {x, y};
        // Leaves only the row, so each lower row with white overwrites the result with its
        // leftmost white.
        break;
      }
  return result;
}

TEST(WhitePixel, MatchesTheTopDownScanOnRandomImages) {
  // The fixed seed makes all 200 rounds the same on every run.
  std::mt19937 random(11);
  // Each of these is one or more levels short of white in some channel, so only exact 255s may
  // match.
  const QRgb almostWhite[] = {qRgb(254, 255, 255), qRgb(255, 254, 255), qRgb(255, 255, 254), qRgb(253, 249, 249)};
  for (int round = 0; round < 200; ++round) {
    const int width = 1 + int(random() % 50), height = 1 + int(random() % 50);
    // Ranges from 0 to 29 per thousand, so some images hold no white and test the (-1, -1) result.
    const int whitePerMille = int(random() % 30);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        image.setPixel(x, y, int(random() % 1000) < whitePerMille ? qRgb(255, 255, 255) : almostWhite[random() % 4]);
    ASSERT_EQ(FindLastWhitePixel(image), ReferenceLastWhite(image)) << "round " << round;
  }
}

TEST(WhitePixel, FindsTheBottomLeftOfAWhiteBottomRow) {
  QImage image(20, 10, QImage::Format_RGB32);
  image.fill(Qt::white);
  EXPECT_EQ(FindLastWhitePixel(image), QPoint(0, 9));
  // Blackening the corner moves the answer one step right, to (1, 9), still in the bottom row.
  image.setPixel(0, 9, qRgb(0, 0, 0));
  EXPECT_EQ(FindLastWhitePixel(image), QPoint(1, 9));
}

TEST(WhitePixel, NoWhiteGivesMinusOne) {
  QImage image(20, 10, QImage::Format_RGB32);
  image.fill(qRgb(253, 249, 249));
  EXPECT_EQ(FindLastWhitePixel(image), QPoint(-1, -1));
  // A null QImage has no pixels and must give the same result as an image without white.
  EXPECT_EQ(FindLastWhitePixel(QImage()), QPoint(-1, -1));
}

TEST(WhitePixel, OtherFormatsAreSearchedToo) {
  // RGB888 stores three bytes per pixel, so the search must also work outside 32-bit layouts.
  QImage image(5, 5, QImage::Format_RGB888);
  image.fill(Qt::black);
  image.setPixel(3, 2, qRgb(255, 255, 255));
  EXPECT_EQ(FindLastWhitePixel(image), QPoint(3, 2));
}

}  // namespace

}  // namespace pinxel
