/*
 * Checks that every crayon's pot picture renders in its normal, hot and down states. It also
 * checks that the normal render holds an opaque pixel within an RGB distance of 3 of the crayon's
 * stored colour.
 */
#include "art/ui/Art.h"
#include "design/WindowDesign.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace pinxel {

// The pots are mixed from two renders: each still shows its crayon's colour in its paint.
TEST(Art, EveryPotShowsItsPaintInItsOwnColour) {
  for (int i = 0; i < CrayonCount; ++i) {
    const ColourRef c = CrayonDesign(i).crayon.ColorTmp;
    // The stored value keeps red in its low byte and blue in bits 16 to 23.
    const QRgb paint = qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
    for (const QChar state : {QChar('N'), QChar('H'), QChar('D')}) {
      const QImage pot = CrayonPicture(i, state).Render(QSize(130, 130));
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
      EXPECT_LE(closest, 3) << CrayonDesign(i).name;
    }
  }
}

}  // namespace pinxel
