#pragma once
#include <QImage>
#include <QWidget>

#include <memory>

namespace pinxel {

// The paint area PB1. It shows the image it is given one bitmap pixel per screen pixel, or a
// white empty page while there is none (or it is null), and hands its mouse events on.
// Changes to the image are shown by updating just the changed rectangle.
class TPaintBox : public QWidget {
  Q_OBJECT

public:
  explicit TPaintBox(QWidget* parent = nullptr);

  // The image to show from now on. Its owner may change it in place and update the changed
  // part; the paint box only reads it, and shares it, so it never outlives what it draws.
  void SetImage(std::shared_ptr<const QImage> image);

  // The left-to-right wipe: until endWipe, only columns left of the revealed edge show the
  // bitmap; the rest keep showing what was on screen before (previous), whatever repaint
  // the window system asks for in between.
  void BeginWipe(const QImage& previous);
  void RevealTo(int column);
  void EndWipe();

signals:
  void mousePressed(Qt::MouseButton button, QPoint position);
  void mouseMoved(QPoint position);
  void mouseReleased(Qt::MouseButton button, QPoint position);
  // Around the first paint, for the start-up trace and what waits for the window to show.
  void firstPaintBegins();
  void firstPainted();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void DrawImage(class QPainter& painter, const QImage& image, const QRect& area) const;

  std::shared_ptr<const QImage> m_image;
  bool m_wiping = false;
  int m_revealed = 0;
  QImage m_previous;
  bool m_painted = false;
};

}  // namespace pinxel
