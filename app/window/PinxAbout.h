#pragma once
#include "app/window/SoundSource.h"
#include <QDialog>
#include <QSize>

#include <functional>

class QLabel;

namespace pinxel {

class TImageButton;

// The about window: the program's title artwork, version and a link to the maker's web
// site. It stands as the splash screen while the main window is built and is shown again,
// modally, by the information button. Any key or a left press hides it.
class TPinxAboutDlg : public QDialog {
  Q_OBJECT

public:
  // The window's size, all of it covered by the title artwork.
  static constexpr QSize WindowSize{580, 380};
  // The settings icon's size.
  static constexpr QSize SettingsIconSize{26, 26};

  explicit TPinxAboutDlg(QWidget* parent = nullptr);

  // After start-up the close button stays hidden.
  void HideCloseButton();
  // The sound subsystem the start-up loads, whose MIDI devices the settings dialog lists.
  // Handed over once the main window is made; the settings icon does nothing before.
  void SetSound(SoundSource sound) { m_sound = std::move(sound); }
  // What the settings dialog calls after saving; empty while there is no main window.
  void SetApplyNoPrintSwitch(std::function<void()> apply) { m_applyNoPrintSwitch = std::move(apply); }

  static QString WebAddress();
  static QString LinkText();
  static QString VersionText();

  TImageButton* Image1 = nullptr;
  TImageButton* Image2 = nullptr;
  TImageButton* ImageButton1 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label11 = nullptr;
  TImageButton* Image3 = nullptr;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void Label8Click();
  void Image3Click();
  void CloseWindow();

  SoundSource m_sound;
  std::function<void()> m_applyNoPrintSwitch;
};

}  // namespace pinxel
