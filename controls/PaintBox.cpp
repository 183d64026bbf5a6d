/*
 * Draws the shared image clipped to each repaint rectangle; during a wipe, each repaint is split
 * at the revealed column between the new image and the previous picture. Mouse events are
 * forwarded as points in the box's own pixels, and signals mark its first paint. BeginWipe,
 * RevealTo and EndWipe go in that order, and none of them repaints, so the caller calls update.
 */
#include "controls/PaintBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <utility>

namespace pinxel {

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  // Everything visible comes from the bitmap; Qt need not clear the area first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::SetImage(std::shared_ptr<const QImage> image) {
  m_image = std::move(image);
  update();
}

void TPaintBox::BeginWipe(const QImage& previous) {
  m_previous = previous;
  m_revealed = 0;
  m_wiping = true;
}

void TPaintBox::RevealTo(int column) { m_revealed = column; }

void TPaintBox::EndWipe() {
  m_wiping = false;
  m_previous = QImage();
}

void TPaintBox::DrawImage(QPainter& painter, const QImage& image, const QRect& area) const {
  if (image.isNull()) {
    painter.fillRect(area, Qt::white);  // no picture: a clean white page
    return;
  }
  // At equal size the area is copied pixel for pixel; otherwise the whole image is scaled to the
  // widget and clipped to the area.
  if (image.size() == size()) {
    painter.drawImage(area.topLeft(), image, area);
  } else {
    painter.save();
    painter.setClipRect(area);
    painter.drawImage(rect(), image);
    painter.restore();
  }
}

void TPaintBox::paintEvent(QPaintEvent* event) {
  if (!m_painted) emit firstPaintBegins();
  QPainter painter(this);
  const QRect area = event->rect();
  static const QImage none;
  const QImage& image = m_image ? *m_image : none;
  if (!m_wiping) {
    DrawImage(painter, image, area);
  } else {
    // For example, width 400 and revealed 150: columns 0 to 149 come from the image and 150 to 399
    // from the previous picture.
    const QRect revealed = area.intersected(QRect(0, 0, m_revealed, height()));
    const QRect hidden = area.intersected(QRect(m_revealed, 0, width() - m_revealed, height()));
    if (!revealed.isEmpty()) DrawImage(painter, image, revealed);
    if (!hidden.isEmpty()) DrawImage(painter, m_previous, hidden);
  }
  // Set only after drawing, so firstPaintBegins fires once, before the first paint, and
  // firstPainted once, after it.
  if (!m_painted) {
    m_painted = true;
    emit firstPainted();
  }
}

void TPaintBox::mousePressEvent(QMouseEvent* event) { emit mousePressed(event->button(), event->position().toPoint()); }

// The second press of a double click is a press like any other.
void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TPaintBox::mouseMoveEvent(QMouseEvent* event) { emit mouseMoved(event->position().toPoint()); }

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
  emit mouseReleased(event->button(), event->position().toPoint());
}

}  // namespace pinxel
