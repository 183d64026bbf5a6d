// Turns the <text> elements of the window artwork into outlines, so that the pictures
// look the same whatever fonts a machine has and render without laying out text.
//   outline_text SOURCE.svg OUTPUT.svg
// Handles the text the artwork uses: x, y, font-family, font-weight, font-size,
// text-anchor (start or middle) and paint attributes on <text>, its content plain or a
// row of <tspan fill="..."> pieces.
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace pinxel {

namespace {
// Returns the first match of name="value" in the tag, or empty when the attribute is absent.
QString Attribute(const QString& tag, const QString& name) {
  const QRegularExpression re(QStringLiteral("\\b%1=\"([^\"]*)\"").arg(QRegularExpression::escape(name)));
  return re.match(tag).captured(1);
}

QString Number(qreal value) {
  QString text = QString::number(value, 'f', 2);
  while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
    text.chop(1);
  return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString PathData(const QPainterPath& path) {
  QStringList parts;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) {
      parts << QStringLiteral("M%1 %2").arg(Number(e.x), Number(e.y));
    } else if (e.isLineTo()) {
      parts << QStringLiteral("L%1 %2").arg(Number(e.x), Number(e.y));
    } else if (e.isCurveTo()) {
      // A cubic's first control point is in this element; the next two elements hold the second
      // control point and the end, which i += 2 skips.
      const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
      parts << QStringLiteral("C%1 %2 %3 %4 %5 %6")
                   .arg(Number(e.x), Number(e.y), Number(c2.x), Number(c2.y), Number(end.x), Number(end.y));
      i += 2;
    }
  }
  // A single Z closes the whole path, after every subpath.
  return parts.join(QLatin1Char(' ')) + QStringLiteral("Z");
}

QString Unescape(QString text) {
  // &amp; is replaced last, so &amp;lt; becomes &lt; rather than <.
  return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
      .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
      .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// One <text> element as a group of outlines with the element's own paint attributes.
QString Outline(const QString& tag, const QString& content) {
  // Glyphs are taken at a large size and scaled, so no hinting shows.
  constexpr qreal Reference = 1000;
  QFont font(Attribute(tag, QStringLiteral("font-family")));
  // Glyphs are drawn at 1000 px and scaled by font-size / 1000, so a 24 px size gives 0.024.
  font.setPixelSize(int(Reference));
  font.setBold(Attribute(tag, QStringLiteral("font-weight")) == QStringLiteral("bold"));
  font.setHintingPreference(QFont::PreferNoHinting);
  const qreal size = Attribute(tag, QStringLiteral("font-size")).toDouble();
  const qreal scale = size / Reference;

  struct Piece {
    QString text;
    QString fill;
  };
  QList<Piece> pieces;
  // Only the fill of each tspan is kept, and text outside tspans is dropped once any tspan
  // matches.
  const QRegularExpression tspan(QStringLiteral("<tspan([^>]*)>([^<]*)</tspan>"));
  for (auto it = tspan.globalMatch(content); it.hasNext();) {
    const auto m = it.next();
    pieces.append({Unescape(m.captured(2)), Attribute(m.captured(1), QStringLiteral("fill"))});
  }
  // With no tspan, the whole content is one piece in the group's fill.
  if (pieces.isEmpty()) pieces.append({Unescape(content), QString()});

  QString all;
  for (const Piece& piece : pieces) all += piece.text;
  const QFontMetricsF metrics(font);
  qreal x = Attribute(tag, QStringLiteral("x")).toDouble();
  const qreal y = Attribute(tag, QStringLiteral("y")).toDouble();
  if (Attribute(tag, QStringLiteral("text-anchor")) == QStringLiteral("middle"))
    x -= metrics.horizontalAdvance(all) * scale / 2;

  QString group = QStringLiteral("<g");
  // Paint attributes move to the group, so every piece path inherits them unless it has its own
  // fill.
  for (const char* name : {"fill", "stroke", "stroke-width", "stroke-linejoin", "opacity"}) {
    const QString value = Attribute(tag, QLatin1String(name));
    if (!value.isEmpty()) group += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value);
  }
  group += QStringLiteral(">");
  QString before;
  for (const Piece& piece : pieces) {
    QPainterPath path;
    // Each piece starts at the reference-size advance of the text before it, so the pieces line up
    // as one run.
    path.addText(QPointF(metrics.horizontalAdvance(before), 0), font, piece.text);
    before += piece.text;
    QTransform place;
    place.translate(x, y);
    // Glyphs are scaled first, then moved so the baseline, at y 0 in addText, lands on y.
    place.scale(scale, scale);
    const QString fill = piece.fill.isEmpty() ? QString() : QStringLiteral(" fill=\"%1\"").arg(piece.fill);
    group += QStringLiteral("<path%1 d=\"%2\"/>").arg(fill, PathData(place.map(path)));
  }
  return group + QStringLiteral("</g>");
}
}  // namespace

}  // namespace pinxel

using namespace pinxel;

int main(int argc, char** argv) {
  // Needed before any QFont or QFontMetricsF use.
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fputs("usage: outline_text SOURCE.svg OUTPUT.svg\n", stderr);
    return 2;
  }
  QFile source(QString::fromLocal8Bit(argv[1]));
  if (!source.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  QString svg = QString::fromUtf8(source.readAll());
  // Non-greedy and across lines, so each element is matched up to its own closing tag.
  const QRegularExpression text(QStringLiteral("<text([^>]*)>(.*?)</text>"),
                                QRegularExpression::DotMatchesEverythingOption);
  QString out;
  qsizetype last = 0;
  for (auto it = text.globalMatch(svg); it.hasNext();) {
    const auto m = it.next();
    // Everything between text elements is copied unchanged.
    out += svg.mid(last, m.capturedStart() - last);
    out += Outline(m.captured(1), m.captured(2));
    last = m.capturedEnd();
  }
  out += svg.mid(last);
  QFile output(QString::fromLocal8Bit(argv[2]));
  // Only a write error counts as failure here, not a short write.
  if (!output.open(QIODevice::WriteOnly) || output.write(out.toUtf8()) < 0) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
