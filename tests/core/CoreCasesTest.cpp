// The core's C interface on a canvas's RGBA bytes gives what the desktop gets from the same
// core on its QImage (BGRA words), case by case; the WebAssembly module is held to these
// bytes by core-cases.mjs.
#include "colouring/ColourChoice.h"
#include "colouring/FloodFill.h"
#include "colouring/Pencil.h"
#include "colouring/Resample.h"
#include "colouring/Shades.h"
#include "colouring/WhitePixel.h"
#include "tests/core/CoreCases.h"

#include <gtest/gtest.h>

#include <random>

namespace pinxel::test {

namespace {

const std::vector<CoreInput>& Inputs() {
  static const std::vector<CoreInput> inputs = CoreInputs(QStringLiteral(PINXEL_CORE_CASE_PICTURE));
  return inputs;
}

std::vector<int64_t> RectValues(int64_t result, const QRect& rect) {
  if (rect.isEmpty()) return {result, 0, 0, 0, 0};
  return {result, rect.x(), rect.y(), rect.width(), rect.height()};
}

// What the desktop does for the case, in the case's terms.
CoreResult Desktop(const CoreCase& c) {
  CoreResult result;
  const CoreInput* input = FindInput(Inputs(), c.input);
  QImage image = input ? ToImage(*input) : QImage();
  const auto arg = [&](std::size_t i) { return int(c.args.at(i)); };
  auto& values = result.values;
  const QRgb colour = c.args.size() > 2 ? 0xff000000u | QRgb(arg(2)) : 0;
  if (c.op == "fill") {
    const auto changed = FloodFillBorder(image, {arg(0), arg(1)}, colour);
    values = RectValues(changed ? 1 : 0, changed.value_or(QRect()));
  } else if (c.op == "fill_start") {
    values.push_back(int(ClassifyFillStart(image, {arg(0), arg(1)}, colour)));
  } else if (c.op == "pencil") {
    for (std::size_t i = 0; i + 3 < c.args.size(); i += 2) {
      const QRect changed = DrawPencilSegment(image, {arg(i), arg(i + 1)}, {arg(i + 2), arg(i + 3)});
      const auto rect = RectValues(changed.isEmpty() ? 0 : 1, changed);
      values.insert(values.end(), rect.begin(), rect.end());
    }
  } else if (c.op == "rescale_colouring") {
    image = RescaleColouring(image, arg(0), arg(1));
    values.push_back(1);
  } else if (c.op == "rescale_bilinear") {
    image = ResampleBilinear(image, arg(0), arg(1));
    values.push_back(1);
  } else if (c.op == "lowest_white") {
    const QPoint found = FindLastWhitePixel(image);
    values = {found.x() >= 0 ? 1 : 0, found.x(), found.y()};
  } else if (c.op == "shade") {
    values.push_back(ShadeAtRow(0xff000000u | QRgb(arg(0)), arg(1), arg(2)) & 0xffffffu);
  } else if (c.op == "random") {
    std::mt19937 random(uint32_t(c.args.at(0)));
    for (int i = 0; i < arg(1); ++i) values.push_back(ToQRgb(RandomColour(random)) & 0xffffffu);
  }
  if (c.op == "fill" || c.op == "pencil" || c.op.starts_with("rescale")) {
    result.width = image.width();
    result.height = image.height();
    result.rgba = ToRgba(image);
  }
  return result;
}

}  // namespace

TEST(CoreCases, TheCInterfaceOnRgbaGivesWhatTheDesktopGets) {
  for (const CoreCase& c : CoreCaseTable()) {
    SCOPED_TRACE(c.name);
    const CoreResult browser = RunCoreCase(c, Inputs());
    const CoreResult desktop = Desktop(c);
    EXPECT_EQ(browser.values, desktop.values);
    ASSERT_EQ(browser.width, desktop.width);
    ASSERT_EQ(browser.height, desktop.height);
    EXPECT_TRUE(browser.rgba == desktop.rgba);
  }
}

// A black and white drawing rescaled as a colouring stays black and white: no grey edges
// that a fill would leak through or paint over.
TEST(CoreCases, ARescaledDrawingIsOnlyBlackAndWhite) {
  for (const CoreCase& c : CoreCaseTable()) {
    if (c.op != "rescale_colouring" || c.input != "drawing") continue;
    SCOPED_TRACE(c.name);
    const CoreResult result = RunCoreCase(c, Inputs());
    std::size_t black = 0;
    for (std::size_t i = 0; i < result.rgba.size(); i += 4) {
      const int r = result.rgba[i], g = result.rgba[i + 1], b = result.rgba[i + 2];
      ASSERT_TRUE((r == 0 && g == 0 && b == 0) || (r == 255 && g == 255 && b == 255)) << "pixel " << i / 4;
      black += r == 0;
    }
    EXPECT_GT(black, 0u);
  }
}

TEST(CoreCases, KnownAnswers) {
  const auto values = [](const std::string& name) {
    for (const CoreCase& c : CoreCaseTable())
      if (c.name == name) return RunCoreCase(c, Inputs()).values;
    return std::vector<int64_t>{};
  };
  EXPECT_EQ(values("rings-start-outside"), std::vector<int64_t>{0});
  EXPECT_EQ(values("rings-start-border"), std::vector<int64_t>{1});
  EXPECT_EQ(values("rings-start-same"), std::vector<int64_t>{2});
  EXPECT_EQ(values("rings-start-fillable"), std::vector<int64_t>{3});
  EXPECT_EQ(values("rings-fill-on-line"), (std::vector<int64_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(values("black-lowest-white"), (std::vector<int64_t>{0, -1, -1}));
  EXPECT_EQ(values("shade-top"), std::vector<int64_t>{0xff0000});
  // The second segment goes from a point to itself: nothing drawn, an empty rectangle.
  const auto pencil = values("rings-pencil");
  ASSERT_GE(pencil.size(), 10u);
  EXPECT_EQ(pencil[5], 0);
  EXPECT_EQ(pencil[0], 1);
}

}  // namespace pinxel::test
