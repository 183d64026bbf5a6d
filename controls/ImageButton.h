#pragma once

#include "controls/ButtonPicture.h"
#include "controls/SoundType.h"

#include <QPoint>
#include <QWidget>

#include <cstdint>

namespace pinxel {

// The program's picture button. It shows one of its state pictures (normal, hot while the
// pointer is over it, down while a mouse button is held on it, disabled), stretched over
// its whole rectangle with a transparent background, and reports the pointer's moments
// to its owner, which turns them into clicks and button sounds.
class TImageButton : public QWidget {
  Q_OBJECT

public:
  explicit TImageButton(QWidget* parent = nullptr);

  // The picture on display before any state was shown (the window design's own picture).
  void SetPicture(const ButtonPicture& picture);
  // Also puts the picture on display at once; which state is shown is unchanged.
  void SetPictureNormal(const ButtonPicture& picture);
  // Take effect the next time their state is shown.
  void SetPictureHot(const ButtonPicture& picture);
  void SetPictureDown(const ButtonPicture& picture);
  void SetPictureDisable(const ButtonPicture& picture);

  const ButtonPicture& PictureNormal() const { return m_pictureNormal; }
  const ButtonPicture& PictureHot() const { return m_pictureHot; }
  const ButtonPicture& PictureDown() const { return m_pictureDown; }
  const ButtonPicture& PictureDisable() const { return m_pictureDisable; }
  const ButtonPicture& DisplayedPicture() const { return m_picture; }

  // Colours (0x00BBGGRR) that the crayon buttons carry for their click handler.
  std::uint32_t ColorTmp = 0;
  std::uint32_t ColorTmpStart = 0;

signals:
  void clicked();
  void mousePressed(Qt::MouseButton button, QPoint position);
  void mouseMoved(QPoint position);
  void mouseReleased(Qt::MouseButton button, QPoint position);
  void playSound(TImageButton* sender, tSoundType type);

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void ShowStatePicture(const ButtonPicture& statePicture, bool respectEnabled);
  void Press(QMouseEvent* event, bool canClick);

  ButtonPicture m_picture;  // on display
  ButtonPicture m_pictureHot;
  ButtonPicture m_pictureNormal;
  ButtonPicture m_pictureDown;
  ButtonPicture m_pictureDisable;
  // Which of the four state pictures was shown last; the display is only replaced when
  // another state is asked for.
  const ButtonPicture* m_shownPicture = &m_pictureNormal;
  // A left press on the button that a release over it turns into a click.
  bool m_clickPending = false;
};

}  // namespace pinxel
