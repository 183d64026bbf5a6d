// Printing, saving, mailing, the settings switch and the about window.
#include "app/window/MainF.h"

#include "app/ErrorReport.h"
#include "app/Version.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/SettingsStore.h"
#include "controls/ImageButton.h"
#include "controls/PaintBox.h"
#include "output/JpegWriter.h"
#include "output/Mail.h"
#include "output/PrintPage.h"
#include "output/SaveDialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QScreen>
#include <QStandardPaths>

#include <stdexcept>

namespace pinxel {

void TMainFrm::RequireShownPicture() const {
  if (WorkBitmap.isNull()) throw std::runtime_error("Není zobrazen žádný obrázek.");
}

void TMainFrm::ApplyNoPrintSwitch() {
  Control<"RrnBtn">()->setVisible(
      !Settings().ReadBool(SettingsKeys::Section, SettingsKeys::NoPrint, SettingsKeys::NoPrintDefault));
  Control<"ISave">()->setVisible(
      !Settings().ReadBool(SettingsKeys::Section, SettingsKeys::NoPrint, SettingsKeys::NoPrintDefault));
}

void TMainFrm::IInfoClick() {
  if (m_about) m_about->exec();
}

void TMainFrm::RrnBtnClick() {
  RequireShownPicture();
  // The paint area exactly as the child sees it.
  QImage captured = Control<"PB1">()->grab().toImage();
  if (captured.size() != Control<"PB1">()->size()) captured = WorkBitmap.copy();
  PrintPicture(this, captured, screen()->logicalDotsPerInchX(), PrinterInstalled());
}

void TMainFrm::ISaveClick() { UloitobrzekjakoJPG1Click(); }

void TMainFrm::UloitobrzekjakoJPG1Click() {
  RequireShownPicture();
  if (!SavePictureDialog1) {
    // Kept for the window's life, so it opens with the name chosen last time.
    SavePictureDialog1 = new QFileDialog(this, QStringLiteral("Uložit obrázek jako JPG"));
    SavePictureDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SavePictureDialog1->setFileMode(QFileDialog::AnyFile);
    SavePictureDialog1->setNameFilter(QStringLiteral("Obrázek JPG (*.jpg)"));
    SavePictureDialog1->setOption(QFileDialog::DontUseNativeDialog);
    SavePictureDialog1->setOption(QFileDialog::DontConfirmOverwrite);
    SavePictureDialog1->setDirectory(SaveFolder(QStandardPaths::PicturesLocation));
  }
  if (!m_lastSaveName.isEmpty()) SavePictureDialog1->selectFile(m_lastSaveName);
  for (;;) {
    const int result = SavePictureDialog1->exec();
    HideCompleterPopups(SavePictureDialog1);
    if (result != QDialog::Accepted) return;
    const QString name = SavePictureDialog1->selectedFiles().value(0);
    if (name.isEmpty()) return;
    // The file written is NAME.jpg whatever was typed: that is the one that must not be
    // replaced unasked. Not replacing goes back to the dialog.
    if (MayReplace(this, JpegFileName(name))) {
      m_lastSaveName = name;
      WriteJpeg(WorkBitmap, name);
      return;
    }
    SavePictureDialog1->selectFile(name);
  }
}

void TMainFrm::Odeslatobrzekemailem1Click() {
  RequireShownPicture();
  if (!m_mail) {
    m_mail = new MailHandOver(this);
    connect(m_mail, &MailHandOver::finished, m_handlers.get(), [this](const QString& error) {
      if (!error.isEmpty()) ReportError(this, error);
    });
  }
  // The window goes on while the mail client is open; a second command meanwhile does nothing.
  (void)m_mail->Start(WorkBitmap, QStringLiteral(PINXEL_WEB_ADDRESS), m_random);
}

}  // namespace pinxel
