#pragma once
#include <QRgb>
#include <QWidget>

namespace pinxel {

// The colour swatch MainColor: a solid colour, or the pencil's black diagonal cross-hatch,
// inside a thin black outline.
class TSwatch : public QWidget {
  Q_OBJECT

public:
  explicit TSwatch(QWidget* parent);
  void ShowColour(QRgb colour);
  void ShowHatch();
  bool Hatched() const { return m_hatched; }
  QRgb Colour() const { return m_colour; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QRgb m_colour = qRgb(255, 0, 0);
  bool m_hatched = false;
};

}  // namespace pinxel
