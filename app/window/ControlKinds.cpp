#include "app/window/ControlKinds.h"

#include "art/ui/Art.h"
#include "controls/ImageButton.h"
#include "controls/PaintBox.h"
#include "controls/ShadeScale.h"
#include "controls/Swatch.h"

#include <QLabel>

#include <array>
#include <cstddef>
#include <utility>

namespace pinxel {

namespace {

// What a kind adds to the bare widget. Image buttons get the state pictures their row names
// (crayons also their colours); the background's artwork covers every pixel of the window, so
// nothing needs clearing first.
void Dress(TImageButton& button, const ControlDesign& row) {
  if (row.kind == ControlKind::Background) button.setAttribute(Qt::WA_OpaquePaintEvent);
  for (const char* s = row.art.states; *s; ++s) {
    const ButtonPicture picture = ArtPicture(QLatin1String(row.name), QChar::fromLatin1(*s));
    switch (*s) {
      case 'N':
        button.SetPicture(picture);
        button.SetPictureNormal(picture);
        break;
      case 'H': button.SetPictureHot(picture); break;
      case 'D': button.SetPictureDown(picture); break;
    }
  }
  if (row.kind == ControlKind::Crayon) {
    button.ColorTmp = row.crayon.ColorTmp;
    button.ColorTmpStart = row.crayon.ColorTmpStart;
  }
}

// The picture's name: centred on the background, in a small face that the layout fits to the
// label's height.
void Dress(QLabel& label, const ControlDesign& row) {
  label.setText(QLatin1String(row.name));
  label.setAlignment(Qt::AlignCenter);
  label.setAttribute(Qt::WA_TranslucentBackground);
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSize(8);
  label.setFont(arial);
}

void Dress(QWidget&, const ControlDesign&) {}

template <ControlKind Kind>
QWidget* CreateOfKind(const ControlDesign& row, QWidget* parent) {
  auto* widget = new WidgetOf<Kind>(parent);
  widget->setObjectName(QLatin1String(row.name));
  widget->setGeometry(row.design);
  Dress(*widget, row);
  if (row.handCursor) widget->setCursor(Qt::PointingHandCursor);
  return widget;
}

// One factory for each kind, in the order of the enumeration.
template <std::size_t... Kind>
constexpr auto Factories(std::index_sequence<Kind...>) {
  return std::array{&CreateOfKind<ControlKind(Kind)>...};
}

}  // namespace

QWidget* CreateControl(const ControlDesign& row, QWidget* parent) {
  static constexpr auto factories = Factories(std::make_index_sequence<ControlKindCount>());
  return factories.at(std::size_t(row.kind))(row, parent);
}

}  // namespace pinxel
