/*
 * Chooses between full screen and maximised from the Qt platform plugin name, then shows the
 * window that way; any name beginning with "wayland" gets full screen.
 */
#include "app/window/ScreenCover.h"

#include <QGuiApplication>
#include <QWidget>

namespace pinxel {

CoverMode CoverModeFor(QStringView platformName) {
  return platformName.startsWith(u"wayland") ? CoverMode::FullScreen : CoverMode::Maximised;
}

void ShowCoveringScreen(QWidget& window) {
  if (CoverModeFor(QGuiApplication::platformName()) == CoverMode::FullScreen)
    window.showFullScreen();
  else
    window.showMaximized();
}

}  // namespace pinxel
