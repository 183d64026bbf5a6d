/*
 * Derives hot and pressed SVG variants from a button's normal SVG by plain text edits, without
 * parsing the XML. The edits show or hide the elements carrying a class mark and remap every
 * six-digit hex colour. For the pressed look they also wrap the root's content in a transform
 * group.
 */
#include "art/ui/ArtStates.h"

#include <QColor>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace pinxel {

namespace {

QRgb Brighter(QRgb c) {
  // Moves each channel 14% of the way towards 255, truncated: 100 becomes 100 + 155*14/100 = 121.
  auto up = [](int v) { return v + (255 - v) * 14 / 100; };
  return qRgb(up(qRed(c)), up(qGreen(c)), up(qBlue(c)));
}

QRgb Darker(QRgb c) {
  // Scales each channel to 82%, truncated: 200 becomes 164.
  auto down = [](int v) { return v * 82 / 100; };
  return qRgb(down(qRed(c)), down(qGreen(c)), down(qBlue(c)));
}

QByteArray ShowMarked(QByteArray svg, const QByteArray& mark, bool show) {
  // A shown element just loses its class attribute; a hidden one gets display="none" in its place.
  return svg.replace("class=\"" + mark + "\"", show ? QByteArray() : QByteArray("display=\"none\""));
}

// Wraps everything inside the root element in a group, pushed down and shrunk a little
// about the picture's centre, like a button pressed into the wood.
QByteArray Pressed(const QByteArray& svg) {
  const qsizetype rootStart = svg.indexOf("<svg");
  const qsizetype contentStart = rootStart < 0 ? -1 : svg.indexOf('>', rootStart);
  const qsizetype contentEnd = svg.lastIndexOf("</svg>");
  if (contentStart < 0 || contentEnd < contentStart) return svg;
  // 100 by 100 at the origin is used when the root tag has no viewBox that the pattern accepts.
  double w = 100, h = 100;
  static const QRegularExpression viewBox(
      QStringLiteral("viewBox=\"([-\\d.]+)[ ,]+([-\\d.]+)[ ,]+([\\d.]+)[ ,]+([\\d.]+)\""));
  const auto match = viewBox.match(QString::fromUtf8(svg.mid(rootStart, contentStart - rootStart)));
  double x0 = 0, y0 = 0;
  if (match.hasMatch()) {
    x0 = match.captured(1).toDouble();
    y0 = match.captured(2).toDouble();
    w = match.captured(3).toDouble();
    h = match.captured(4).toDouble();
  }
  const double scale = 0.94;
  // For viewBox 0 0 100 100: dx = 3 and dy = 3 + 2.5 = 5.5, so the content shrinks to 94 units,
  // centred across and 2.5 units lower.
  const double dx = x0 + w * (1 - scale) / 2;
  const double dy = y0 + h * (1 - scale) / 2 + h * 0.025;
  const QByteArray open = QStringLiteral("<g transform=\"translate(%1 %2) scale(%3) translate(%4 %5)\">")
                              .arg(dx)
                              .arg(dy)
                              .arg(scale)
                              .arg(-x0)
                              .arg(-y0)
                              .toUtf8();
  QByteArray result = svg;
  // The closing tag goes in first, at the later offset, so contentStart still points at the right
  // place for the second insert.
  result.insert(contentEnd, "</g>");
  result.insert(contentStart + 1, open);
  return result;
}

}  // namespace

QByteArray MapSvgColours(const QByteArray& svg, QRgb (*f)(QRgb)) {
  static const QRegularExpression hex(QStringLiteral("#([0-9a-fA-F]{6})\\b"));
  QString text = QString::fromUtf8(svg);
  QString out;
  out.reserve(text.size());
  qsizetype last = 0;
  // Text between matches is copied unchanged and each match is rewritten; the \b stops a longer
  // hex run, such as an eight-digit colour, from matching.
  for (auto it = hex.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    out += QStringView(text).mid(last, m.capturedStart() - last);
    const QRgb mapped = f(QColor(m.captured(0)).rgb());
    out += QColor(mapped).name();
    last = m.capturedEnd();
  }
  out += QStringView(text).mid(last);
  return out.toUtf8();
}

QByteArray SvgForState(const QByteArray& normalSvg, QChar state) {
  switch (state.unicode()) {
    case 'N': return ShowMarked(ShowMarked(normalSvg, "hot", false), "down", false);
    case 'H': return MapSvgColours(ShowMarked(ShowMarked(normalSvg, "hot", true), "down", false), Brighter);
    case 'D': return Pressed(MapSvgColours(ShowMarked(ShowMarked(normalSvg, "hot", false), "down", true), Darker));
    default: return {};
  }
}

}  // namespace pinxel
