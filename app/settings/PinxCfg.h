#pragma once
#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace pinxel {

class SettingsStore;

// The settings dialog: the MIDI output device for the music and the switch that hides the
// print and save buttons. "Uložit" saves and applies the switch; "Zavřít" and Escape save nothing.
class TPinxCfgDlg : public QDialog {
  Q_OBJECT

public:
  // applyNoPrintSwitch is empty when no main window exists yet; midiDevices are the sound
  // module's MIDI outputs, which the caller asks for.
  TPinxCfgDlg(QWidget* owner, std::function<void()> applyNoPrintSwitch, const QStringList& midiDevices,
              SettingsStore& store);

  QFrame* Bevel1 = nullptr;
  QWidget* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* cbMidi = nullptr;
  QLabel* Label2 = nullptr;
  QCheckBox* chNoTisk = nullptr;
  QLabel* lVerze = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

private:
  void CreateControls();
  void FormCreate(const QStringList& midiDevices);
  void OKBtnClick();
  void Save();

  std::function<void()> m_applyNoPrintSwitch;
  SettingsStore& m_store;
};

// Creates the dialog on the program's settings, shows it modally and frees it.
void OpenSettingsDialog(QWidget* owner, std::function<void()> applyNoPrintSwitch, const QStringList& midiDevices);

}  // namespace pinxel
