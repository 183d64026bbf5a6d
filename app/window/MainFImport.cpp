// The family's own pictures: image files dropped onto the window or named on the command
// line become pictures of the library, and the last one made is shown.
#include "app/window/MainF.h"

#include "app/ErrorReport.h"
#include "app/window/ImportRequests.h"
#include "app/window/PictureImporter.h"
#include "pictures/PictureLibrary.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace pinxel {

namespace {
int IndexOfFile(const QStringList& pictures, const QString& path) {
  const QString name = QFileInfo(path).fileName();
  for (int i = 0; i < pictures.size(); ++i)
    if (QFileInfo(pictures[i]).fileName() == name) return i;
  return -1;
}
}  // namespace

void TMainFrm::ImportPictureFiles(const QStringList& files) {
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
  const QStringList files = DroppedPictureFiles(event->mimeData());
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
      ShowImportedPicture(pictures.last());
    } catch (const std::exception& error) {
      problems.prepend(QString::fromUtf8(error.what()));
    }
  }
  if (!problems.isEmpty()) ReportError(this, problems.join(QLatin1Char('\n')));
}

// The library is read anew, so the new picture takes its place in the usual order, and the
// child goes to it the usual way: the colouring of the picture shown is saved first.
void TMainFrm::ShowImportedPicture(const QString& picture) {
  const PictureLibrary library = ScanPictureLibrary(DataFolder);
  const int target = IndexOfFile(library.pictures, picture);
  if (target < 0) return;  // removed again meanwhile
  int shown = 0;
  if (!PictureList.isEmpty()) {
    shown = IndexOfFile(library.pictures, PictureList[PictureIndex]);
    // The picture shown has left the folder: its colouring is saved while the list still
    // names it.
    if (shown < 0) SaveColouringState();
  }
  PictureList = library.pictures;
  PictureIndex = std::max(shown, 0);
  GoToPicture(target);
}

}  // namespace pinxel
