#include "art/ui/Art.h"
#include "colouring/Crayons.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

// Each crayon's pot is painted in the very colour the crayon selects.
TEST(Art, CrayonPotsMatchTheCrayonColours) {
  for (int i = 0; i < int(Crayons.size()); ++i) {
    EXPECT_TRUE(CrayonPicture(i, 'N').sameAs(CrayonPictureForColour(Crayons[i].ColorTmp, 'N'))) << Crayons[i].controlName;
    EXPECT_TRUE(ArtPicture(QString::fromLatin1(Crayons[i].controlName), 'D').sameAs(CrayonPicture(i, 'D')));
  }
}

// The pots are mixed from two renders: each still shows its crayon's colour in its paint.
TEST(Art, EveryPotShowsItsPaintInItsOwnColour) {
  for (int i = 0; i < int(Crayons.size()); ++i) {
    const ColourRef c = Crayons[i].ColorTmp;
    const QRgb paint = qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
    for (const QChar state : {QChar('N'), QChar('H'), QChar('D')}) {
      const QImage pot = CrayonPicture(i, state).render(QSize(130, 130));
      ASSERT_FALSE(pot.isNull());
      if (state != 'N') continue;
      int closest = 255 * 3;
      for (int y = 0; y < pot.height(); ++y)
        for (int x = 0; x < pot.width(); ++x) {
          const QRgb p = pot.pixel(x, y);
          if (qAlpha(p) == 255)
            closest = std::min(closest, std::abs(qRed(p) - qRed(paint)) + std::abs(qGreen(p) - qGreen(paint)) +
                                            std::abs(qBlue(p) - qBlue(paint)));
        }
      EXPECT_LE(closest, 3) << Crayons[i].controlName;
    }
  }
}
