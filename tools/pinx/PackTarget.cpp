/*
 * Guards the output path of pack. CheckPackTarget runs before anything is written and refuses an
 * existing picture or its colouring-state file unless forced. RemoveOldColouring runs after a
 * forced write and deletes that colouring-state file.
 */
#include "tools/pinx/PackTarget.h"

#include "pictures/PictureFiles.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace pinxel {

QString CheckPackTarget(const QString& output, bool force) {
  if (force) return {};
  const QString colouring = ColouringStateFileName(output);
  // A dangling symlink fails exists() but is still caught by isSymLink(), so a link at either name
  // also blocks the write.
  for (const QString& path : {output, colouring})
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
      return QStringLiteral("\"%1\" exists already; give --force to replace it%2.")
          .arg(path, path == colouring ? QString() : QStringLiteral(" (and its colouring)"));
  return {};
}

QString RemoveOldColouring(const QString& output) {
  const QByteArray colouring = QFile::encodeName(ColouringStateFileName(output));
  // A missing file (ENOENT) counts as success, so having no old colouring is not an error.
  if (::unlink(colouring.constData()) == 0 || errno == ENOENT) return {};
  return QStringLiteral("Cannot remove the old colouring \"%1\". %2")
      .arg(QFile::decodeName(colouring), QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace pinxel
