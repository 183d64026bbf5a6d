/*
 * Drives the main window's colouring tools through real clicks, drags and key presses on a
 * three-area drawing. It covers filling, the black bar that refuses fills, pencil strokes,
 * crayons, the shade scale and its slider, the random and keyboard modes, and the settings
 * shortcuts. Each test opens one picture through the Tools fixture, acts on named controls, and
 * checks the work bitmap, the colour state and how the controls look.
 */
#include "tests/app/WindowFixture.h"

#include "colouring/WhitePixel.h"
#include "controls/ImageButton.h"
#include "controls/ShadeScale.h"
#include "controls/Swatch.h"
#include "tests/app/SettingsDialogProbe.h"

namespace pinxel {

using namespace pinxel::test;

namespace {
// OpenOne writes picture "a" with the default three-area drawing and opens the window. SliderRow
// turns the slider's vertical centre into a row of the scale. For example, a slider at y 100 and
// 32 high has its centre at 116; with the scale at y 116, that is row 0.
class Tools : public WindowTest {
protected:
  TMainFrm& OpenOne() {
    WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing());
    return Open();
  }
  int SliderCentre() const {
    return Inside(*window).Control<"Posuvka">()->y() + Inside(*window).Control<"Posuvka">()->height() / 2;
  }
  int SliderRow() const { return SliderCentre() - Inside(*window).Control<"SkalaGrad">()->y(); }
};
}  // namespace

// Every changed pixel must lie within x < 370, y < 273 and be red, and every pixel within x < 360,
// y < 260 must be red. The margin between the two boxes is where the area's edge may fall either
// way.
TEST_F(Tools, ClickFillsExactlyItsAreaAndMarksThePicture) {
  TMainFrm& w = OpenOne();
  const QImage before = Inside(w).WorkBitmap();
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {100, 100});
  EXPECT_TRUE(Inside(w).PictureModified());
  const QImage& after = Inside(w).WorkBitmap();
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x) {
      const bool topLeft = x < 370 && y < 273;
      if (after.pixel(x, y) != before.pixel(x, y)) {
        ASSERT_TRUE(topLeft) << x << "," << y;
        ASSERT_EQ(after.pixel(x, y), Red()) << x << "," << y;
      } else if (x < 360 && y < 260) {
        ASSERT_EQ(after.pixel(x, y), Red()) << x << "," << y;
      }
    }
  // The screen shows the same.
  EXPECT_EQ(Inside(w).Control<"PB1">()->grab().toImage().pixel(100, 100), Red());
}

TEST_F(Tools, BlackIsRefusedAndTheSameColourChangesNothing) {
  TMainFrm& w = OpenOne();
  // x 374 lies on the black bar, so the fill is refused. After one real fill, saving the state
  // clears the modified mark, and filling again with the same colour must leave it clear.
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {374, 100});  // on the bar
  EXPECT_FALSE(Inside(w).PictureModified());
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {100, 100});
  w.SaveColouringState();  // unchanged from here
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {100, 100});
  EXPECT_FALSE(Inside(w).PictureModified());
}

TEST_F(Tools, RightDragDrawsAPencilLineThatBoundsFills) {
  TMainFrm& w = OpenOne();
  // A right drag through three points draws black at each sampled row and ends the stroke on
  // release.
  Drag(Inside(w).Control<"PB1">(), Qt::RightButton, {{500, 0}, {500, 300}, {500, 553}});
  EXPECT_TRUE(Inside(w).PictureModified());
  EXPECT_FALSE(Inside(w).PencilDrawing());
  for (int y : {0, 150, 300, 450, 553}) EXPECT_EQ(Inside(w).WorkBitmap().pixel(500, y), qRgb(0, 0, 0)) << y;
  EXPECT_EQ(Inside(w).Colour().CurrentColour, 255u);  // a stroke never picks a colour
  // The stroke splits the right area: a fill stops at it.
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {450, 100});
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(450, 100), Red());
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(600, 100), White());
}

