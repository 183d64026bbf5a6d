/*
 * Paints the scale from an image cached by RenderShadeScale. ColourAt asks ShadeAtRow with the
 * same top colour and height.
 */
#include "controls/ShadeScale.h"

#include "colouring/Shades.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace pinxel {

TShadeScale::TShadeScale(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TShadeScale::SetColorBegin(QRgb colour) {
  // An unchanged colour keeps the cache and skips the repaint.
  if (colour == m_begin) return;
  m_begin = colour;
  m_rendered = QImage();
  update();
}

QRgb TShadeScale::ColourAt(int row) const { return ShadeAtRow(m_begin, row, height()); }

void TShadeScale::paintEvent(QPaintEvent* event) {
  // Rebuilt on a resize, or after SetColorBegin drops the cache (a null image never matches a
  // non-empty size).
  if (m_rendered.size() != size()) m_rendered = RenderShadeScale(m_begin, width(), height());
  QPainter painter(this);
  painter.drawImage(event->rect().topLeft(), m_rendered, event->rect());
}

void TShadeScale::mousePressEvent(QMouseEvent* event) {
  emit mousePressed(event->button(), event->position().toPoint());
}

void TShadeScale::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

}  // namespace pinxel
