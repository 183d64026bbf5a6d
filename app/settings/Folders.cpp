/*
 * Derives the program's name, folder and data paths from the running executable's location. Before
 * the application object exists, that location comes from /proc/self/exe instead. The data folder
 * is created again on each request, and the settings file path builds on it.
 */
#include "app/settings/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pinxel {

namespace {
QString ProgramFilePath() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
  // Before the application object exists (settings read at the very start).
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}
}  // namespace

QString ProgramName() { return QFileInfo(ProgramFilePath()).completeBaseName(); }

QString ProgramFolder() {
  const QString folder = QFileInfo(ProgramFilePath()).absolutePath();
  // "/usr/bin" becomes "/usr/bin/"; a root "/" keeps its single slash.
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString SharedDataFolder() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }

QString ProgramDataFolder(const QString& subfolder) {
  const QString path = JoinPath(JoinPath(SharedDataFolder(), ProgramName()), subfolder);
  QDir().mkpath(path);
  return path;
}

QString SettingsFilePath() { return JoinPath(ProgramDataFolder(QString()), ProgramName() + QStringLiteral(".ini")); }

}  // namespace pinxel