TEST_F(Tools, PencilModeDrawsWithTheLeftButtonButAClickLeavesNoDot) {
  TMainFrm& w = OpenOne();
  // The pencil button toggles pencil mode and cross-hatches the main swatch. In pencil mode a
  // click without movement draws nothing, while a drag does.
  QTest::mouseClick(Inside(w).Control<"ITuzka">(), Qt::LeftButton);
  EXPECT_TRUE(Inside(w).Colour().PencilMode);
  EXPECT_TRUE(Inside(w).Control<"MainColor">()->Hatched());
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {100, 100});
  EXPECT_FALSE(Inside(w).PictureModified());
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(100, 100), White());
  Drag(Inside(w).Control<"PB1">(), Qt::LeftButton, {{100, 100}, {200, 100}});
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(150, 100), qRgb(0, 0, 0));
  // Pressed again: off, the swatch keeps the cross-hatch, left clicks fill again.
  QTest::mouseClick(Inside(w).Control<"ITuzka">(), Qt::LeftButton);
  EXPECT_FALSE(Inside(w).Colour().PencilMode);
  EXPECT_TRUE(Inside(w).Control<"MainColor">()->Hatched());
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {600, 300});
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(600, 300), Red());
}

TEST_F(Tools, CrayonsScaleSliderAndModesThroughRealClicks) {
  TMainFrm& w = OpenOne();
  // Each of the 16 crayons sets the current colour, the swatch, and the scale's top row from its
  // entry in the design table.
  for (int i = 0; i < 16; ++i) {
    QTest::mouseClick(Inside(w).CrayonButton(i), Qt::LeftButton);
    EXPECT_EQ(Inside(w).Colour().CurrentColour, CrayonDesign(i).crayon.ColorTmp) << i;
    EXPECT_EQ(Inside(w).Control<"MainColor">()->Colour(), ToQRgb(CrayonDesign(i).crayon.ColorTmp)) << i;
    EXPECT_EQ(Inside(w).Control<"SkalaGrad">()->ColourAt(0), ToQRgb(CrayonDesign(i).crayon.ColorTmpStart)) << i;
  }
  QTest::mouseClick(Inside(w).CrayonButton(0), Qt::LeftButton);  // red: (221, 4, 4), scale from (151, 3, 3)
  EXPECT_EQ(Inside(w).Control<"MainColor">()->Colour(), qRgb(221, 4, 4));
  EXPECT_EQ(SliderRow(), 0);

  // The scale: top row, bottom row, and the slider goes to the clicked row.
  const int last = Inside(w).Control<"SkalaGrad">()->height() - 1;
  QTest::mouseClick(Inside(w).Control<"SkalaGrad">(), Qt::LeftButton, {}, {10, last});
  EXPECT_EQ(Inside(w).Colour().CurrentColour, ToColourRef(White()));
  EXPECT_EQ(SliderRow(), last);
  QTest::mouseClick(Inside(w).Control<"SkalaGrad">(), Qt::LeftButton, {}, {10, 0});
  EXPECT_EQ(Inside(w).Control<"MainColor">()->Colour(), qRgb(151, 3, 3));

  // Dragging the slider far above and below keeps its centre on the first and last row.
  Drag(Inside(w).Control<"Posuvka">(), Qt::LeftButton, {{10, 16}, {10, -500}});
  EXPECT_EQ(SliderRow(), 0);
  EXPECT_EQ(Inside(w).Control<"MainColor">()->Colour(), qRgb(151, 3, 3));
  Drag(Inside(w).Control<"Posuvka">(), Qt::LeftButton, {{10, 16}, {10, 5000}});
  EXPECT_EQ(SliderRow(), last);
  EXPECT_EQ(Inside(w).Control<"MainColor">()->Colour(), White());
  EXPECT_FALSE(Inside(w).SliderDragging());
  Drag(Inside(w).Control<"Posuvka">(), Qt::LeftButton, {{10, 16}, {10, 16 - 200}});
  EXPECT_EQ(SliderRow(), last - 200);
  EXPECT_EQ(Inside(w).Control<"MainColor">()->Colour(), Inside(w).Control<"SkalaGrad">()->ColourAt(last - 200));

  // The mode table.
  QTest::mouseClick(Inside(w).Control<"IAll">(), Qt::LeftButton);
  EXPECT_TRUE(Inside(w).Colour().RandomColourMode);
  EXPECT_FALSE(Inside(w).Colour().KeyboardFillMode);
  QTest::mouseClick(Inside(w).Control<"RandomBtn">(), Qt::LeftButton);
  EXPECT_TRUE(Inside(w).Colour().RandomColourMode);
  EXPECT_TRUE(Inside(w).Colour().KeyboardFillMode);
  QTest::mouseClick(Inside(w).Control<"IAll">(), Qt::LeftButton);  // keeps the keys filling
  EXPECT_TRUE(Inside(w).Colour().KeyboardFillMode);
  QTest::mouseClick(Inside(w).Control<"SkalaGrad">(), Qt::LeftButton, {}, {10, 5});
  EXPECT_FALSE(Inside(w).Colour().RandomColourMode);
  EXPECT_FALSE(Inside(w).Colour().KeyboardFillMode);

  // The scale leaves the pencil on; a crayon turns it off.
  QTest::mouseClick(Inside(w).Control<"ITuzka">(), Qt::LeftButton);
  QTest::mouseClick(Inside(w).Control<"SkalaGrad">(), Qt::LeftButton, {}, {10, 50});
  EXPECT_TRUE(Inside(w).Colour().PencilMode);
  EXPECT_FALSE(Inside(w).Control<"MainColor">()->Hatched());
  QTest::mouseClick(Inside(w).CrayonButton(3), Qt::LeftButton);
  EXPECT_FALSE(Inside(w).Colour().PencilMode);
  // A right click on a crayon chooses nothing.
  QTest::mouseClick(Inside(w).CrayonButton(5), Qt::RightButton);
  EXPECT_EQ(Inside(w).Colour().CurrentColour, CrayonDesign(3).crayon.ColorTmp);
}

