#pragma once
#include <QStringList>

class QMimeData;

namespace pinxel {

class TMainFrm;

// Where the image files a family adds come from: the command line ("Open with" of a file
// manager passes them so) and files dropped onto the window.

// The program's first argument "P" (any case) opens the settings dialog before the window.
bool OpensSettingsFirst(const QStringList& arguments);

// The files to import among the program's arguments (`arguments[0]` is the program): all
// the others but a leading "P" switch, as absolute paths.
QStringList PictureFileArguments(const QStringList& arguments);

// The local files of a drag (web addresses and other data are not files to import).
QStringList DroppedPictureFiles(const QMimeData* data);

// Imports `files` into the window once its paint area has first been painted, so the window
// is up before the work starts.
void ImportAfterFirstPaint(TMainFrm& window, const QStringList& files);

}  // namespace pinxel
