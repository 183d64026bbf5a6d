/*
 * Tests for the settings dialog TPinxCfgDlg: its layout and texts, loading the stored MIDI port
 * and print switch through a SettingsStore, saving them on "Uložit", writing nothing on close or
 * Escape, and reporting a refused write. The fixture gives each test a fresh temporary ini path,
 * and Open builds the store and the dialog on it, counting calls of the apply callback in
 * `applied`. The last test opens the real dialog through OpenSettingsDialog against the program's
 * own settings file and checks that Escape leaves that file unchanged.
 */
#include "app/Version.h"
#include "app/settings/PinxCfg.h"
#include "app/settings/SettingsStore.h"
#include "sound/LinkedSoundSystem.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace pinxel {

namespace {

class SettingsDialog : public ::testing::Test {
protected:
  void SetUp() override { path = pinxel::test::MakeTempFolder("cfg") + "/pinxel.ini"; }

  // A new store is made on every call, so it uses `path` as it stands at that moment; the
  // failed-write test relies on this by changing `path` before calling Open. The callback only
  // increments `applied`, which lets the tests tell whether the dialog finished saving.
  std::unique_ptr<TPinxCfgDlg> Open(const QStringList& devices) {
    store = std::make_unique<SettingsStore>(path);
    auto dialog = std::make_unique<TPinxCfgDlg>(
        nullptr, [this] { ++applied; }, devices, *store);
    dialog->show();
    return dialog;
  }
  void WriteFile(const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  // A missing file reads as the marker text rather than as empty bytes, so an expectation of real
  // content can never match an absent file.
  QByteArray FileContent() const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
  }

  // Deliberately not in sorted order, so the combo box check below shows the devices are listed by
  // index as given.
  const QStringList twoDevices{"Vestavěný syntezátor", "Port A"};
  QString path;
  std::unique_ptr<SettingsStore> store;
  int applied = 0;
};

TEST_F(SettingsDialog, ControlsAtTheirPlacesWithTheirTexts) {
  auto dialog = Open(twoDevices);
  EXPECT_EQ(dialog->windowTitle(), "Nastaveni programu Pinxel");
  EXPECT_EQ(dialog->size(), QSize(352, 214));
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
  EXPECT_EQ(dialog->Bevel1->geometry(), QRect(8, 8, 337, 161));
  EXPECT_EQ(dialog->Bevel1->frameShadow(), QFrame::Sunken);
  EXPECT_EQ(dialog->Image1->geometry(), QRect(280, 16, 57, 49));
  EXPECT_EQ(dialog->Label1->text(), QString::fromUtf8("Zařízeni pro MIDI (hudba při hře)"));
  EXPECT_EQ(dialog->Label1->pos(), QPoint(16, 16));
  EXPECT_EQ(dialog->cbMidi->geometry(), QRect(24, 40, 241, 21));
  EXPECT_FALSE(dialog->cbMidi->isEditable());
  EXPECT_EQ(dialog->Label2->text(), QString::fromUtf8("(po nastavení je nutné restartovat program)"));
  EXPECT_EQ(dialog->Label2->pos(), QPoint(24, 64));
  EXPECT_EQ(dialog->chNoTisk->text(), QString::fromUtf8("Zakázat tisk a ukládání obrázků"));
  EXPECT_EQ(dialog->chNoTisk->geometry(), QRect(24, 104, 281, 17));
  EXPECT_EQ(dialog->lVerze->text(), "Verze " + ProgramVersionText());
  EXPECT_EQ(dialog->lVerze->pos(), QPoint(8, 176));
  EXPECT_EQ(dialog->OKBtn->text(), QString::fromUtf8("Uložit"));
  EXPECT_EQ(dialog->OKBtn->geometry(), QRect(191, 180, 75, 25));
  EXPECT_TRUE(dialog->OKBtn->isDefault());
  EXPECT_EQ(dialog->CancelBtn->text(), QString::fromUtf8("Zavřít"));
  EXPECT_EQ(dialog->CancelBtn->geometry(), QRect(271, 180, 75, 25));
  // Tab order: OKBtn, CancelBtn, cbMidi, chNoTisk.
  QList<QWidget*> tabOrder;
  // Walks the focus chain from OKBtn and keeps only widgets that accept Tab focus and are visible
  // inside the dialog, stopping once four have been collected.
  for (QWidget* w = dialog->OKBtn; tabOrder.size() < 4; w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(dialog.get())) tabOrder.append(w);
  EXPECT_EQ(tabOrder, (QList<QWidget*>{dialog->OKBtn, dialog->CancelBtn, dialog->cbMidi, dialog->chNoTisk}));
  EXPECT_EQ(dialog->focusWidget(), dialog->OKBtn);
  // Devices in index order, unsorted.
  ASSERT_EQ(dialog->cbMidi->count(), 2);
  EXPECT_EQ(dialog->cbMidi->itemText(0), twoDevices[0]);
  EXPECT_EQ(dialog->cbMidi->itemText(1), twoDevices[1]);
}

TEST_F(SettingsDialog, NoSettingsFileSelectsTheFirstDeviceAndSavingCreatesIt) {
  auto dialog = Open(twoDevices);
  EXPECT_EQ(dialog->cbMidi->currentIndex(), 0);
  EXPECT_FALSE(dialog->chNoTisk->isChecked());
  QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // With no file, the defaults (index 0, box unchecked) are written into a new MAIN section, and
  // the apply callback runs once.
  EXPECT_EQ(FileContent(), "[MAIN]\nMIDIPort=0\nnotisk=0\n");
  EXPECT_EQ(applied, 1);
}

TEST_F(SettingsDialog, ShowsTheStoredValuesAndSavesTheChosenOnes) {
  WriteFile("[MAIN]\nMIDIPort=1\nnotisk=1\n");
  auto dialog = Open(twoDevices);
  EXPECT_EQ(dialog->cbMidi->currentIndex(), 1);
  EXPECT_TRUE(dialog->chNoTisk->isChecked());
  dialog->cbMidi->setCurrentIndex(0);
  QTest::mouseClick(dialog->chNoTisk, Qt::LeftButton);
  QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
  EXPECT_EQ(FileContent(), "[MAIN]\nMIDIPort=0\nnotisk=0\n");
  EXPECT_EQ(applied, 1);
}

TEST_F(SettingsDialog, AStoredDeviceThatNoLongerExistsFallsBackToTheFirst) {
  // Index 5 is past the two devices given, so the combo falls back to index 0, and that index is
  // what gets saved. notisk is absent, so it is saved as 0.
  WriteFile("[MAIN]\nMIDIPort=5\n");
  auto dialog = Open(twoDevices);
  EXPECT_EQ(dialog->cbMidi->currentIndex(), 0);
  // The focus starts on OKBtn, the default button, so Return accepts the dialog just as a click
  // would.
  QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);  // Enter presses "Uložit"
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(FileContent(), "[MAIN]\nMIDIPort=0\nnotisk=0\n");
}