// In random mode the fill uses the current colour and then a new one is drawn. Even a click
// refused on black draws a new colour.
TEST_F(Tools, RandomModeGivesANewColourAfterEveryClick) {
  TMainFrm& w = OpenOne();
  QTest::mouseClick(Inside(w).Control<"IAll">(), Qt::LeftButton);
  const ColourRef first = Inside(w).Colour().CurrentColour;
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {100, 100});
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(100, 100), ToQRgb(first));
  EXPECT_NE(Inside(w).Colour().CurrentColour, first);
  EXPECT_EQ(Inside(w).Control<"MainColor">()->Colour(), ToQRgb(Inside(w).Colour().CurrentColour));
  const ColourRef second = Inside(w).Colour().CurrentColour;
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {},
                    {374, 100});  // on black: nothing filled, yet a new colour
  EXPECT_NE(Inside(w).Colour().CurrentColour, second);
}

// Keys do nothing until RandomBtn turns on the keyboard mode. Each key then fills the area holding
// the last white pixel, here (0, 553), and leaves (100, 100) white.
TEST_F(Tools, KeyboardFillColoursTheLowestWhiteAreaWithEachKey) {
  TMainFrm& w = OpenOne();
  QTest::keyClick(&w, Qt::Key_A);  // keys do nothing outside the keyboard mode
  EXPECT_FALSE(Inside(w).PictureModified());
  QTest::mouseClick(Inside(w).Control<"RandomBtn">(), Qt::LeftButton);
  const QPoint target = FindLastWhitePixel(Inside(w).WorkBitmap());
  ASSERT_EQ(target, QPoint(0, 553));
  const ColourRef colour = Inside(w).Colour().CurrentColour;
  QTest::keyClick(&w, Qt::Key_A);
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(0, 553), ToQRgb(colour));
  EXPECT_EQ(Inside(w).WorkBitmap().pixel(100, 100), White());  // only the bottom-left area
  EXPECT_TRUE(Inside(w).PictureModified());
  // Two more keys colour the rest; then no white is left and keys pick random points.
  QTest::keyClick(&w, Qt::Key_Space);
  QTest::keyClick(&w, Qt::Key_P);
  EXPECT_EQ(FindLastWhitePixel(Inside(w).WorkBitmap()), QPoint(-1, -1));
  for (int i = 0; i < 20; ++i) EXPECT_NO_THROW(QTest::keyClick(&w, Qt::Key_B));
}

TEST_F(Tools, CtrlPAndCtrlF1OpenTheSettingsOverTheWindow) {
  TMainFrm& w = OpenOne();
  using Press = std::pair<Qt::Key, Qt::KeyboardModifiers>;
  // Ctrl+P, Ctrl+Alt+F1 and Ctrl+Shift+P must each open the settings over the window. The helper
  // records the dialog's owner and closes it, and the picture stays unmodified.
  for (const auto& [key, modifiers] :
       {Press{Qt::Key_P, Qt::ControlModifier}, Press{Qt::Key_F1, Qt::ControlModifier | Qt::AltModifier},
        Press{Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier}}) {
    QWidget* owner = nullptr;
    CloseSettingsDialogWhenOpen(owner);
    QTest::keyClick(&w, key, modifiers);
    EXPECT_EQ(owner, &w) << key;
  }
  EXPECT_FALSE(Inside(w).PictureModified());
}

}  // namespace pinxel
