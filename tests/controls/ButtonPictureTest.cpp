#include "controls/ButtonPicture.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

namespace pinxel {

namespace {
const QByteArray RedSquareSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10' width='10' height='10'>"
    "<rect x='0' y='0' width='10' height='5' fill='#ff0000'/></svg>";
}

TEST(ButtonPicture, EmptyForMissingOrBrokenInput) {
  EXPECT_TRUE(ButtonPicture().IsEmpty());
  EXPECT_TRUE(ButtonPicture::FromImage(QImage()).IsEmpty());
  EXPECT_TRUE(ButtonPicture::FromSvgData("").IsEmpty());
  EXPECT_TRUE(ButtonPicture::FromSvgData("<svg this is not").IsEmpty());
  EXPECT_TRUE(ButtonPicture::FromSvgFile("no/such/file.svg").IsEmpty());
  EXPECT_TRUE(ButtonPicture().Render(QSize(5, 5)).isNull());
}

TEST(ButtonPicture, SvgRendersStretchedAtExactlyTheAskedSize) {
  const ButtonPicture picture = ButtonPicture::FromSvgData(RedSquareSvg);
  ASSERT_FALSE(picture.IsEmpty());
  EXPECT_TRUE(picture.IsSvg());
  EXPECT_EQ(picture.NaturalSize(), QSize(10, 10));
  // A non-uniform stretch: the red upper half covers the upper half of any size.
  for (const QSize size : {QSize(40, 20), QSize(7, 300), QSize(3840, 12)}) {
    const QImage image = picture.Render(size);
    ASSERT_EQ(image.size(), size);
    EXPECT_EQ(image.pixel(size.width() / 2, size.height() / 4), qRgb(255, 0, 0)) << size.width();
    EXPECT_EQ(qAlpha(image.pixel(size.width() / 2, size.height() * 3 / 4)), 0) << size.width();
  }
  // Renders of a size seen before come back identical (from the cache) and stay right
  // after other sizes pushed older ones out.
  EXPECT_EQ(picture.Render(QSize(40, 20)), picture.Render(QSize(40, 20)));
}

TEST(ButtonPicture, PaintFillsTheTargetOnTheDevice) {
  const ButtonPicture picture = ButtonPicture::FromSvgData(RedSquareSvg);
  QImage canvas(100, 100, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::white);
  {
    QPainter painter(&canvas);
    painter.translate(10, 10);
    picture.Paint(painter, QRectF(0, 0, 50, 80));
  }
  EXPECT_EQ(canvas.pixel(35, 20), qRgb(255, 0, 0));
  EXPECT_EQ(canvas.pixel(35, 70), qRgb(255, 255, 255));  // transparent half leaves the white
  EXPECT_EQ(canvas.pixel(5, 20), qRgb(255, 255, 255));   // outside the target
}

TEST(ButtonPicture, CopiesShareTheArtworkAndImagesStretch) {
  QImage blue(2, 2, QImage::Format_RGB32);
  blue.fill(qRgb(0, 0, 255));
  const ButtonPicture a = ButtonPicture::FromImage(blue);
  const ButtonPicture copy = a;
  EXPECT_TRUE(copy.SameAs(a));
  EXPECT_FALSE(ButtonPicture::FromImage(blue).SameAs(a));
  EXPECT_FALSE(a.IsSvg());
  const QImage big = a.Render(QSize(30, 10));
  ASSERT_EQ(big.size(), QSize(30, 10));
  EXPECT_EQ(big.pixel(15, 5), qRgb(0, 0, 255));
}

TEST(ButtonPicture, SourceIsMadeAndParsedOnceOnFirstUseOnAnyThread) {
  int made = 0;
  const ButtonPicture picture = ButtonPicture::FromSvgSource([&made] {
    ++made;
    return RedSquareSvg;
  });
  EXPECT_EQ(made, 0);
  EXPECT_TRUE(picture.IsCachedSvg());  // known without parsing
  EXPECT_EQ(made, 0);
  // First use on a worker thread, as the start-up warm-up does; the window then paints it.
  QImage onWorker;
  std::thread([&] { onWorker = picture.Render(QSize(20, 20)); }).join();
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(picture.IsEmpty());
  EXPECT_EQ(picture.NaturalSize(), QSize(10, 10));
  EXPECT_EQ(onWorker, ButtonPicture::FromSvgData(RedSquareSvg).Render(QSize(20, 20)));
  EXPECT_EQ(made, 1);

  const ButtonPicture broken = ButtonPicture::FromSvgSource([] { return QByteArray("<svg this is not"); });
  EXPECT_TRUE(broken.IsEmpty());
  EXPECT_FALSE(broken.IsSvg());
  EXPECT_TRUE(broken.Render(QSize(5, 5)).isNull());
  QImage canvas(4, 4, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  broken.Paint(painter, QRectF(0, 0, 4, 4));  // draws nothing, does not fail
  EXPECT_TRUE(ButtonPicture::FromSvgSource(nullptr).IsEmpty());
}

// A picture drawn straight through the painter gives the pixels of one drawn from its
// render, also when only a part is repainted.
TEST(ButtonPicture, DirectDrawingMatchesTheCachedRender) {
  const QByteArray art =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 90 60' preserveAspectRatio='none'>"
      "<rect width='90' height='60' fill='#d99d5c'/><circle cx='45' cy='30' r='22' fill='#3d8fe0'/></svg>";
  const ButtonPicture cached = ButtonPicture::FromSvgData(art);
  const ButtonPicture direct = ButtonPicture::FromSvgData(art, ButtonPicture::Drawing::Direct);
  EXPECT_TRUE(cached.IsCachedSvg());
  EXPECT_FALSE(direct.IsCachedSvg());
  const auto draw = [](const ButtonPicture& picture, const QRect& clip) {
    QImage canvas(300, 200, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    if (!clip.isNull()) painter.setClipRect(clip);
    picture.Paint(painter, QRectF(0, 0, 300, 200));
    return canvas;
  };
  EXPECT_EQ(draw(direct, {}), draw(cached, {}));
  EXPECT_EQ(draw(direct, QRect(120, 70, 40, 30)), draw(cached, QRect(120, 70, 40, 30)));
}

namespace {
// Artwork whose colours all follow one paint colour in straight lines: the paint itself,
// a shadow mixed 30 % towards brown, a shine 55 % towards white, overlapping and
// antialiased, half transparent in places.
QByteArray PaintedArt(QRgb paint) {
  const auto towards = [](QRgb c, QRgb to, int percent) {
    const auto m = [&](int x, int y) { return x + (y - x) * percent / 100; };
    return qRgb(m(qRed(c), qRed(to)), m(qGreen(c), qGreen(to)), m(qBlue(c), qBlue(to)));
  };
  const auto hex = [](QRgb c) { return QColor(c).name().toLatin1(); };
  return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 30'>"
         "<rect x='2' y='2' width='36' height='26' rx='6' fill='#f0d0a0' stroke='#5b3a1a'/>"
         "<ellipse cx='20' cy='15' rx='14' ry='9' fill='" +
         hex(paint) +
         "'/>"
         "<ellipse cx='22' cy='18' rx='9' ry='5' fill='" +
         hex(towards(paint, qRgb(40, 20, 10), 30)) +
         "' opacity='0.6'/>"
         "<circle cx='14' cy='11' r='3.3' fill='" +
         hex(towards(paint, qRgb(255, 255, 255), 55)) +
         "'/>"
         "</svg>";
}
}  // namespace

// A picture mixed from the black-paint and white-paint renders is, pixel by pixel, the
// picture drawn in that paint, to within the rounding of a few levels.
TEST(ButtonPicture, PaintMixMatchesTheArtworkDrawnInThatPaint) {
  const ButtonPicture black = ButtonPicture::FromSvgData(PaintedArt(qRgb(0, 0, 0)));
  const ButtonPicture white = ButtonPicture::FromSvgData(PaintedArt(qRgb(255, 255, 255)));
  for (const QRgb paint : {qRgb(255, 0, 0), qRgb(3, 200, 90), qRgb(128, 128, 128), qRgb(250, 250, 5)}) {
    const ButtonPicture mixed = ButtonPicture::FromPaintMix(black, white, paint);
    EXPECT_TRUE(mixed.IsCachedSvg());
    EXPECT_EQ(mixed.NaturalSize(), QSize(40, 30));
    const QSize size(97, 71);
    const QImage got = mixed.Render(size);
    const QImage want = ButtonPicture::FromSvgData(PaintedArt(paint)).Render(size);
    ASSERT_EQ(got.size(), want.size());
    int worst = 0;
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) {
        const QRgb a = got.pixel(x, y), b = want.pixel(x, y);
        worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
      }
    EXPECT_LE(worst, 3) << QColor(paint).name().toStdString();
  }
  EXPECT_TRUE(ButtonPicture::FromPaintMix(black, ButtonPicture(), qRgb(1, 2, 3)).IsEmpty());
  const ButtonPicture broken = ButtonPicture::FromSvgSource([] { return QByteArray("<svg nope"); });
  EXPECT_TRUE(ButtonPicture::FromPaintMix(black, broken, qRgb(1, 2, 3)).IsEmpty());
}

// Pictures sharing renders (all the pots of one state) may be rendered on several threads.
TEST(ButtonPicture, SharedRendersAreSafeFromSeveralThreads) {
  const ButtonPicture black = ButtonPicture::FromSvgSource([] { return PaintedArt(qRgb(0, 0, 0)); });
  const ButtonPicture white = ButtonPicture::FromSvgSource([] { return PaintedArt(qRgb(255, 255, 255)); });
  std::vector<ButtonPicture> pots;
  for (int i = 0; i < 8; ++i) pots.push_back(ButtonPicture::FromPaintMix(black, white, qRgb(i * 30, 255 - i * 30, 77)));
  std::vector<QImage> renders(pots.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < pots.size(); ++i)
    threads.emplace_back([&, i] { renders[i] = pots[i].Render(QSize(60, 45)); });
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < pots.size(); ++i) EXPECT_EQ(renders[i], pots[i].Render(QSize(60, 45)));
}

}  // namespace pinxel
