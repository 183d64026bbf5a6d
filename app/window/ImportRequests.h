#pragma once
#include <QByteArray>
#include <QList>
#include <QStringList>

class QMimeData;

namespace pinxel {

class TMainFrm;

// Where the image files a family adds come from: the command line ("Open with" of a file
// manager passes them so) and files dropped onto the window.

// The program's first argument "P" (any case) opens the settings dialog before the window.
bool OpensSettingsFirst(const QStringList& arguments);

// The files to import among the program's arguments as the system gave them, bytes (after
// the toolkit took its own; `arguments[0]` is the program): every other one but a leading "P"
// switch and any starting with "-" (an option, never a file: "./-x" names that file), as
// absolute paths. Kept as bytes, so a name that is not UTF-8 still opens.
QList<QByteArray> PictureFileArguments(const QList<QByteArray>& arguments);

// The local files of a drag, their paths as bytes (web addresses and other data are not files
// to import).
QList<QByteArray> DroppedPictureFiles(const QMimeData* data);

// What the family is told after an import with `problems` (one Czech sentence each, naming
// its file): a few are said as they are; many (50 files dropped at once) are summed up as the
// first few and how many more there are, and the whole list goes in `details`, for a
// scrolling area (empty when the summary says everything).
struct ImportProblemsReport {
  QString summary;
  QString details;
};
ImportProblemsReport SummariseImportProblems(const QStringList& problems);

// Imports `files` into the window once its paint area has first been painted, so the window
// is up before the work starts.
void ImportAfterFirstPaint(TMainFrm& window, const QList<QByteArray>& files);

}  // namespace pinxel
