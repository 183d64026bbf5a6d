#pragma once
#include <QStringView>

class QWidget;

namespace pinxel {

// How the main window comes to cover the whole screen.
//
// Under X11 the window maximises, as it always has. A Wayland client cannot place itself and
// a maximised window there stops at the compositor's panels, so on Wayland the window asks
// for full screen instead (the compositor then hides its panels for it).

enum class CoverMode { Maximised, FullScreen };

// The mode for a Qt platform plugin name ("xcb", "wayland", "wayland-egl", ...).
CoverMode CoverModeFor(QStringView platformName);

// Shows the window in the mode of the running platform.
void ShowCoveringScreen(QWidget& window);

}  // namespace pinxel
