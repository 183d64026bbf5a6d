#include "art/ui/Art.h"

#include <QImage>
#include <gtest/gtest.h>

namespace pinxel {

namespace {

// How much of the image has paint.
double OpaqueShare(const QImage& image) {
  qsizetype opaque = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 128;
  }
  return double(opaque) / (image.width() * image.height());
}

TEST(Art, EveryControlHasExactlyItsStatePictures) {
  const auto controls = ArtControlStates();
  ASSERT_EQ(controls.size(), 33);
  for (const auto& [name, states] : controls) {
    for (QChar state : {QChar('N'), QChar('H'), QChar('D')}) {
      const ButtonPicture picture = ArtPicture(name, state);
      ASSERT_EQ(picture.IsEmpty(), !states.contains(state)) << name.toStdString() << ' ' << char(state.unicode());
      if (picture.IsEmpty()) continue;
      const QImage image = picture.Render(QSize(90, 70));
      EXPECT_GT(OpaqueShare(image), 0.15) << name.toStdString() << ' ' << char(state.unicode());
    }
  }
  EXPECT_TRUE(ArtPicture("NoSuchControl", 'N').IsEmpty());
  EXPECT_TRUE(ArtPicture("Image18", 'N').IsEmpty());
  EXPECT_TRUE(ArtPicture("ILeft", 'X').IsEmpty());
}

// The states of one button must look different, or the child sees no answer.
TEST(Art, HotAndDownDifferFromNormal) {
  for (const char* name : {"ImgKonec", "ILeft", "IAll", "Image2", "IInfo"}) {
    const QImage normal = ArtPicture(name, 'N').Render(QSize(60, 60));
    for (QChar state : {QChar('H'), QChar('D')}) {
      const ButtonPicture picture = ArtPicture(name, state);
      if (!picture.IsEmpty()) {
        EXPECT_NE(picture.Render(QSize(60, 60)), normal) << name;
      }
    }
  }
}

// The background is stretched with the window; the label, paint area, scale and swatch
// sit on its white fields at any stretch.
TEST(Art, BackgroundHasWhiteFieldsUnderTheControls) {
  const ButtonPicture background = ArtPicture("Image1", 'N');
  const QRect fields[] = {{77, 22, 180, 24}, {76, 65, 748, 554}, {846, 65, 35, 555}, {792, 635, 90, 25}};
  for (const QSize size : {QSize(901, 689), QSize(1280, 1024), QSize(1920, 1080)}) {
    const QImage image = background.Render(size);
    const double sx = size.width() / 901.0, sy = size.height() / 689.0;
    for (const QRect& field : fields) {
      // Well inside each field (a pixel of anti-aliasing at its edge is fine).
      const QRect inner(qCeil(field.left() * sx) + 2, qCeil(field.top() * sy) + 2, int(field.width() * sx) - 4,
                        int(field.height() * sy) - 4);
      for (const QPoint p :
           {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight(), inner.center()}) {
        EXPECT_EQ(image.pixel(p), qRgb(255, 255, 255)) << size.width() << ": " << p.x() << ',' << p.y();
      }
    }
    EXPECT_EQ(OpaqueShare(image), 1.0);  // the frame covers the whole window
  }
}

TEST(Art, CrayonsShowTheirColour) {
  const QRgb colours[] = {qRgb(221, 4, 4), qRgb(12, 12, 12), qRgb(253, 249, 249), qRgb(153, 153, 153)};
  const int indexes[] = {0, 9, 8, 15};
  for (int i = 0; i < 4; ++i) {
    const QImage image = CrayonPicture(indexes[i], 'N').Render(QSize(65, 65)).convertToFormat(QImage::Format_ARGB32);
    int matching = 0;
    for (int y = 0; y < 65; ++y) {
      for (int x = 0; x < 65; ++x) matching += image.pixel(x, y) == colours[i];
    }
    EXPECT_GT(matching, 200) << "crayon " << indexes[i];
  }
  EXPECT_TRUE(CrayonPicture(16, 'N').IsEmpty());
  EXPECT_TRUE(CrayonPicture(-1, 'N').IsEmpty());
}

TEST(Art, AboutWindowPicturesAndIcon) {
  for (const char* name : {"title", "close_N", "close_H", "settings", "speaker"}) {
    const ButtonPicture picture = AboutPicture(name);
    ASSERT_FALSE(picture.IsEmpty()) << name;
    EXPECT_GT(OpaqueShare(picture.Render(QSize(80, 60))), 0.1) << name;
  }
  const QImage title = AboutPicture("title").Render(QSize(580, 380));
  EXPECT_EQ(OpaqueShare(title), 1.0);
  // The link line (blue) and the version line (black) are drawn over the artwork: the
  // artwork keeps a light, calm ground there so a parent can read them.
  for (const QRect& line : {QRect(311, 270, 240, 13), QRect(8, 363, 173, 13)}) {
    for (int y = line.top(); y <= line.bottom(); ++y) {
      for (int x = line.left(); x <= line.right(); ++x) {
        ASSERT_GT(qGray(title.pixel(x, y)), 200) << x << ',' << y;
      }
    }
  }
  EXPECT_TRUE(AboutPicture("nothing").IsEmpty());
  EXPECT_FALSE(AppIcon().isNull());
}

}  // namespace

}  // namespace pinxel
