// The checker behind the bundled-picture tests, on drawings small enough to reason about:
// it must see the areas a fill sees and notice when a rescale opens a line.
#include "tests/art/AreaMap.h"
#include "tests/art/LeakCheck.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace pinxel {

namespace {
// A white 400x300 page split by a black vertical line `width` pixels wide at x = 200.
QImage SplitPage(int width) {
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.fillRect(200, 0, width, 300, Qt::black);
  return image;
}
}  // namespace

TEST(LeakCheck, FindsTheAreasAFillSees) {
  QImage image = SplitPage(12);
  // A ring, and a corner pixel whose only white neighbour is diagonal: a fill never steps there.
  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 10));
  painter.drawEllipse(QPoint(100, 150), 60, 60);
  painter.end();
  image.setPixel(1, 0, qRgb(0, 0, 0));
  image.setPixel(0, 1, qRgb(0, 0, 0));

  const std::vector<Area> areas = FindAreas(image);
  ASSERT_EQ(areas.size(), 4u);  // in scan order: the corner pixel, left, right, the ring's hole
  EXPECT_EQ(areas[0].pixels, 1);
  EXPECT_EQ(areas[0].bounds, QRect(0, 0, 1, 1));
  const Area& right = areas[2];
  EXPECT_EQ(right.bounds, QRect(212, 0, 188, 300));
  EXPECT_EQ(right.clearance, 94);  // half of its 188-pixel width
  EXPECT_TRUE(right.seed.x() == 305 || right.seed.x() == 306) << right.seed.x();
  EXPECT_TRUE(QRect(40, 90, 121, 121).contains(areas[3].bounds));
}

TEST(LeakCheck, AThinLineOpensWhenShrunkAThickOneHolds) {
  struct Case {
    int lineWidth;
    QSize size;
    bool leaks;
  };
  const Case cases[] = {
      {1, {160, 120}, true},   // a one-pixel line falls between the samples
      {1, {400, 300}, false},  // at its own size nothing changes
      {12, {160, 120}, false},
      {12, {1920, 1080}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "line " << c.lineWidth << " at " << c.size.width() << "x" << c.size.height());
    const QImage page = SplitPage(c.lineWidth);
    const std::vector<Area> areas = FindAreas(page);
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(!FindLeaks(page, areas, c.size).isEmpty(), c.leaks);
  }
}

// The rescale of a colouring keeps even a one-pixel line closed, shrunk far and grown back.
TEST(LeakCheck, TheColouringsRescaleKeepsAThinLineClosed) {
  const QImage page = SplitPage(1);
  const std::vector<Area> areas = FindAreas(page);
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_FALSE(FindLeaks(page, areas, {160, 120}).isEmpty());  // the plain rescale opens it
  for (const std::vector<QSize>& trip : {std::vector<QSize>{{160, 120}},
                                         {{160, 120}, {1000, 700}},
                                         {{37, 23}, {1920, 1080}},
                                         {{399, 301}, {401, 299}, {400, 300}}})
    EXPECT_TRUE(FindLeaksAfterRescales(page, areas, trip).isEmpty())
        << trip.back().width() << "x" << trip.back().height();
}

}  // namespace pinxel
