#pragma once
#include <QStandardPaths>
#include <QString>

class QWidget;

namespace pinxel {

// Where a save dialog opens: `preferred` when that folder exists, else `home` (never the
// program's working folder, where a dialog given a missing folder would open).
QString ChooseSaveFolder(const QString& preferred, const QString& home);
// The same for the user's folder of that kind (Pictures, Documents) and home.
QString SaveFolder(QStandardPaths::StandardLocation kind);

// Whether the file may be written: true when `path` does not exist, else the user's answer to
// the Czech question whether to replace it (No is the default, for Enter and Escape alike).
bool MayReplace(QWidget* parent, const QString& path);

// Hides every completer popup of a file dialog that has closed: the name completer's list
// would otherwise stay on the screen above the window.
void HideCompleterPopups(QWidget* dialog);

}  // namespace pinxel
