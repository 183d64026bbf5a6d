// Keeping the colourings safe beyond the page turn: the background write while the child
// pauses, and the save when the system ends the program.
#include "app/window/MainF.h"

#include "app/ErrorReport.h"
#include "pictures/PictureFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <chrono>

namespace pinxel {

// The child paused (or has coloured on for long): a copy of the colouring shown is written on
// the store's thread. The copy costs a moment of this thread while nothing happens; encoding
// and writing never hold up the next fill.
void TMainFrm::AutoSaveDue() {
  const auto due = m_autoSave.Due();
  if (!due) return;
  const auto now = AutoSavePlan::Clock::now();
  if (now < *due) {
    m_autoSaveTimer->start(int(std::chrono::ceil<std::chrono::milliseconds>(*due - now).count()));
    return;
  }
  m_autoSave.Written();
  if (m_closed || !m_pictureChange.PictureModified() || PictureList.isEmpty()) return;
  const QImage& colouring = WorkBitmap.isNull() ? SourceBitmap : WorkBitmap;
  if (colouring.isNull()) return;
  // Its own stamp: the program's generator stays with the choices the child sees.
  m_colourings.SaveInBackground(PictureList[PictureIndex], colouring.copy(),
                                quint16(QRandomGenerator::global()->bounded(65535)));
}

// The colouring shown and those kept in memory; what still cannot be written is lost with the
// program, and said so unless the system is ending it.
void TMainFrm::SaveAllColourings() {
  m_autoSave.Written();
  SaveColouringState();
  const QString failure = m_colourings.WriteKept();
  const QStringList lost = m_colourings.KeptPictures();
  if (lost.isEmpty() || m_quietClose) return;
  QStringList names;
  for (const QString& picture : lost) names << QStringLiteral("„%1“").arg(QFileInfo(picture).completeBaseName());
  ReportError(this, QStringLiteral("Vybarvení obrázků %1 se nepodařilo uložit a po zavření Pinxelu se ztratí. %2")
                        .arg(names.join(QStringLiteral(", ")), failure));
}

// Told from the event loop, once the handler has finished and the screen shows its outcome.
void TMainFrm::ReportSoon(const QString& text) {
  QTimer::singleShot(0, this, [this, text] { ReportError(this, text); });
}

void TMainFrm::CloseForShutdown() {
  m_quietClose = true;
  close();
  // Also out of a dialog's own event loop, should one be open (and only from inside a loop:
  // the request would stay and end the next one at once).
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

void TMainFrm::SaveBeforeExit() {
  if (m_closed) return;
  m_closed = true;
  m_quietClose = true;
  SaveAllColourings();
}

}  // namespace pinxel
