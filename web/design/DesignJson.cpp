// Prints the main window's design table as JSON, for the browser edition's build: the page
// places, draws and wires its controls from the same rows the desktop window is made from.
#include "design/WindowDesign.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdio>

namespace pinxel {

namespace {

// Returns the string written as a row's "kind"; a value outside the listed enumerators falls
// through the switch and yields an empty string.
QString KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Background: return QStringLiteral("background");
    case ControlKind::Crayon: return QStringLiteral("crayon");
    case ControlKind::Button: return QStringLiteral("button");
    case ControlKind::Swatch: return QStringLiteral("swatch");
    case ControlKind::ShadeScale: return QStringLiteral("shadeScale");
    case ControlKind::Label: return QStringLiteral("label");
    case ControlKind::PaintBox: return QStringLiteral("paintBox");
    case ControlKind::Panel: return QStringLiteral("panel");
  }
  return {};
}

// Same mapping for the "sizing" field, again returning an empty string for any unlisted value.
QString SizingName(Sizing sizing) {
  switch (sizing) {
    case Sizing::Scaled: return QStringLiteral("scaled");
    case Sizing::FillsClient: return QStringLiteral("fillsClient");
    case Sizing::Fixed: return QStringLiteral("fixed");
  }
  return {};
}

// Sound names keep the enumerator spelling exactly, so the page can match them to the same sound
// identifiers the desktop uses.
QString SoundName(SoundBinding sound) {
  switch (sound) {
    case SoundBinding::None: return QStringLiteral("none");
    case SoundBinding::Image2: return QStringLiteral("Image2");
    case SoundBinding::ILeft: return QStringLiteral("ILeft");
    case SoundBinding::ImgKonec: return QStringLiteral("ImgKonec");
    case SoundBinding::IClear: return QStringLiteral("IClear");
  }
  return {};
}

// A rectangle is written as the array [x, y, width, height], so a 10,20 box of 30×40 becomes
// [10,20,30,40].
QJsonArray Rect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Builds one object per design row with fixed keys first; "parent" is "window" only for
// ControlParent::Window, and every other parent is written as "Panel1".
QJsonObject Row(const ControlDesign& control) {
  QJsonObject row{
      {QStringLiteral("name"), QLatin1String(control.name)},
      {QStringLiteral("kind"), KindName(control.kind)},
      {QStringLiteral("design"), Rect(control.design)},
      {QStringLiteral("parent"),
       control.parent == ControlParent::Window ? QStringLiteral("window") : QStringLiteral("Panel1")},
      {QStringLiteral("sizing"), SizingName(control.sizing)},
      {QStringLiteral("handCursor"), control.handCursor},
      {QStringLiteral("sound"), SoundName(control.sound)},
  };
  // The art object is added only when a file name is set; its states and mirrored values are read
  // only in that case.
  if (control.art.file)
    row.insert(QStringLiteral("art"), QJsonObject{{QStringLiteral("file"), QLatin1String(control.art.file)},
                                                  {QStringLiteral("states"), QLatin1String(control.art.states)},
                                                  {QStringLiteral("mirrored"), control.art.mirrored}});
  // Only crayon rows carry colour data, cast to qint64 so the integer JSON constructor is used.
  if (control.kind == ControlKind::Crayon)
    row.insert(QStringLiteral("crayon"),
               QJsonObject{{QStringLiteral("colour"), qint64(control.crayon.ColorTmp)},
                           {QStringLiteral("scaleTop"), qint64(control.crayon.ColorTmpStart)}});
  return row;
}

}  // namespace

}  // namespace pinxel

using namespace pinxel;

int main() {
  QJsonArray controls;
  // Rows keep the order of WindowControls.
  for (const ControlDesign& control : WindowControls) controls.append(Row(control));
  const QJsonObject design{
      {QStringLiteral("client"), QJsonArray{DesignClientSize.width(), DesignClientSize.height()}},
      {QStringLiteral("controls"), controls},
  };
  const QByteArray json = QJsonDocument(design).toJson(QJsonDocument::Indented);
  std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
  // The exit status is 1 when flushing stdout fails, so the build step can see the error.
  return std::fflush(stdout) == 0 ? 0 : 1;
}
