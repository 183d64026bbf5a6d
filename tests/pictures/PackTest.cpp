/*
 * Tests the pack import path: turning a drawing into line art with a luminance threshold, writing
 * a picture file from a header and a 24-bit BMP and reading it back, sizing SVG line drawings, and
 * the check that warns when a dividing line would break after rescaling. Each test builds its
 * input in memory or in its own temporary folder, so no test depends on another.
 */
#include "import/pack/PackImage.h"
#include "import/pack/PackLineCheck.h"
#include "pictures/BlockStreamWriter.h"
#include "pictures/Bmp.h"
#include "pictures/PictureFiles.h"
#include "tests/pictures/PictureTestData.h"
#include "tests/support/TestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace pinxel {

using namespace pinxel::test;

namespace {
// White paper with a black frame and one dividing line of the given width.
QImage TwoAreas(int width, int height, int lineWidth) {
  // The frame is 8 pixels on every edge and the dividing line is centred: for width 400 and
  // lineWidth 6 it covers x = 200 - 3 = 197 through 202, leaving closed white areas on the left
  // and right, which CountAreas counts as 2.
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.fillRect(0, 0, width, 8, Qt::black);
  painter.fillRect(0, height - 8, width, 8, Qt::black);
  painter.fillRect(0, 0, 8, height, Qt::black);
  painter.fillRect(width - 8, 0, 8, height, Qt::black);
  painter.fillRect(width / 2 - lineWidth / 2, 0, lineWidth, height, Qt::black);
  return image;
}
}  // namespace

TEST(Pack, LineArtIsPureBlackAndWhiteOrKeepsItsColours) {
  QImage drawing(4, 1, QImage::Format_RGB32);
  drawing.setPixel(0, 0, qRgb(20, 20, 20));
  drawing.setPixel(1, 0, qRgb(200, 200, 200));
  // Pixels darker than the threshold become black. At 128 the grey 20 and the red (76) turn black
  // and 200 turns white. With colours kept at 50, the 200 grey and the red (76 ≥ 50) stay as drawn
  // and only the blue (29) turns black.
  drawing.setPixel(2, 0, qRgb(255, 0, 0));  // luminance 76
  drawing.setPixel(3, 0, qRgb(0, 0, 255));  // luminance 29
  const QImage plain = MakeLineArt(drawing, 128, false);
  EXPECT_EQ(plain.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(plain.pixel(1, 0), qRgb(255, 255, 255));
  EXPECT_EQ(plain.pixel(2, 0), qRgb(0, 0, 0));
  const QImage coloured = MakeLineArt(drawing, 50, true);
  EXPECT_EQ(coloured.pixel(1, 0), qRgb(200, 200, 200));
  EXPECT_EQ(coloured.pixel(2, 0), qRgb(255, 0, 0));
  EXPECT_EQ(coloured.pixel(3, 0), qRgb(0, 0, 0));
}

TEST(Pack, PictureFileRoundTripsThroughTheReader) {
  const QString folder = MakeTempFolder("pack");
  const QImage art = MakeLineArt(TwoAreas(400, 300, 6), 128, false);
  WriteBytes(folder + "/two.pinx", MakePictureFile(MakeHeader(1, 7, 3), EncodeBmp24(art)));
  QImage bitmap;
  PictureHeader header;
  QByteArray loadStream;
  // false reads the picture file itself, and the header's third value, 3, comes back as the kind.
  LoadPicture(bitmap, folder + "/two.pinx", false, header, loadStream);
  EXPECT_EQ(bitmap, art);
  EXPECT_EQ(header.PictureKind, 3u);
  EXPECT_EQ(CountAreas(art), 2);
}

TEST(Pack, SvgWithoutASizeIsDrawnAt1600x1200) {
  const QString folder = MakeTempFolder("svg");
  // The viewBox of 160x120 is drawn ten times larger, so the stroke at x = 10 lands near pixel 100
  // and the unfilled centre stays white. Given width and height are used instead, and an explicit
  // size overrides both.
  WriteBytes(folder + "/a.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 160 120">
      <rect x="10" y="10" width="140" height="100" fill="none" stroke="black" stroke-width="2"/></svg>)");
  const QImage image = LoadLineDrawing(folder + "/a.svg");
  EXPECT_EQ(image.size(), QSize(1600, 1200));
  EXPECT_EQ(image.pixel(100, 600), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(800, 600), qRgb(255, 255, 255));
  WriteBytes(folder + "/b.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="320" height="240"
      viewBox="0 0 160 120"/>)");
  EXPECT_EQ(LoadLineDrawing(folder + "/b.svg").size(), QSize(320, 240));
  EXPECT_EQ(LoadLineDrawing(folder + "/b.svg", QSize(64, 48)).size(), QSize(64, 48));
  EXPECT_THROW(LoadLineDrawing(folder + "/missing.svg"), std::runtime_error);
}

// A dividing line must stay closed after bilinear rescaling to 640x480: at 1600x1200
// the samples lie 2.5 pixels apart, so 3 pixels can fall between them and 4 cannot.
TEST(Pack, WarnsOnlyWhenALineBreaksAtTheSmallestPaintArea) {
  // Only 640x480 is checked here, so the 2-pixel line must raise the warning. The 4-pixel line
  // must pass every size in the full checked list.
  const QList<QSize> smallest = {QSize(640, 480)};
  const QStringList thin = CheckLines(MakeLineArt(TwoAreas(1600, 1200, 2), 128, false), smallest);
  ASSERT_FALSE(thin.isEmpty());
  EXPECT_TRUE(thin.join('\n').contains("run into each other")) << thin.join('\n').toStdString();
  EXPECT_TRUE(CheckLines(MakeLineArt(TwoAreas(1600, 1200, 4), 128, false), CheckedPaintAreaSizes()).isEmpty());
}

}  // namespace pinxel
