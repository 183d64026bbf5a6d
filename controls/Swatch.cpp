/*
 * Paints a solid colour or a black cross-hatch on white, then a one-pixel black outline. The
 * setters repaint only on a change.
 */
#include "controls/Swatch.h"

#include <QPainter>

namespace pinxel {

TSwatch::TSwatch(QWidget* parent) : QWidget(parent) {}

void TSwatch::ShowColour(QRgb colour) {
  // Leaving the hatch always repaints, even to the same colour.
  if (!m_hatched && m_colour == colour) return;
  m_colour = colour;
  m_hatched = false;
  update();
}

void TSwatch::ShowHatch() {
  if (m_hatched) return;
  m_hatched = true;
  update();
}

void TSwatch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Shrunk by one so the outline's right and bottom edges stay inside the widget.
  const QRect inside = rect().adjusted(0, 0, -1, -1);
  if (m_hatched) {
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(rect(), QBrush(Qt::black, Qt::DiagCrossPattern));
  } else {
    painter.fillRect(rect(), QColor::fromRgb(m_colour));
  }
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(inside);
}

}  // namespace pinxel
