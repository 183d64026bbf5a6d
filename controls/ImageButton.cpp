#include "controls/ImageButton.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace pinxel {

TImageButton::TImageButton(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  // Moves without a held button are reported too, as the owner's move handler expects.
  setMouseTracking(true);
}

void TImageButton::SetPicture(const ButtonPicture& picture) {
  m_picture = picture;
  update();
}

void TImageButton::SetPictureNormal(const ButtonPicture& picture) {
  m_pictureNormal = picture;
  m_picture = picture;
  update();
}

void TImageButton::SetPictureHot(const ButtonPicture& picture) { m_pictureHot = picture; }
void TImageButton::SetPictureDown(const ButtonPicture& picture) { m_pictureDown = picture; }
void TImageButton::SetPictureDisable(const ButtonPicture& picture) { m_pictureDisable = picture; }

void TImageButton::ShowStatePicture(const ButtonPicture& statePicture, bool respectEnabled) {
  if (respectEnabled && !isEnabled()) return;
  if (statePicture.IsEmpty()) return;
  if (&statePicture != m_shownPicture) {
    m_picture = statePicture;
    update();
  }
  m_shownPicture = &statePicture;
}

// An empty or unreadable picture draws nothing; asking first would parse artwork whose
// render is ready.
void TImageButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  m_picture.Paint(painter, QRectF(rect()));
}

void TImageButton::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  ShowStatePicture(m_pictureHot, true);
  emit playSound(this, tMouseMove);
}

void TImageButton::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  ShowStatePicture(m_pictureNormal, true);
}

void TImageButton::Press(QMouseEvent* event, bool canClick) {
  if (event->button() == Qt::LeftButton) m_clickPending = canClick;
  ShowStatePicture(m_pictureDown, true);
  QPointer<TImageButton> alive(this);
  emit mousePressed(event->button(), event->position().toPoint());
  if (!alive) return;
  emit playSound(this, tMouseDown);
}

void TImageButton::mousePressEvent(QMouseEvent* event) { Press(event, true); }

// The second press of a double click: a press like any other, but its release is no
// second click.
void TImageButton::mouseDoubleClickEvent(QMouseEvent* event) { Press(event, false); }

void TImageButton::mouseMoveEvent(QMouseEvent* event) { emit mouseMoved(event->position().toPoint()); }

void TImageButton::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  QPointer<TImageButton> alive(this);
  if (event->button() == Qt::LeftButton) {
    const bool click = m_clickPending && rect().contains(position);
    m_clickPending = false;
    // The click's command runs, and returns, before the release is reported.
    if (click) {
      emit clicked();
      if (!alive) return;
    }
  }
  emit mouseReleased(event->button(), position);
  if (!alive) return;
  ShowStatePicture(m_pictureHot.IsEmpty() ? m_pictureNormal : m_pictureHot, true);
  emit playSound(this, tMouseUp);
}

void TImageButton::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    ShowStatePicture(isEnabled() ? m_pictureNormal : m_pictureDisable, false);
  }
}

}  // namespace pinxel
