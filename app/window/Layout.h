#pragma once
#include "design/WindowDesign.h"

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QFont;
class QLabel;

namespace pinxel {

// The window is designed for a 901 x 689 client area and stretched to whatever the screen
// gives: each control keeps its design position and its distances to the right and bottom
// edges, scaled separately in each direction and always rounded down.

struct DesignBounds {
  int left = 0;
  int top = 0;
  int rightMargin = 0;   // client width at design time - left - width
  int bottomMargin = 0;  // client height at design time - top - height
  friend bool operator==(const DesignBounds&, const DesignBounds&) = default;
};

DesignBounds CaptureDesignBounds(const QRect& geometry, QSize designClient);

// The control's place at the client size; the width and height absorb the rounding.
QRect ScaleControl(const DesignBounds& bounds, QSize designClient, QSize client);

// A control's place in its parent at the client size: stretched by the rule above, the
// whole client area, or its design place.
QRect LaidOutRect(const ControlDesign& control, QSize client);
// The same in the client area's coordinates (the panel's buttons moved by the panel).
QRect LaidOutClientRect(const ControlDesign& control, QSize client);

// Every control's laid-out place at the client size, bottom to top, as JSON:
// [{"name": "Image1", "parent": "window", "rect": [x, y, width, height]}, ...], the rect
// in client-area coordinates. For tools that drive the real window from outside.
QByteArray LayoutJson(QSize client);

// "1280x1024" as a client size; nothing for text that is not two sizes of 1..32767.
std::optional<QSize> ParseClientSize(const QString& text);

constexpr int MinLabelFontSize = 6;
constexpr int MaxLabelFontSize = 100;

// Smallest point size (6..100) whose character cell of "A" in the given face is at least
// labelHeight pixels tall.
int FitLabelFontSize(const QFont& face, int labelHeight);

// Gives the label the fitted size of its own font (only when it differs).
void FitLabelFont(QLabel& label);

}  // namespace pinxel
