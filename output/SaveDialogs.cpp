/*
 * Helpers for the save and PDF dialogs: SaveFolder passes the user's standard folder to
 * ChooseSaveFolder, MayReplace guards an overwrite once a name is chosen, and HideCompleterPopups
 * tidies up after a file dialog's exec returns.
 */
#include "output/SaveDialogs.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace pinxel {

QString ChooseSaveFolder(const QString& preferred, const QString& home) {
  // An empty preferred path is rejected first, and isDir also rejects a path that names a plain
  // file.
  return !preferred.isEmpty() && QFileInfo(preferred).isDir() ? preferred : home;
}

QString SaveFolder(QStandardPaths::StandardLocation kind) {
  return ChooseSaveFolder(QStandardPaths::writableLocation(kind), QDir::homePath());
}

bool MayReplace(QWidget* parent, const QString& path) {
  if (!QFileInfo::exists(path)) return true;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Pinxel"),
                  QStringLiteral("Soubor „%1“ už existuje.\nChcete ho nahradit?").arg(QFileInfo(path).fileName()),
                  QMessageBox::NoButton, parent);
  QPushButton* replace = box.addButton(QStringLiteral("Nahradit"), QMessageBox::YesRole);
  QPushButton* keep = box.addButton(QStringLiteral("Nenahrazovat"), QMessageBox::NoRole);
  box.setDefaultButton(keep);
  box.setEscapeButton(keep);
  box.exec();
  // Any answer other than Nahradit, including Escape or closing the box, keeps the file.
  return box.clickedButton() == replace;
}

void HideCompleterPopups(QWidget* dialog) {
  if (!dialog) return;
  for (QCompleter* completer : dialog->findChildren<QCompleter*>())
    if (completer->popup()) completer->popup()->hide();
}

}  // namespace pinxel
