#include "files/AtomicFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace pinxel {

namespace {
constexpr char kPartSuffix[] = ".part";
// A temporary file younger than this may belong to a writer that has not locked it yet.
constexpr time_t kLeftoverAgeSeconds = 10;

QString PartPrefix(const QString& path) {
  const QFileInfo info(path);
  return QStringLiteral(".") + info.fileName() + QStringLiteral(".");
}

// A writer holds a lock on its temporary file while it lives; an unlocked one of some age was
// left by a writer that was killed.
void RemoveLeftovers(const QString& path) {
  const QFileInfo info(path);
  QDirIterator entries(info.absolutePath(), {PartPrefix(path) + QStringLiteral("*") + QLatin1String(kPartSuffix)},
                       QDir::Files | QDir::Hidden | QDir::System);
  while (entries.hasNext()) {
    const QByteArray name = QFile::encodeName(entries.next());
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat status {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_mtime + kLeftoverAgeSeconds < ::time(nullptr))
      ::unlink(name.constData());
    ::close(fd);
  }
}

// The temporary file: removed on every way out unless it took the target's name.
class PartFile {
public:
  PartFile() = default;
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;
  ~PartFile() {
    if (!m_name.isEmpty()) ::unlink(m_name.constData());
    if (m_fd >= 0) ::close(m_fd);
  }

  // Created with the usual permissions (0666 less the umask), like any new file.
  int Create(const QString& path) {
    const QString prefix = QFileInfo(path).absoluteDir().filePath(PartPrefix(path));
    for (int attempt = 0; attempt < 100; ++attempt) {
      const QString random = QString::number(QRandomGenerator::global()->generate() % 1000000u).rightJustified(6, u'0');
      const QByteArray name = QFile::encodeName(prefix + random + QLatin1String(kPartSuffix));
      m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
      if (m_fd >= 0) {
        m_name = name;
        ::flock(m_fd, LOCK_EX);
        return 0;
      }
      if (errno != EEXIST) return errno;
    }
    return EEXIST;
  }
  int Write(QByteArrayView bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
      const ssize_t wrote = ::write(m_fd, bytes.data() + done, size_t(bytes.size() - done));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote < 0) return errno;
      if (wrote == 0) return ENOSPC;
      done += wrote;
    }
    return 0;
  }
  // Flushed and closed: a close can report a write that failed late (a full network disk).
  int Finish(const QString& path) {
    struct stat old {};
    if (::stat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode))
      (void)::fchmod(m_fd, old.st_mode & 07777);
    if (::fsync(m_fd) != 0) return errno;
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0 && errno != EINTR) return errno;
    return 0;
  }
  int RenameTo(const QString& path) {
    if (::rename(m_name.constData(), QFile::encodeName(path).constData()) != 0) return errno;
    m_name.clear();
    return 0;
  }

private:
  int m_fd = -1;
  QByteArray m_name;
};
}  // namespace

int ReplaceFileAtomically(const QString& path, std::initializer_list<QByteArrayView> pieces) {
  RemoveLeftovers(path);
  PartFile part;
  if (const int error = part.Create(path)) return error;
  for (const QByteArrayView piece : pieces)
    if (const int error = part.Write(piece)) return error;
  if (const int error = part.Finish(path)) return error;
  return part.RenameTo(path);
}

}  // namespace pinxel
