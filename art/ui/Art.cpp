#include "art/ui/Art.h"

#include "art/ui/ArtStates.h"
#include "design/WindowDesign.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmap>

#include <cstddef>
#include <functional>
#include <optional>

// The resources live in this static library: they must be registered by hand, outside any
// namespace (the macro declares a global function).
static void InitArtResources() { Q_INIT_RESOURCE(art); }

namespace pinxel {

namespace {

QByteArray ReadArt(const QString& file) {
  static const bool registered = (InitArtResources(), true);
  Q_UNUSED(registered);
  QFile source(QStringLiteral(":/art/svg/") + file + QStringLiteral(".svg"));
  if (!source.open(QIODevice::ReadOnly)) return {};
  return source.readAll();
}

// Mirrors the artwork left to right (the right arrow is the left one turned round).
QByteArray Mirrored(const QByteArray& svg) {
  const qsizetype rootStart = svg.indexOf("<svg");
  const qsizetype contentStart = rootStart < 0 ? -1 : svg.indexOf('>', rootStart);
  const qsizetype contentEnd = svg.lastIndexOf("</svg>");
  const qsizetype widthAt = svg.indexOf("viewBox=\"0 0 ", rootStart);
  if (contentStart < 0 || contentEnd < contentStart || widthAt < 0 || widthAt > contentStart) return svg;
  const QByteArray width = svg.mid(widthAt + 13).split(' ').value(0);
  QByteArray result = svg;
  result.insert(contentEnd, "</g>");
  result.insert(contentStart + 1, "<g transform=\"translate(" + width + " 0) scale(-1 1)\">");
  return result;
}

// Pictures are made once and then shared: the render caches live in them.
ButtonPicture Shared(const QString& key, const std::function<ButtonPicture()>& make) {
  static QHash<QString, ButtonPicture> cache;
  const auto found = cache.constFind(key);
  if (found != cache.constEnd()) return *found;
  const ButtonPicture picture = make();
  cache.insert(key, picture);
  return picture;
}

// Shared artwork whose SVG `make` writes when the picture is first needed, maybe on
// another thread: it captures by value.
ButtonPicture Cached(const QString& key, std::function<QByteArray()> make,
                     ButtonPicture::Drawing drawing = ButtonPicture::Drawing::Cached) {
  return Shared(key, [&] { return ButtonPicture::FromSvgSource(std::move(make), drawing); });
}

QRgb FromColourRef(std::uint32_t c) { return qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

QRgb Mix(QRgb a, QRgb b, int percentOfB) {
  auto m = [&](int x, int y) { return x + (y - x) * percentOfB / 100; };
  return qRgb(m(qRed(a), qRed(b)), m(qGreen(a), qGreen(b)), m(qBlue(a), qBlue(b)));
}

QByteArray HexColour(QRgb c) { return QColor(c).name().toUtf8(); }

}  // namespace

// Hot and pressed looks are made from the normal artwork, so a button's three states always
// match.
ButtonPicture ArtPicture(const QString& controlName, QChar state) {
  const std::optional<std::size_t> row = ControlIndex(controlName);
  if (!row) return {};
  const ControlDesign& control = WindowControls[*row];
  if (control.kind == ControlKind::Crayon) return CrayonPicture(int(*row - FirstCrayonRow), state);
  const ControlArt art = control.art;
  if (!art.file || !QByteArray(art.states).contains(char(state.unicode()))) return {};
  const auto drawing =
      art.drawing == ArtDrawing::Direct ? ButtonPicture::Drawing::Direct : ButtonPicture::Drawing::Cached;
  return Cached(
      controlName + '_' + state,
      [art, state] {
        QByteArray svg = ReadArt(QLatin1String(art.file));
        if (art.mirrored) svg = Mirrored(svg);
        return SvgForState(svg, state);
      },
      drawing);
}

ButtonPicture CrayonPicture(int crayonIndex, QChar state) {
  if (crayonIndex < 0 || crayonIndex >= CrayonCount) return {};
  return CrayonPictureForColour(CrayonDesign(crayonIndex).crayon.ColorTmp, state);
}

namespace {
// The paint pot in one state with its paint in `paint`.
QByteArray CrayonSvg(QRgb paint, QChar state) {
  QByteArray svg = ReadArt(QStringLiteral("crayon"));
  // The template's placeholder colours: the paint, its shadow and its shine.
  svg.replace("#c0ffe1", HexColour(paint));
  svg.replace("#c0ffe2", HexColour(Mix(paint, qRgb(40, 20, 10), 30)));
  svg.replace("#c0ffe3", HexColour(Mix(paint, qRgb(255, 255, 255), 55)));
  return SvgForState(svg, state);
}
}  // namespace

ButtonPicture CrayonPictureForColour(std::uint32_t colour, QChar state) {
  if (state != 'N' && state != 'H' && state != 'D') return {};
  return Shared(QStringLiteral("crayon_%1_%2").arg(colour).arg(state), [&] {
    // Shadow and shine follow the paint in straight lines, and so does every pixel: all
    // pots of a state are mixed from the one with black paint and the one with white paint.
    const ButtonPicture black =
        Cached(QStringLiteral("crayon_black_") + state, [state] { return CrayonSvg(qRgb(0, 0, 0), state); });
    const ButtonPicture white =
        Cached(QStringLiteral("crayon_white_") + state, [state] { return CrayonSvg(qRgb(255, 255, 255), state); });
    return ButtonPicture::FromPaintMix(black, white, FromColourRef(colour));
  });
}

ButtonPicture AboutPicture(const QString& name) {
  if (name == QLatin1String("title"))
    return Cached(QStringLiteral("about_title"), [] { return ReadArt(QStringLiteral("about_title")); });
  if (name == QLatin1String("close_N") || name == QLatin1String("close_H")) {
    const QChar state = name.back();
    return Cached(QStringLiteral("about_") + name,
                  [state] { return SvgForState(ReadArt(QStringLiteral("about_close")), state); });
  }
  if (name == QLatin1String("settings"))
    return Cached(QStringLiteral("about_settings"), [] { return ReadArt(QStringLiteral("gear")); });
  if (name == QLatin1String("speaker"))
    return Cached(QStringLiteral("about_speaker"), [] { return ReadArt(QStringLiteral("speaker")); });
  return {};
}

ButtonPicture AppIconPicture() {
  return Cached(QStringLiteral("app_icon"), [] { return ReadArt(QStringLiteral("icon")); });
}

// Every window hands all of the icon's sizes to the window system when it is created, so
// the set is kept to the sizes desktops show.
QList<int> AppIconSizes() { return {16, 32, 64}; }

QIcon AppIcon() {
  const ButtonPicture picture = AppIconPicture();
  QIcon icon;
  for (int size : AppIconSizes()) {
    const QImage image = picture.Render(QSize(size, size));
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

QList<QPair<QString, QString>> ArtControlStates() {
  QList<QPair<QString, QString>> result;
  for (const ControlDesign& control : WindowControls)
    if (control.art.file) result.append({QLatin1String(control.name), QLatin1String(control.art.states)});
  return result;
}

}  // namespace pinxel
