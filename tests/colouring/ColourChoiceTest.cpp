/*
 * Checks the colour rules: conversion between ColourRef and QRgb, how the shade scale's rows map
 * to bands and colours and how the drawn scale reads back, the random colour draw, the mode rules
 * of ColourState, and where the slider sits on the scale. The mode rules run as a parameterised
 * table. Each case sets three flags, performs one action with a seeded engine, then checks the
 * flags, the swatch hatching and how many colours were drawn.
 */
#include "colouring/ColourChoice.h"
#include "colouring/Crayons.h"
#include "colouring/Shades.h"
#include "colouring/SliderGeometry.h"

#include <gtest/gtest.h>

namespace pinxel {

namespace {

// A crayon as the window's design has it: the blue one.
constexpr Crayon BlueCrayon{MakeColourRef(3, 72, 176), MakeColourRef(3, 53, 129)};

// ColourRef keeps red in its lowest byte: 263389 is 0x0404DD, so red 221 (0xDD), green 4 and blue
// 4. The next lines show alpha is dropped and red alone gives 255.
TEST(Colour, ConvertsBetweenColourRefAndQRgb) {
  EXPECT_EQ(ToQRgb(263389), qRgb(221, 4, 4));
  EXPECT_EQ(ToColourRef(qRgb(221, 4, 4)), 263389u);
  EXPECT_EQ(ToColourRef(qRgba(1, 2, 3, 0)), 0x030201u);
  EXPECT_EQ(MakeColourRef(255, 0, 0), 255u);
}

// Each channel moves by band * (end - start) / 255. From (151,3,3) toward white, band 1 gives
// 252/255 = 0 for green and blue, band 2 gives 504/255 = 1, and band 255 lands exactly on the end.
TEST(Shades, BandColoursTruncateTowardZero) {
  EXPECT_EQ(ShadeBandColour(qRgb(0, 0, 0), qRgb(255, 255, 255), 128), qRgb(128, 128, 128));
  // A falling channel: 200 + (100 * -100) / 255 = 200 - 39, not 200 - 40.
  EXPECT_EQ(ShadeBandColour(qRgb(200, 0, 0), qRgb(100, 0, 0), 100), qRgb(161, 0, 0));
  EXPECT_EQ(ShadeBandColour(qRgb(151, 3, 3), qRgb(255, 255, 255), 1), qRgb(151, 3, 3));
  EXPECT_EQ(ShadeBandColour(qRgb(151, 3, 3), qRgb(255, 255, 255), 2), qRgb(151, 4, 4));
  EXPECT_EQ(ShadeBandColour(qRgb(151, 3, 3), qRgb(255, 255, 255), 255), qRgb(255, 255, 255));
}

// Rows spread over 256 bands by the scale's height: row 3 of 555 is band 1, but the last row of a
// 100-row scale reads band 253, so not every height reaches 255.
TEST(Shades, RowsMapToBandsOverTheScaleHeight) {
  EXPECT_EQ(ShadeBandAtRow(0, 555), 0);
  EXPECT_EQ(ShadeBandAtRow(1, 555), 0);
  EXPECT_EQ(ShadeBandAtRow(3, 555), 1);
  EXPECT_EQ(ShadeBandAtRow(554, 555), 255);
  EXPECT_EQ(ShadeBandAtRow(1, 256), 1);
  EXPECT_EQ(ShadeBandAtRow(99, 100), 253);
  // Rows outside the scale read as its first or last row.
  EXPECT_EQ(ShadeBandAtRow(-5, 555), 0);
  EXPECT_EQ(ShadeBandAtRow(900, 555), 255);
}

// Row 4 of a 555-row scale falls in band 1, so its shade must equal band 1 of the crayon's run to
// white.
TEST(Shades, RedCrayonScaleRunsFromItsStartToWhite) {
  const QRgb top = qRgb(151, 3, 3);  // the red crayon's
  EXPECT_EQ(ShadeAtRow(top, 0, 555), qRgb(151, 3, 3));
  EXPECT_EQ(ShadeAtRow(top, 1, 555), qRgb(151, 3, 3));
  EXPECT_EQ(ShadeAtRow(top, 554, 555), qRgb(255, 255, 255));
  EXPECT_EQ(ShadeAtRow(top, 4, 555), ShadeBandColour(top, qRgb(255, 255, 255), 1));
}

// Both edge columns of every row must match ShadeAtRow bit for bit, so the drawn scale may not
// blend between rows.
TEST(Shades, TheDrawnScaleReadsBackExactly) {
  for (const int height : {555, 256, 100, 1200}) {
    const QImage scale = RenderShadeScale(qRgb(3, 72, 176), 35, height);
    ASSERT_EQ(scale.size(), QSize(35, height));
    for (int y = 0; y < height; ++y) {
      ASSERT_EQ(scale.pixel(0, y), ShadeAtRow(qRgb(3, 72, 176), y, height)) << y;
      ASSERT_EQ(scale.pixel(34, y), scale.pixel(0, y));
    }
  }
}

// The core maps the generator to 0..254 itself (the browser's standard library maps it
// otherwise); on the desktop its colours are the ones the standard distribution gave.
TEST(RandomColour, DrawsBlueThenGreenThenRedBelow255AsTheStandardDistribution) {
  // The copy engine feeds the standard distribution on 0..254 in blue, green, red order; equal
  // results mean RandomColour makes the same draws in that order.
  std::mt19937 random(99), copy(99);
  std::uniform_int_distribution<int> channel(0, 254);
  for (int i = 0; i < 20000; ++i) {
    const int blue = channel(copy), green = channel(copy), red = channel(copy);
    const ColourRef c = RandomColour(random);
    ASSERT_EQ(c, MakeColourRef(red, green, blue)) << "colour " << i;
    ASSERT_LT(RedOf(c), 255);
    ASSERT_LT(GreenOf(c), 255);
    ASSERT_LT(BlueOf(c), 255);
  }
}

enum class Action { Crayon, Shade, AllColours, RandomWithKeys, Pencil, FillClick };

struct Modes {
  bool random, keys, pencil;
};

struct ModeCase {
  const char* name;
  Modes before;
  Action action;
  Modes after;
  bool newRandomColour;  // a colour was drawn
  bool hatched;
};

class ColourChoiceModes : public ::testing::TestWithParam<ModeCase> {};

// White can never come from RandomColour, whose channels stay below 255, and the swatch starts
// hatched, so a case expecting false proves the action cleared it. Both engines share seed 5, so
// their next outputs show how many colours were drawn.
TEST_P(ColourChoiceModes, FollowTheModeTable) {
  const ModeCase& c = GetParam();
  ColourState state;
  state.RandomColourMode = c.before.random;
  state.KeyboardFillMode = c.before.keys;
  state.PencilMode = c.before.pencil;
  state.CurrentColour = MakeColourRef(255, 255, 255);  // never a random colour
  state.SwatchHatched = true;
  std::mt19937 random(5), copy(5);
  switch (c.action) {
    case Action::Crayon: ChooseCrayon(state, BlueCrayon); break;
    case Action::Shade: ChooseShade(state, qRgb(10, 20, 30)); break;
    case Action::AllColours: ChooseAllColours(state, random); break;
    case Action::RandomWithKeys: ChooseRandomWithKeys(state, random); break;
    case Action::Pencil: TogglePencil(state); break;
    case Action::FillClick: AfterFillClick(state, random); break;
  }
  EXPECT_EQ(state.RandomColourMode, c.after.random);
  EXPECT_EQ(state.KeyboardFillMode, c.after.keys);
  EXPECT_EQ(state.PencilMode, c.after.pencil);
  EXPECT_EQ(state.SwatchHatched, c.hatched);
  if (c.newRandomColour) {
    EXPECT_EQ(state.CurrentColour, RandomColour(copy));
    // One draw on the copy must bring both engines into step; no draw, or two, would leave them
    // apart.
    EXPECT_EQ(random(), copy()) << "exactly one colour drawn";
  } else {
    EXPECT_EQ(random(), copy()) << "nothing drawn";
  }
  if (c.action == Action::Crayon) {
    EXPECT_EQ(state.CurrentColour, BlueCrayon.ColorTmp);
    EXPECT_EQ(state.ScaleTop, BlueCrayon.ColorTmpStart);
  }
  if (c.action == Action::Shade) {
    EXPECT_EQ(state.CurrentColour, MakeColourRef(10, 20, 30));
  }
}

// Each triple is {random, keys, pencil}; keys never appears without random.
constexpr Modes kChosen{false, false, false}, kAll{true, false, false}, kKeys{true, true, false};
constexpr Modes kChosenPencil{false, false, true}, kAllPencil{true, false, true}, kKeysPencil{true, true, true};

// All Colours turns random on, keeps keys and ends the pencil. Random With Keys turns both on. A
// crayon ends every mode; a shade ends random and keys but keeps the pencil. The pencil button
// flips only the pencil and hatches the swatch. A fill click draws a colour in random mode and
// otherwise hatches the swatch.
INSTANTIATE_TEST_SUITE_P(
    Table, ColourChoiceModes,
    ::testing::Values(ModeCase{"AllFromChosen", kChosenPencil, Action::AllColours, kAll, true, false},
                      ModeCase{"AllKeepsKeys", kKeys, Action::AllColours, kKeys, true, false},
                      ModeCase{"KeysFromChosen", kChosenPencil, Action::RandomWithKeys, kKeys, true, false},
                      ModeCase{"KeysFromAll", kAll, Action::RandomWithKeys, kKeys, true, false},
                      ModeCase{"KeysAgain", kKeys, Action::RandomWithKeys, kKeys, true, false},
                      ModeCase{"CrayonEndsKeys", kKeysPencil, Action::Crayon, kChosen, false, false},
                      ModeCase{"CrayonEndsAll", kAll, Action::Crayon, kChosen, false, false},
                      ModeCase{"ShadeEndsKeysKeepsPencil", kKeysPencil, Action::Shade, kChosenPencil, false, false},
                      ModeCase{"ShadeEndsAll", kAll, Action::Shade, kChosen, false, false},
                      ModeCase{"PencilOn", kAll, Action::Pencil, kAllPencil, false, true},
                      ModeCase{"PencilOff", kChosenPencil, Action::Pencil, kChosen, false, true},
                      ModeCase{"FillInRandomMode", kAll, Action::FillClick, kAll, true, false},
                      ModeCase{"FillInKeysMode", kKeys, Action::FillClick, kKeys, true, false},
                      ModeCase{"FillInChosenMode", kChosen, Action::FillClick, kChosen, false, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ColourChoice, StartsRedWithARedScale) {
  const ColourState state;
  EXPECT_EQ(ToQRgb(state.CurrentColour), qRgb(255, 0, 0));
  EXPECT_EQ(ToQRgb(state.ScaleTop), qRgb(255, 0, 0));
  EXPECT_FALSE(state.RandomColourMode || state.KeyboardFillMode || state.PencilMode);
}

// Keys on forces random on and random off forces keys off, but random on leaves keys off and keys
// off leaves random on.
TEST(ColourChoice, ModeSettersKeepKeysImplyingRandom) {
  std::mt19937 random(1);
  ColourState state;
  SetKeyboardFillMode(state, true, random);
  EXPECT_TRUE(state.RandomColourMode);
  SetRandomColourMode(state, false, random);
  EXPECT_FALSE(state.KeyboardFillMode);
  SetRandomColourMode(state, true, random);
  EXPECT_FALSE(state.KeyboardFillMode);
  SetKeyboardFillMode(state, false, random);
  EXPECT_TRUE(state.RandomColourMode);
}

// Half of the 32-row slider sits above row 0 of a scale whose top is 65, giving 49. An odd height
// of 33 still round-trips row 200.
TEST(SliderGeometry, CentreMarksTheRow) {
  // The design: scale at top 65, 555 high; slider 32 high at top 49 marks row 0.
  EXPECT_EQ(SliderTopForRow(65, 32, 0), 49);
  EXPECT_EQ(SliderRow(49, 65, 32), 0);
  EXPECT_EQ(SliderRow(SliderTopForRow(65, 33, 200), 65, 33), 200);
}

// Tops run from 49 (row 0) to 49 + 554 = 603 (row 554, the last of 555); anything beyond either
// end is pulled back to it.
TEST(SliderGeometry, DragIsClampedToFirstAndLastRow) {
  struct Case {
    int wanted, expected;
  };
  for (const Case c : {Case{-400, 49}, Case{48, 49}, Case{49, 49}, Case{300, 300}, Case{49 + 554, 49 + 554},
                       Case{49 + 555, 49 + 554}, Case{5000, 49 + 554}})
    EXPECT_EQ(ClampSliderTop(c.wanted, 65, 555, 32), c.expected) << c.wanted;
}

}  // namespace

}  // namespace pinxel
