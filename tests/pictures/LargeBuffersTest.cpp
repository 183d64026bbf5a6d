#include "pictures/LargeBuffers.h"

#include <gtest/gtest.h>

#include <vector>

namespace pinxel {

// A large image from the huge-page memory behaves like any other: every pixel writable,
// copies independent once written, the memory released with the last copy (the sanitizer
// run would see a leak or a use after release).
TEST(LargeBuffers, LargeImagesBehaveLikeOrdinaryOnes) {
  for (const QSize size : {QSize(3, 2), QSize(1600, 1200), QSize(3189, 1738), QSize(4097, 1025)}) {
    QImage image = NewLargeImage(size.width(), size.height(), QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull()) << size.width();
    EXPECT_EQ(image.size(), size);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_GE(image.bytesPerLine(), size.width() * 4);
    image.fill(qRgb(10, 20, 30));
    image.setPixel(size.width() - 1, size.height() - 1, qRgb(1, 2, 3));
    QImage copy = image;
    image.setPixel(0, 0, qRgb(200, 0, 0));
    EXPECT_EQ(copy.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(copy.pixel(size.width() - 1, size.height() - 1), qRgb(1, 2, 3));
    EXPECT_EQ(image.pixel(0, 0), qRgb(200, 0, 0));
  }
  EXPECT_TRUE(NewLargeImage(0, 10, QImage::Format_RGB32).isNull());
  EXPECT_TRUE(NewLargeImage(10, 10, QImage::Format_Invalid).isNull());
}

TEST(LargeBuffers, AdvisingAnyRangeIsHarmless) {
  std::vector<char> small(100);
  AdviseHugePages(small.data(), small.size());
  std::vector<char> large(std::size_t(9) << 20, 'x');
  AdviseHugePages(large.data() + 3, large.size() - 7);
  AdviseHugePages(nullptr, 0);
  EXPECT_EQ(large[large.size() / 2], 'x');
}

}  // namespace pinxel
