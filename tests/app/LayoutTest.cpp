/*
 * Checks how designed control rectangles are scaled to the window's client size.
 * CaptureDesignBounds turns a design rectangle into its left, its top and two margins at the
 * design client size. ScaleControl maps those bounds to another client size. FitLabelFontSize
 * chooses a point size for a label's height, clamped between MinLabelFontSize and
 * MaxLabelFontSize.
 */
#include "app/window/Layout.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>

namespace pinxel {

namespace {
constexpr QRect PB1Design = DesignRect<"PB1">();
constexpr QRect LFileDesign = DesignRect<"lFile">();

// Captures the rectangle at the design client size, then scales it to `client`.
QRect Scaled(const QRect& design, QSize client) {
  return ScaleControl(CaptureDesignBounds(design, DesignClientSize), DesignClientSize, client);
}
}  // namespace

TEST(Layout, DesignBoundsAreLeftTopAndMargins) {
  // PB1 starts 76 from the left and 65 from the top. The window test shows it 748 by 554 at 901 by
  // 689, so the margins 77 and 70 are what remains of that width and height.
  EXPECT_EQ(CaptureDesignBounds(PB1Design, DesignClientSize), (DesignBounds{76, 65, 77, 70}));
}

TEST(Layout, DesignSizeKeepsEveryControl) {
  for (const ControlDesign& control : WindowControls)
    EXPECT_EQ(LaidOutRect(control, DesignClientSize), control.design) << control.name;
}

TEST(Layout, ScreenSizesGiveTheDesignedFigures) {
  struct Case {
    QSize client;
    QRect design;
    QRect expected;
  };
  // At 1280 by 1024, PB1's left of 107 and right margin of 1280−107−1064=109 stand to its design
  // 76 and 77 roughly as 1280 stands to 901. The size is whatever is left between them.
  const Case cases[] = {
      {{1802, 1378}, PB1Design, {152, 130, 1496, 1108}},
      {{1280, 1024}, PB1Design, {107, 96, 1064, 824}},
      {{1280, 1024}, LFileDesign, {109, 32, 257, 37}},
      {{800, 600}, PB1Design, {67, 56, 665, 484}},
  };
  for (const Case& c : cases) EXPECT_EQ(Scaled(c.design, c.client), c.expected) << c.client.width();
}

TEST(Layout, SlidersAtTheScaleTopStayThereAfterScaling) {
  // The slider's centre marks row 0 of the scale at design time; scaling each one by its
  // own record keeps it close to that row (never more than a pixel or two off).
  for (QSize client : {QSize(1280, 1024), QSize(1920, 1080), QSize(800, 600)}) {
    const QRect scale = Scaled(DesignRect<"SkalaGrad">(), client);
    const QRect slider = Scaled(DesignRect<"Posuvka">(), client);
    EXPECT_NEAR(slider.top() + slider.height() / 2, scale.top(), 2) << client.width();
  }
}

TEST(Layout, LabelFontIsTheSmallestCellAtLeastAsTallAsTheLabel) {
  QFont arial(QStringLiteral("Arial"));
  // Heights below or above what a font can reach are clamped to the minimum or maximum size.
  EXPECT_EQ(FitLabelFontSize(arial, 1), MinLabelFontSize);
  EXPECT_EQ(FitLabelFontSize(arial, 5000), MaxLabelFontSize);
  // For each height, the chosen size must reach the label's height, and one point less must fall
  // short of it.
  for (int height : {24, 37, 60}) {
    const int size = FitLabelFontSize(arial, height);
    QFont font = arial;
    font.setPointSize(size);
    EXPECT_GE(QFontMetrics(font).height(), height);
    font.setPointSize(size - 1);
    EXPECT_LT(QFontMetrics(font).height(), height);
  }
}

TEST(Layout, FitLabelFontOnlyChangesTheSize) {
  QLabel label;
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(8);
  label.setFont(font);
  label.resize(257, 37);
  FitLabelFont(label);
  // FitLabelFont uses the label's current height, 37, and keeps the font family.
  EXPECT_EQ(label.font().pointSize(), FitLabelFontSize(font, 37));
  EXPECT_EQ(label.font().family(), font.family());
}

}  // namespace pinxel
