#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;

// An immutable picture for a button: either vector artwork (rendered crisply at whatever
// size it is shown) or a bitmap (stretched). Copies share the artwork and its render
// cache, so passing pictures around by value is cheap.
class ButtonPicture {
public:
  ButtonPicture();  // the empty picture

  // An empty picture when the file or data is not valid SVG.
  static ButtonPicture fromSvgFile(const QString& path);
  static ButtonPicture fromSvgData(const QByteArray& svg);
  // An empty picture for a null image.
  static ButtonPicture fromImage(const QImage& image);

  bool isEmpty() const;
  bool isSvg() const;

  // The artwork's own size (SVG view box or image size); empty for the empty picture.
  QSize naturalSize() const;

  // Draws the picture stretched over target; the empty picture draws nothing.
  void paint(QPainter& painter, const QRectF& target) const;

  // The picture rendered at exactly size (transparent where it has no paint).
  // A null image for the empty picture or an empty size.
  QImage render(const QSize& size) const;

  // True when both refer to the same artwork (copies of one picture).
  bool sameAs(const ButtonPicture& other) const;

private:
  struct Data;
  std::shared_ptr<Data> m_data;
};
