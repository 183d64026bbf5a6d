#pragma once
// Which widget each kind of control in the window's design is made as, in one place: the
// window creates every row's widget from it and hands out typed controls by name, so a
// control's type is never written twice.
#include "design/WindowDesign.h"

class QLabel;
class QWidget;

namespace pinxel {

class TImageButton;
class TPaintBox;
class TShadeScale;
class TSwatch;

template <ControlKind Kind>
struct KindWidget;
template <>
struct KindWidget<ControlKind::Background> {
  using Type = TImageButton;
};
template <>
struct KindWidget<ControlKind::Crayon> {
  using Type = TImageButton;
};
template <>
struct KindWidget<ControlKind::Button> {
  using Type = TImageButton;
};
template <>
struct KindWidget<ControlKind::Swatch> {
  using Type = TSwatch;
};
template <>
struct KindWidget<ControlKind::ShadeScale> {
  using Type = TShadeScale;
};
template <>
struct KindWidget<ControlKind::Label> {
  using Type = QLabel;
};
template <>
struct KindWidget<ControlKind::PaintBox> {
  using Type = TPaintBox;
};
template <>
struct KindWidget<ControlKind::Panel> {
  using Type = QWidget;
};

// The widget type of a kind of control.
template <ControlKind Kind>
using WidgetOf = typename KindWidget<Kind>::Type;

// The widget type of a control named at compile time: ControlType<"PB1"> is TPaintBox. A name
// the design lacks does not compile.
template <ControlName Name>
using ControlType = WidgetOf<DesignOf<Name>().kind>;

// The widget of a design row, made as its kind says, named, placed at its design rectangle in
// `parent`, with its art (image buttons), text (labels) and cursor.
QWidget* CreateControl(const ControlDesign& row, QWidget* parent);

}  // namespace pinxel
