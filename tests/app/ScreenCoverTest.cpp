#include "app/window/ScreenCover.h"

#include <QString>
#include <gtest/gtest.h>

namespace pinxel {

// Only the Wayland plugins (whatever their variant) get full screen; X11 and everything else
// keep the maximised window.
TEST(ScreenCover, FullScreenOnlyOnWayland) {
  struct Case {
    const char16_t* platform;
    CoverMode expected;
  };
  const Case cases[] = {
      {u"wayland", CoverMode::FullScreen}, {u"wayland-egl", CoverMode::FullScreen},
      {u"xcb", CoverMode::Maximised},      {u"offscreen", CoverMode::Maximised},
      {u"", CoverMode::Maximised},         {u"xwayland", CoverMode::Maximised},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CoverModeFor(c.platform), c.expected) << QString::fromUtf16(c.platform).toStdString();
}

}  // namespace pinxel
