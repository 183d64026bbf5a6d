// The mask operations of the line-drawing cleaning against their definitions, pixel by pixel,
// on random masks with the image edge close by: a disk of a fractional radius, the edge neither
// ink (growing) nor paper (shrinking), the edge smoothing as two rounded box passes.
#include "import/MaskOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace pinxel {

namespace {
Plane RandomMask(int width, int height, double inkShare, unsigned seed) {
  std::mt19937 random(seed);
  std::bernoulli_distribution ink(inkShare);
  Plane mask(width, height);
  for (uint8_t& v : mask.data) v = ink(random) ? 1 : 0;
  return mask;
}

// Whether some pixel within `radius` of (x, y), inside the image, has the value `wanted`.
bool AnyWithin(const Plane& mask, int x, int y, double radius, uint8_t wanted) {
  const int reach = int(std::floor(radius + 1e-9));
  const int squared = int(std::floor(radius * radius + 1e-9));
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (dx * dx + dy * dy <= squared && nx >= 0 && ny >= 0 && nx < mask.width && ny < mask.height &&
          mask.at(nx, ny) == wanted)
        return true;
    }
  return false;
}

// A box mean of +-radius along one axis, outside the image 0, rounded to the nearest whole value.
Plane BoxPass(const Plane& in, int radius, bool across) {
  Plane out(in.width, in.height);
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      int sum = 0;
      for (int d = -radius; d <= radius; ++d) {
        const int nx = across ? x + d : x, ny = across ? y : y + d;
        if (nx >= 0 && ny >= 0 && nx < in.width && ny < in.height) sum += in.at(nx, ny);
      }
      out.at(x, y) = uint8_t(std::lround(double(sum) / (2 * radius + 1)));
    }
  return out;
}
}  // namespace

TEST(MaskOps, DilateAndErodeAreTheDiskOfTheirRadius) {
  for (const double radius : {0.5, 1.0, 1.5, 2.0, 3.0, 4.6, 7.5, 16.9, 17.0, 23.4}) {
    for (const double share : {0.02, 0.5, 0.97}) {
      const Plane mask = RandomMask(37, 23, share, unsigned(radius * 100 + share * 10));
      const Plane grown = Dilate(mask, radius), shrunk = Erode(mask, radius);
      ASSERT_EQ(grown.width, mask.width);
      ASSERT_EQ(shrunk.height, mask.height);
      for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
          ASSERT_EQ(grown.at(x, y), AnyWithin(mask, x, y, radius, 1) ? 1 : 0) << radius << " at " << x << "," << y;
          ASSERT_EQ(shrunk.at(x, y), AnyWithin(mask, x, y, radius, 0) ? 0 : 1) << radius << " at " << x << "," << y;
        }
    }
  }
}

TEST(MaskOps, SmoothEdgesIsTwoRoundedBoxBlursCutAtHalf) {
  for (const int radius : {1, 2, 3}) {
    Plane mask = RandomMask(41, 29, 0.4, unsigned(radius));
    Plane expected = mask;
    for (uint8_t& v : expected.data) v = v ? 255 : 0;
    for (int pass = 0; pass < 2; ++pass) expected = BoxPass(BoxPass(expected, radius, true), radius, false);
    for (uint8_t& v : expected.data) v = v >= 128 ? 1 : 0;
    SmoothEdges(mask, radius);
    EXPECT_EQ(mask.data, expected.data) << radius;
  }
}

TEST(MaskOps, EmptyMasksAndRadiiBelowOneChangeNothing) {
  const Plane none;
  EXPECT_TRUE(Dilate(none, 3).data.empty());
  EXPECT_TRUE(Erode(none, 3).data.empty());
  Plane empty;
  SmoothEdges(empty, 2);
  EXPECT_TRUE(empty.data.empty());
  const Plane mask = RandomMask(9, 7, 0.5, 1);
  EXPECT_EQ(Dilate(mask, 0.9).data, mask.data);
  EXPECT_EQ(Erode(mask, 0.9).data, mask.data);
}

}  // namespace pinxel
