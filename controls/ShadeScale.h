#pragma once
#include <QImage>
#include <QRgb>
#include <QWidget>

namespace pinxel {

// The shade scale SkalaGrad: 256 bands from its top colour down to white. What it shows
// at a row can be read back exactly, because the painting and the read-back use the same
// band function.
class TShadeScale : public QWidget {
  Q_OBJECT

public:
  explicit TShadeScale(QWidget* parent);
  void SetColorBegin(QRgb colour);
  QRgb ColorBegin() const { return m_begin; }
  // The colour shown at a row of the scale's own pixels.
  QRgb ColourAt(int row) const;

signals:
  void mousePressed(Qt::MouseButton button, QPoint position);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  QRgb m_begin = qRgb(255, 0, 0);
  QImage m_rendered;  // cache for the current colour and size
};

}  // namespace pinxel
