/*
 * Works out where each control of the window design sits at a given client size, and fits the file
 * label's font to its height. LaidOutRect chooses by the control's sizing: a scaled control's
 * design rectangle becomes margins against DesignClientSize, and ScaleControl applies them to the
 * new size. LaidOutClientRect adds Panel1's laid-out corner for the panel's children, and
 * LayoutJson runs every design row through it. ParseClientSize reads the "WxH" text that such a
 * size comes as.
 */
#include "app/window/Layout.h"

#include <QFont>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace pinxel {

DesignBounds CaptureDesignBounds(const QRect& geometry, QSize designClient) {
  return {geometry.left(), geometry.top(), designClient.width() - geometry.left() - geometry.width(),
          designClient.height() - geometry.top() - geometry.height()};
}

// Example: with a 901 x 689 design, left 100 and width 200 give a right margin of 601. At 1802 x
// 1378 the scale is 2, so left is 200, the right margin 1202 and the width 1802 - 200 - 1202 =
// 400.
QRect ScaleControl(const DesignBounds& bounds, QSize designClient, QSize client) {
  const double sx = double(client.width()) / designClient.width();
  const double sy = double(client.height()) / designClient.height();
  const int left = int(std::floor(bounds.left * sx));
  const int top = int(std::floor(bounds.top * sy));
  const int width = client.width() - left - int(std::floor(bounds.rightMargin * sx));
  const int height = client.height() - top - int(std::floor(bounds.bottomMargin * sy));
  return {left, top, width, height};
}

QRect LaidOutRect(const ControlDesign& control, QSize client) {
  switch (control.sizing) {
    case Sizing::Scaled:
      // The margins are taken again from the design rectangle on every call, so nothing is cached
      // between sizes.
      return ScaleControl(CaptureDesignBounds(control.design, DesignClientSize), DesignClientSize, client);
    case Sizing::FillsClient: return QRect(QPoint(0, 0), client);
    case Sizing::Fixed: break;
  }
  return control.design;
}

QRect LaidOutClientRect(const ControlDesign& control, QSize client) {
  const QRect rect = LaidOutRect(control, client);
  if (control.parent == ControlParent::Window) return rect;
  // Only one level of nesting is handled: the offset is Panel1's own laid-out rect at the same
  // client size.
  return rect.translated(LaidOutRect(DesignOf<"Panel1">(), client).topLeft());
}

QByteArray LayoutJson(QSize client) {
  QJsonArray controls;
  for (const ControlDesign& control : WindowControls) {
    const QRect r = LaidOutClientRect(control, client);
    controls.append(QJsonObject{
        {QStringLiteral("name"), QLatin1String(control.name)},
        {QStringLiteral("parent"),
         control.parent == ControlParent::Window ? QStringLiteral("window") : QStringLiteral("Panel1")},
        {QStringLiteral("rect"), QJsonArray{r.x(), r.y(), r.width(), r.height()}},
    });
  }
  return QJsonDocument(controls).toJson(QJsonDocument::Compact);
}

std::optional<QSize> ParseClientSize(const QString& text) {
  // At most five digits keeps toInt within int; 99999 passes here and is refused by the range
  // check below, and leading zeros are accepted ("0800x600" is 800 x 600).
  static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) return std::nullopt;
  const int width = match.captured(1).toInt();
  const int height = match.captured(2).toInt();
  if (width < 1 || height < 1 || width > 32767 || height > 32767) return std::nullopt;
  return QSize(width, height);
}

int FitLabelFontSize(const QFont& face, int labelHeight) {
  // The cell height grows with the point size, nearly in proportion: the first size that is
  // tall enough is looked for from the proportional guess, one size at a time (each size
  // measured loads the face at that size). The result is that of trying 6, 7, 8 ... in turn.
  QFont font = face;
  const auto height = [&](int size) {
    font.setPointSize(size);
    return QFontMetrics(font).height();  // the full cell (ascent + descent)
  };
  constexpr int Reference = 10;
  const int referenceHeight = std::max(1, height(Reference));
  // Example: if 10 pt gives a 16 px cell and the label is 40 px tall, the first guess is 10 * 40 /
  // 16 = 25, then clamped to 6..100.
  int size = std::clamp(Reference * labelHeight / referenceHeight, MinLabelFontSize, MaxLabelFontSize);
  // A fitting guess walks down while one size smaller still fits; otherwise it walks up until one
  // fits. At 100 the search stops even if the cell is still shorter than the label, and a height
  // of zero or less yields 6.
  if (height(size) >= labelHeight) {
    while (size > MinLabelFontSize && height(size - 1) >= labelHeight) --size;
  } else {
    while (size < MaxLabelFontSize && height(++size) < labelHeight) {
    }
  }
  return size;
}

void FitLabelFont(QLabel& label) {
  const int size = FitLabelFontSize(label.font(), label.height());
  // Repeated Layout calls leave a label that already has the fitted size untouched.
  if (label.font().pointSize() != size) {
    QFont font = label.font();
    font.setPointSize(size);
    label.setFont(font);
  }
}

}  // namespace pinxel
