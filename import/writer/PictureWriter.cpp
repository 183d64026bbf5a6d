#include "import/writer/PictureWriter.h"

#include "files/SystemErrors.h"
#include "import/writer/ImportError.h"
#include "pictures/BlockStreamWriter.h"
#include "pictures/Bmp.h"
#include "pictures/PictureHeader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinxel {

namespace {
constexpr int kMostNumbers = 9999;
constexpr char kTemporaryPrefix[] = ".pinxel-import-";
constexpr char kTemporarySuffix[] = ".tmp";

QString Quoted(const QString& text) { return QStringLiteral("„%1“").arg(text); }

[[noreturn]] void Fail(ImportProblem problem, const QString& message) {
  throw ImportError(problem, message.toStdString());
}

// Shortens `text` to at most `bytes` bytes of UTF-8, at a boundary between characters as
// they are seen (never inside a surrogate pair or before a combining mark).
QString ShortenedTo(const QString& text, qsizetype bytes) {
  if (text.toUtf8().size() <= bytes) return text;
  QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
  qsizetype end = 0;
  for (qsizetype at = boundaries.toNextBoundary(); at > 0; at = boundaries.toNextBoundary()) {
    if (text.left(at).toUtf8().size() > bytes) break;
    end = at;
  }
  return text.left(end);
}

// A picture name a file can carry: no separators or control characters, no leading dot
// (a hidden file), no replacement characters (bytes of a file name that were not UTF-8),
// not so long that " (9999).pinxv" no longer fits into 255 bytes.
QString CleanName(const QString& name) {
  QString clean;
  for (const QChar c : name)
    if (c != u'/' && c != u'\\' && c != QChar::ReplacementCharacter && c.category() != QChar::Other_Control &&
        c.category() != QChar::Other_Format)
      clean += c;
  clean = clean.trimmed();
  while (clean.startsWith(u'.')) clean.remove(0, 1);
  clean = ShortenedTo(clean.trimmed(), 230).trimmed();
  if (clean.isEmpty()) clean = QStringLiteral("Obrázek");
  return clean;
}

bool NameTaken(const QDir& folder, const QString& name) {
  const QString picture = (name + QStringLiteral(".pinx")).toLower();
  const QString colouring = (name + QStringLiteral(".pinxv")).toLower();
  for (const QString& entry : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    const QString lower = entry.toLower();
    if (lower == picture || lower == colouring) return true;
  }
  return false;
}

// Gives `from` the name `to` unless `to` exists, atomically. True when it was renamed;
// false with `error` 0 when the name is taken, else with the errno.
bool RenameUnlessTaken(const QString& from, const QString& to, int* error) {
  *error = 0;
  const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
  if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno == EINVAL || errno == ENOSYS) {
    // A file system without that flag: a hard link fails as well when the name exists.
    if (::link(source.constData(), target.constData()) == 0) {
      ::unlink(source.constData());
      return true;
    }
    if (errno == EEXIST) return false;
    if (errno == EPERM || errno == EOPNOTSUPP) {
      // Nor hard links (a memory stick's file system): the name was free a moment ago.
      if (QFileInfo::exists(to)) return false;
      if (::rename(source.constData(), target.constData()) == 0) return true;
    }
  }
  *error = errno;
  return false;
}

// The temporary file a picture is written into before it gets its name. It holds an
// exclusive lock while it lives, so RemoveImportLeftovers leaves it alone; it is removed
// on every way out unless it was given its name.
class TemporaryPicture {
public:
  // Returns the errno when the file cannot be made.
  int Create(const QString& folder) {
    QByteArray pattern =
        QFile::encodeName(QDir(folder).filePath(QLatin1String(kTemporaryPrefix))) + "XXXXXX" + kTemporarySuffix;
    m_fd = ::mkostemps(pattern.data(), int(sizeof kTemporarySuffix - 1), O_CLOEXEC);
    if (m_fd < 0) return errno;
    m_path = pattern;
    ::flock(m_fd, LOCK_EX);
    return 0;
  }
  // Returns the errno when the bytes could not all be written and synced.
  int Write(const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
      const ssize_t wrote = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return wrote < 0 ? errno : ENOSPC;
      done += wrote;
    }
    return ::fsync(m_fd) == 0 ? 0 : errno;
  }
  QString path() const { return QFile::decodeName(m_path); }
  void Named() { m_path.clear(); }
  ~TemporaryPicture() {
    if (!m_path.isEmpty()) ::unlink(m_path.constData());
    if (m_fd >= 0) ::close(m_fd);
  }

private:
  int m_fd = -1;
  QByteArray m_path;
};

}  // namespace

void RemoveImportLeftovers(const QString& folder) {
  QDirIterator entries(folder, {QLatin1String(kTemporaryPrefix) + QLatin1String("*") + QLatin1String(kTemporarySuffix)},
                       QDir::Files | QDir::Hidden | QDir::System);
  while (entries.hasNext()) {
    const QByteArray path = QFile::encodeName(entries.next());
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat status {};
    // A writer locks its file right after making it; one made a moment ago may not be locked yet.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_mtime + 10 < ::time(nullptr))
      ::unlink(path.constData());
    ::close(fd);
  }
}

QByteArray EncodePictureFile(const QImage& page, uint32_t kind) {
  if (page.isNull()) Fail(ImportProblem::Empty, QStringLiteral("Obrázek je prázdný."));
  PictureHeader header;
  header.Signature = PictureHeader::ExpectedSignature;
  header.FormatVersion = 1;
  header.Edition = uint32_t(EditionNumber);
  header.PictureKind = kind;
  return MakePictureFile(header, EncodeBmp24(page.convertToFormat(QImage::Format_RGB32)));
}

QString WritePictureIntoFolder(const QImage& page, const QString& folder, const QString& name, uint32_t kind) {
  return WritePictureFileIntoFolder(EncodePictureFile(page, kind), folder, name);
}

QString WritePictureFileIntoFolder(const QByteArray& bytes, const QString& folder, const QString& name) {
  const auto cannotWrite = [&](const QString& why) {
    Fail(ImportProblem::CannotWrite, QStringLiteral("Obrázek nejde uložit do složky %1. %2").arg(Quoted(folder), why));
  };
  if (bytes.isEmpty()) Fail(ImportProblem::Empty, QStringLiteral("Obrázek je prázdný."));
  QDir dir(folder);
  errno = 0;
  if (!dir.exists() && !QDir().mkpath(folder)) cannotWrite(SystemErrorText(errno ? errno : EACCES));
  RemoveImportLeftovers(folder);

  TemporaryPicture temporary;
  if (const int error = temporary.Create(folder)) cannotWrite(SystemErrorText(error));
  if (const int error = temporary.Write(bytes)) cannotWrite(SystemErrorText(error));
  const QString base = CleanName(name);
  for (int number = 1; number <= kMostNumbers; ++number) {
    const QString candidate = number == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(number);
    if (NameTaken(dir, candidate)) continue;
    const QString target = dir.filePath(candidate + QStringLiteral(".pinx"));
    int error = 0;
    if (RenameUnlessTaken(temporary.path(), target, &error)) {
      temporary.Named();
      return target;
    }
    if (error != 0) cannotWrite(SystemErrorText(error));
  }
  cannotWrite(QStringLiteral("Obrázků jménem %1 je tam už příliš mnoho.").arg(Quoted(base)));
  return {};
}

}  // namespace pinxel
