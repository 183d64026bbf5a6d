#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QPainter;

namespace pinxel {

// An immutable picture for a button: either vector artwork (rendered crisply at whatever
// size it is shown) or a bitmap (stretched). Copies share the artwork and its render
// cache, so passing pictures around by value is cheap.
class ButtonPicture {
public:
  // How vector artwork reaches the screen: from a render kept at the size it is shown (the
  // usual way: repaints only copy), or drawn straight through the painter, for a large
  // picture that is seldom repainted and then only in parts, such as a window's background,
  // so that no screen-sized copy of it has to be kept. Such a picture is drawn from a render
  // only while one of the right size, made ahead by render(), is kept.
  enum class Drawing { Cached, Direct };

  ButtonPicture();  // the empty picture

  // An empty picture when the file or data is not valid SVG.
  static ButtonPicture FromSvgFile(const QString& path);
  static ButtonPicture FromSvgData(const QByteArray& svg, Drawing drawing = Drawing::Cached);
  // Artwork made by `source` and parsed when the picture is first asked about or drawn,
  // on that thread (once, whichever thread comes first). Invalid SVG then makes it empty.
  static ButtonPicture FromSvgSource(std::function<QByteArray()> source, Drawing drawing = Drawing::Cached);
  // An empty picture for a null image.
  static ButtonPicture FromImage(const QImage& image);
  // Artwork in one paint colour, made from two renders of it: `black` with that paint
  // black, `white` with it white, everything else alike. Every colour of such artwork is
  // an affine function of the paint colour, and so is every rendered pixel: the picture
  // is the two renders mixed channel by channel (to within a level of rounding), and all
  // the colours of one artwork share the two renders. Empty when either is (which for
  // unparsed artwork shows when it is first used).
  static ButtonPicture FromPaintMix(const ButtonPicture& black, const ButtonPicture& white, QRgb paint);

  bool IsEmpty() const;
  bool IsSvg() const;
  // Vector artwork that paint() draws from a kept render; does not parse artwork that is
  // still unparsed.
  bool IsCachedSvg() const;
  // Vector artwork of either drawing (worth rendering ahead: directly drawn artwork is
  // drawn from a render of the right size while one is kept); does not parse.
  bool IsVectorArt() const;

  // The artwork's own size (SVG view box or image size); empty for the empty picture.
  QSize NaturalSize() const;

  // Draws the picture stretched over target; the empty picture draws nothing.
  void Paint(QPainter& painter, const QRectF& target) const;

  // The picture rendered at exactly size (transparent where it has no paint), and kept for
  // paint(). Vector artwork is read from the shared render store when it holds this
  // render, and queued for it when it did not. A null image for the empty picture, invalid
  // artwork or an empty size. Safe from several threads.
  QImage Render(const QSize& size) const;

  // Forgets the renders kept for paint() (for every copy), for a picture that is not
  // shown for a long while; the next paint renders again. Safe from several threads.
  void ReleaseRenders() const;

  // True when both refer to the same artwork (copies of one picture).
  bool SameAs(const ButtonPicture& other) const;

private:
  struct Data;
  std::shared_ptr<Data> m_data;
};

}  // namespace pinxel
