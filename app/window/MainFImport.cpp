// The family's own pictures: image files dropped onto the window or named on the command
// line become pictures of the library, and the last one made is shown.
#include "app/window/MainF.h"

#include "app/ErrorReport.h"
#include "app/window/ImportRequests.h"
#include "app/window/PictureImporter.h"
#include "pictures/PictureLibrary.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace pinxel {

void TMainFrm::ImportPictureFiles(const QStringList& files) {
  QList<QByteArray> paths;
  for (const QString& file : files) paths << QFile::encodeName(file);
  ImportPictureFiles(paths);
}

void TMainFrm::ImportPictureFiles(const QList<QByteArray>& files) {
  if (files.isEmpty() || m_closed) return;
  // Without a Data folder the pictures would land in whatever folder is current.
  if (DataFolder.isEmpty()) {
    ReportError(this, QStringLiteral("Obrázky nejde přidat: složka s obrázky není k dispozici."));
    return;
  }
  if (!m_importer) {
    // A child, so it can be found among the window's objects; owned here, so it goes before
    // the state its results reach.
    m_importer = std::make_unique<PictureImporter>(
        DataFolder,
        [this](const PictureImporter::Outcome& outcome) { ShowImportedPictures(outcome.pictures, outcome.errors); },
        PictureImporter::ImportFile{}, this);
  }
  // Files dropped while an import runs queue up behind it.
  m_importer->Import(files);
}

void TMainFrm::dragEnterEvent(QDragEnterEvent* event) {
  if (!m_closed && !DroppedPictureFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMainFrm::dropEvent(QDropEvent* event) {
  const QList<QByteArray> files = DroppedPictureFiles(event->mimeData());
  if (files.isEmpty()) return;
  event->acceptProposedAction();
  ImportPictureFiles(files);
}

void TMainFrm::ShowImportedPictures(const QStringList& pictures, const QStringList& errors) {
  // A window closing has saved its colouring; the new pictures are there at the next start.
  if (m_closed) return;
  QStringList problems = errors;
  if (!pictures.isEmpty()) {
    try {
      ShowImportedPicture(pictures);
    } catch (const std::exception& error) {
      problems.prepend(QString::fromUtf8(error.what()));
    }
  }
  if (problems.isEmpty()) return;
  // Many at once (50 files dropped) would make a box taller than the screen.
  const ImportProblemsReport report = SummariseImportProblems(problems);
  ReportError(this, report.summary, report.details);
}

// The new pictures take their sorted places in the list the window has (the folder is read
// once per start), and the child goes to the last one the usual way: the colouring of the
// picture shown is saved first.
void TMainFrm::ShowImportedPicture(const QStringList& pictures) {
  int last = -1;
  for (const QString& picture : pictures) {
    if (!QFileInfo::exists(picture)) continue;  // removed again meanwhile
    const qsizetype place = SortedPlace(PictureList, picture);
    if (!PictureList.isEmpty() && place <= PictureIndex) ++PictureIndex;
    if (last >= place) ++last;
    PictureList.insert(place, picture);
    if (picture == pictures.last()) last = int(place);
  }
  if (last >= 0) GoToPicture(last);
}

}  // namespace pinxel
