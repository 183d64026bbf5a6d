/*
 * Builds the fixed-size settings dialog by hand. CreateControls lays out the widgets at fixed
 * pixel positions and wires the buttons. FormCreate then fills the MIDI list and the checkbox from
 * the store given to the constructor, so it must run after CreateControls has made those controls.
 * OK writes through the same store, and OpenSettingsDialog runs the dialog modally on the
 * program-wide Settings() store.
 */
#include "app/settings/PinxCfg.h"

#include "app/ErrorReport.h"
#include "app/Version.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/SettingsStore.h"
#include "art/ui/Art.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <exception>

namespace pinxel {

namespace {
// The loudspeaker picture, drawn crisply at the control's size.
class SpeakerPicture : public QWidget {
public:
  explicit SpeakerPicture(QWidget* parent) : QWidget(parent), m_picture(AboutPicture(QStringLiteral("speaker"))) {}

protected:
  // Scales the picture into the whole widget rectangle; an empty picture leaves the widget
  // unpainted.
  void paintEvent(QPaintEvent*) override {
    if (m_picture.IsEmpty()) return;
    QPainter painter(this);
    m_picture.Paint(painter, QRectF(rect()));
  }

private:
  ButtonPicture m_picture;
};

// Places the label at the given top-left point and sizes it to fit its text; the parent owns and
// frees it.
QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->move(left, top);
  label->adjustSize();
  return label;
}
}  // namespace

TPinxCfgDlg::TPinxCfgDlg(QWidget* owner, std::function<void()> applyNoPrintSwitch, const QStringList& midiDevices,
                         SettingsStore& store)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::CustomizeWindowHint),
      m_applyNoPrintSwitch(std::move(applyNoPrintSwitch)),
      m_store(store) {
  setWindowTitle(QStringLiteral("Nastaveni programu Pinxel"));
  // Every child geometry below is in absolute pixels inside this 352×214 area.
  setFixedSize(352, 214);
  CreateControls();
  FormCreate(midiDevices);
  // Centred on the screen, whoever owns the dialog.
  if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TPinxCfgDlg::CreateControls() {
  Bevel1 = new QFrame(this);
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Bevel1->setGeometry(8, 8, 337, 161);

  Image1 = new SpeakerPicture(this);
  Image1->setGeometry(280, 16, 57, 49);

  Label1 = MakeLabel(this, QStringLiteral("Zařízeni pro MIDI (hudba při hře)"), 16, 16);

  cbMidi = new QComboBox(this);
  cbMidi->setEditable(false);
  cbMidi->setInsertPolicy(QComboBox::InsertAtBottom);
  cbMidi->setGeometry(24, 40, 241, 21);

  Label2 = MakeLabel(this, QStringLiteral("(po nastavení je nutné restartovat program)"), 24, 64);

  chNoTisk = new QCheckBox(QStringLiteral("Zakázat tisk a ukládání obrázků"), this);
  chNoTisk->setGeometry(24, 104, 281, 17);

  lVerze = MakeLabel(this, QString(), 8, 176);

  OKBtn = new QPushButton(QStringLiteral("Uložit"), this);
  OKBtn->setGeometry(191, 180, 75, 25);
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, Reported(this, [this] { OKBtnClick(); }));

  CancelBtn = new QPushButton(QStringLiteral("Zavřít"), this);
  CancelBtn->setGeometry(271, 180, 75, 25);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);  // Escape rejects as well

  // Tab moves from OK to Close, then the MIDI list, then the checkbox; focus starts on OK.
  setTabOrder(OKBtn, CancelBtn);
  setTabOrder(CancelBtn, cbMidi);
  setTabOrder(cbMidi, chNoTisk);
  OKBtn->setFocus();
}

void TPinxCfgDlg::FormCreate(const QStringList& midiDevices) {
  lVerze->setText(QStringLiteral("Verze ") + ProgramVersionText());
  lVerze->adjustSize();
  // Stays -1 when no device index equals the stored MIDIPort; a stored 2 with only two devices
  // leaves it -1, so index 0 is selected.
  int selected = -1;
  for (int index = 0; index < midiDevices.size(); ++index) {
    cbMidi->addItem(midiDevices[index]);
    // Read anew for every device, like every read of the store.
    if (m_store.ReadInteger(SettingsKeys::Section, SettingsKeys::MidiPort, SettingsKeys::MidiPortDefault) == index)
      selected = index;
  }
  // Any nonzero stored value checks the box; a missing or unreadable key gives the default,
  // unchecked.
  chNoTisk->setChecked(m_store.ReadBool(SettingsKeys::Section, SettingsKeys::NoPrint, SettingsKeys::NoPrintDefault));
  // A stored device that no longer exists falls back to the first one.
  if (selected >= 0)
    cbMidi->setCurrentIndex(selected);
  else if (cbMidi->count() > 0)
    cbMidi->setCurrentIndex(0);
}

void TPinxCfgDlg::Save() {
  // An empty device list gives index -1, and then the stored device is left as it was rather than
  // overwritten.
  if (cbMidi->currentIndex() >= 0)
    m_store.WriteInteger(SettingsKeys::Section, SettingsKeys::MidiPort, cbMidi->currentIndex());
  m_store.WriteBool(SettingsKeys::Section, SettingsKeys::NoPrint, chNoTisk->isChecked());
  // Runs only after both writes succeed; a thrown write skips the switch, and an empty function is
  // never called.
  if (m_applyNoPrintSwitch) m_applyNoPrintSwitch();
}

void TPinxCfgDlg::OKBtnClick() {
  // A refused write is shown, the rest of the saving is skipped, and the dialog closes anyway.
  try {
    Save();
  } catch (const std::exception& error) {
    QMessageBox::critical(this, QGuiApplication::applicationDisplayName(), QString::fromUtf8(error.what()));
  }
  accept();
}

void OpenSettingsDialog(QWidget* owner, std::function<void()> applyNoPrintSwitch, const QStringList& midiDevices) {
  TPinxCfgDlg dialog(owner, std::move(applyNoPrintSwitch), midiDevices, Settings());
  // exec blocks until the dialog is accepted or rejected; the stack object is destroyed on return.
  dialog.exec();
}

}  // namespace pinxel
