/*
 * Finds the user's runtime folder, falling back to the temporary folder. Makes a folder private to
 * the effective user, checking its type and owner after creating it or finding it there.
 */
#include "files/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace pinxel {

QString UserRuntimeFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return folder;
}

bool MakePrivateFolder(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  // lstat, not stat, so a symbolic link is seen as a link and rejected rather than followed.
  if (::lstat(native.constData(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
  if ((info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0) return false;
  return true;
}

}  // namespace pinxel
