#pragma once
#include <QRect>
#include <QSize>

class QFont;
class QLabel;

// The window is designed for a 901 x 689 client area and stretched to whatever the screen
// gives: each control keeps its design position and its distances to the right and bottom
// edges, scaled separately in each direction and always rounded down.

constexpr QSize DesignClientSize{901, 689};
// The paint area's place in the design.
constexpr QRect PaintAreaDesign{76, 65, 748, 554};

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

constexpr int MinLabelFontSize = 6;
constexpr int MaxLabelFontSize = 100;

// Smallest point size (6..100) whose character cell of "A" in the given face is at least
// labelHeight pixels tall.
int FitLabelFontSize(const QFont& face, int labelHeight);

// Gives the label the fitted size of its own font (only when it differs).
void FitLabelFont(QLabel& label);
