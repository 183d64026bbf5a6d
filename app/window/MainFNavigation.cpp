// Paging through the pictures and keeping each picture's colouring.
#include "app/window/MainF.h"

#include "app/ScopeExit.h"
#include "app/window/StartupPreload.h"
#include "app/window/WaitCursor.h"
#include "controls/PaintBox.h"
#include "pictures/PictureFiles.h"
#include "sound/SoundSystem.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <chrono>
#include <optional>
#include <thread>
#include <utility>

namespace pinxel {

namespace {
constexpr int WipeStripWidth = 10;
constexpr auto WipePause = std::chrono::milliseconds(2);
}  // namespace

void TMainFrm::GoToPicture(int index) {
  // A colouring that cannot be written stays in memory (WriteShownColouring): the child goes on.
  m_pictureChange.MoveTo([this] { WriteShownColouring(); },
                         [this, index] {
                           PictureIndex = index;
                           ShowPicture(PictureList[index], false);
                         });
}

void TMainFrm::IRightClick() {
  if (PictureList.isEmpty()) return;
  GoToPicture(PictureIndex < PictureList.size() - 1 ? PictureIndex + 1 : 0);
}

void TMainFrm::ILeftClick() {
  if (PictureList.isEmpty()) return;
  GoToPicture(PictureIndex > 0 ? PictureIndex - 1 : int(PictureList.size()) - 1);
}

// Fills SourceBitmap, PictureHeader_ and LoadStream from the colouring kept in memory, the
// picture file or its colouring, or from the copy loaded ahead at start-up.
void TMainFrm::LoadShownPicture(const QString& pictureFileName) {
  m_prescaled = QImage();
  // The stream's bytes end up decoded in SourceBitmap: kept until the next load, they would
  // be a second picture-sized copy for nothing. The next load reserves it anew in one go.
  ScopeExit releaseStream([this] { LoadStream = QByteArray(); });
  if (QImage kept = m_colourings.Kept(pictureFileName); !kept.isNull()) {
    // Not written yet (the folder refused it): shown as it was left, and saved again on leaving.
    SourceBitmap = std::move(kept);
    PictureHeader_ = PictureHeader::ForColouringState();
    return;
  }
  try {
    std::optional<StartupPreload::Picture> preloaded =
        m_preload ? m_preload->TakePicture(pictureFileName) : std::nullopt;
    if (!preloaded) {
      LoadPicture(SourceBitmap, pictureFileName, true, PictureHeader_, LoadStream);
      return;
    }
    PictureHeader_ = preloaded->header;
    LoadStream = std::move(preloaded->loadStream);
    if (preloaded->error) std::rethrow_exception(preloaded->error);
    SourceBitmap = std::move(preloaded->bitmap);
    m_prescaled = std::move(preloaded->scaled);
  } catch (const DamagedColouringError& damaged) {
    LoadDamagedColouringsPicture(pictureFileName, damaged.StateFileName());
  }
}

// The colouring's file is damaged: it is set aside for the parents to keep, told once, and the
// picture is shown without colours.
void TMainFrm::LoadDamagedColouringsPicture(const QString& pictureFileName, const QString& stateFileName) {
  QString text = QStringLiteral("Uložené vybarvení obrázku „%1“ je poškozené, proto se obrázek ukazuje bez barev.")
                     .arg(QFileInfo(pictureFileName).completeBaseName());
  try {
    const QString aside = SetDamagedColouringAside(stateFileName);
    text += QStringLiteral(" Poškozený soubor zůstal ve složce s obrázky jako „%1“.").arg(QFileInfo(aside).fileName());
  } catch (const std::exception& error) {
    text += QLatin1Char(' ') + QString::fromUtf8(error.what());
  }
  ReportSoon(text);
  LoadPicture(SourceBitmap, pictureFileName, false, PictureHeader_, LoadStream);
}

void TMainFrm::ShowPicture(const QString& pictureFileName, bool animate) {
  // From here the picture shown is unchanged: its bitmap goes now (saved by the move that
  // brought us here, or dropped by the clear command), so a failed load below leaves nothing
  // to save, and the next picture starts unchanged.
  const PictureChange::Showing showing = m_pictureChange.BeginShowing();
  m_autoSave.Written();
  // Until the wipe has passed, the screen keeps what it showed before.
  if (animate) Control<"PB1">()->BeginWipe(WorkBitmap);
  ScopeExit endWipe([this] { Control<"PB1">()->EndWipe(); });

  SourceBitmap = QImage();
  WorkBitmap = QImage();
  try {
    LoadShownPicture(pictureFileName);
  } catch (...) {
    // The paint area shows the empty page; the arrows still lead on.
    SourceBitmap = QImage();
    Control<"PB1">()->EndWipe();
    Control<"PB1">()->update();
    throw;
  }
  FormResize();
  // A colouring from memory differs from the files: leaving the picture saves it again.
  if (!WorkBitmap.isNull() && !m_colourings.Kept(pictureFileName).isNull()) MarkPictureModified();

  if (animate) {
    Sounds().StartErase();
    // A click handled meanwhile may have shown another picture: that one stands.
    if (!m_pictureChange.StillNewestAfter(showing, [] { QCoreApplication::processEvents(); })) return;
    WaitCursor wait;
    const int width = Control<"PB1">()->width();
    const int height = Control<"PB1">()->height();
    int column = 0;
    for (; column + WipeStripWidth <= width; column += WipeStripWidth) {
      Control<"PB1">()->RevealTo(column + WipeStripWidth);
      Control<"PB1">()->repaint(column, 0, WipeStripWidth, height);
      std::this_thread::sleep_for(WipePause);
    }
    if (column < width) {
      Control<"PB1">()->RevealTo(width);
      Control<"PB1">()->repaint(column, 0, width - column, height);
    }
  } else {
    Control<"PB1">()->update();
  }

  Control<"lFile">()->setText(PictureHeader_.PictureKind == 3 ? QStringLiteral("nový obrázek")
                                                              : QFileInfo(pictureFileName).completeBaseName());
}

void TMainFrm::MarkPictureModified() {
  m_pictureChange.MarkModified(!WorkBitmap.isNull());
  m_autoSave.Changed(AutoSavePlan::Clock::now());
  if (!m_autoSaveTimer->isActive()) m_autoSaveTimer->start(0);
}

void TMainFrm::SaveColouringState() {
  m_pictureChange.SaveIfModified([this] { WriteShownColouring(); });
}

// The file is replaced only once the new one is complete, so a failed save never costs the
// colouring already on disk. A colouring that cannot be written is kept in memory for the
// session, and the family is told once.
void TMainFrm::WriteShownColouring() {
  m_autoSave.Written();
  if (PictureList.isEmpty()) return;
  // With the paint area shrunk to nothing, the colouring waits in SourceBitmap (see
  // RescalePicture) until the window grows again.
  const QImage& colouring = WorkBitmap.isNull() ? SourceBitmap : WorkBitmap;
  if (colouring.isNull()) return;
  const QString failure = m_colourings.Save(PictureList[PictureIndex], colouring, DrawColouringStamp(m_random));
  // Closing tells what is lost instead (SaveAllColourings).
  if (failure.isEmpty() || m_closed || std::exchange(m_saveFailureTold, true)) return;
  ReportSoon(failure + QStringLiteral("\n\nPinxel si vybarvené obrázky pamatuje, dokud běží, a uloží je, "
                                      "jakmile to půjde."));
}

void TMainFrm::IClearClick() {
  if (PictureList.isEmpty()) return;
  m_colourings.Forget(PictureList[PictureIndex]);
  // Nothing is saved first: the colouring goes with its file. Showing the picture clears the
  // mark before it loads, so a colouring begun while the wipe lets pending events run belongs
  // to the picture then shown and is kept.
  ShowPicture(PictureList[PictureIndex], true);
}

}  // namespace pinxel
