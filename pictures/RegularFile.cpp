/*
 * Opens a path read-only only after its type checks out: a stat refuses folders and special
 * entries without opening them, the open itself cannot block, and an fstat on the new descriptor
 * checks the type again before QFile takes the descriptor over.
 */
#include "pictures/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinxel {

namespace {
QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

OpenedFile Refuse(mode_t mode, QString& error) {
  if (S_ISDIR(mode)) {
    error = ErrorText(EISDIR);
    return OpenedFile::Folder;
  }
  error = QStringLiteral("Not a regular file.");
  return OpenedFile::Special;
}
}  // namespace

OpenedFile OpenRegularFile(QFile& file, const QString& path, QString& error, int* errorNumber) {
  if (errorNumber) *errorNumber = 0;
  const QByteArray name = QFile::encodeName(path);
  struct stat status {};
  // A failed stat settles nothing here; the open below then reports its own errno, so a missing
  // file comes back as Failed rather than as a refusal.
  if (::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode)) return Refuse(status.st_mode, error);
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errorNumber) *errorNumber = errno;
    error = ErrorText(errno);
    return OpenedFile::Failed;
  }
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    const OpenedFile result = Refuse(status.st_mode, error);
    ::close(fd);
    return result;
  }
  // Regular files never block; the flag only guarded the open.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // With AutoCloseHandle the QFile closes the descriptor itself; only the refusal above closes it
  // by hand.
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    error = file.errorString();
    return OpenedFile::Failed;
  }
  return OpenedFile::Regular;
}

}  // namespace pinxel
