#include "art/ui/Art.h"
#include "colouring/Crayons.h"

#include <gtest/gtest.h>

// Each crayon's pot is painted in the very colour the crayon selects.
TEST(Art, CrayonPotsMatchTheCrayonColours) {
  for (int i = 0; i < int(Crayons.size()); ++i) {
    EXPECT_TRUE(CrayonPicture(i, 'N').sameAs(CrayonPictureForColour(Crayons[i].ColorTmp, 'N'))) << Crayons[i].controlName;
    EXPECT_TRUE(ArtPicture(QString::fromLatin1(Crayons[i].controlName), 'D').sameAs(CrayonPicture(i, 'D')));
  }
}