TEST_F(SettingsDialog, WithoutAnyDeviceOnlyTheSwitchIsSaved) {
  // With an empty device list the combo box has no current item (-1), and the saved file holds
  // only the notisk key, with no MIDIPort line.
  auto dialog = Open({});
  EXPECT_EQ(dialog->cbMidi->count(), 0);
  EXPECT_EQ(dialog->cbMidi->currentIndex(), -1);
  dialog->chNoTisk->setChecked(true);
  QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
  EXPECT_EQ(FileContent(), "[MAIN]\nnotisk=1\n");
}

// Both ways out reject the dialog, even after controls were changed, so neither creates the
// settings file nor calls the apply callback.
TEST_F(SettingsDialog, CloseAndEscapeWriteNothing) {
  {
    auto dialog = Open(twoDevices);
    dialog->chNoTisk->setChecked(true);
    QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
  }
  {
    auto dialog = Open(twoDevices);
    dialog->cbMidi->setCurrentIndex(1);
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
  }
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(applied, 0);
}

TEST_F(SettingsDialog, ARefusedWriteIsShownAndTheDialogStillCloses) {
  // The folder "missing" does not exist, so the store's write fails. `path` is changed before Open
  // so the new store uses it.
  path = QFileInfo(path).path() + "/missing/pinxel.ini";
  auto dialog = Open(twoDevices);
  QString shown;
  // The error box runs its own modal loop, so this zero-delay timer fires inside it. It records
  // the box's text and accepts the box so that the click below can return.
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->accept();
    }
  });
  QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
  EXPECT_EQ(shown, "Unable to write to " + path);
  EXPECT_EQ(applied, 0);  // the rest of the saving is skipped
  EXPECT_FALSE(dialog->isVisible());
  // After the error the dialog still closes as Accepted, but the apply callback is not reached.
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// Uses the program-wide store and the real MIDI output list, so the test compares the whole
// settings file before and after instead of expecting it to be absent.
TEST(OpenSettingsDialog, ShowsTheRealDevicesModallyAndEscapeSavesNothing) {
  // Other tests may have written the program's settings already: nothing may change.
  const auto content = [] {
    QFile file(Settings().Path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
  };
  const QByteArray before = content();
  bool seen = false;
  // OpenSettingsDialog blocks in the dialog's modal loop. This timer runs inside that loop, checks
  // the dialog, and then sends Escape to close it.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TPinxCfgDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_GE(dialog->cbMidi->count(), 1);  // the built-in synthesizer at least
    seen = true;
    // Escape is sent to the dialog itself when no child has focus.
    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
  });
  OpenSettingsDialog(nullptr, {}, LinkedSoundSystem().MidiOutputDevices());
  EXPECT_TRUE(seen);
  EXPECT_EQ(content(), before);
}

}  // namespace

}  // namespace pinxel
