#include "import/writer/PictureWriter.h"

#include "import/ImportError.h"
#include "pictures/BlockStreamWriter.h"
#include "pictures/Bmp.h"
#include "pictures/PictureHeader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace pinxel {

namespace {
constexpr int kMostNumbers = 9999;

QString Quoted(const QString& text) { return QStringLiteral("„%1“").arg(text); }

[[noreturn]] void Fail(ImportProblem problem, const QString& message) {
  throw ImportError(problem, message.toStdString());
}

// A picture name a file can carry: no separators or control characters, no leading dot
// (a hidden file), not so long that " (9999).pinxv" no longer fits into 255 bytes.
QString CleanName(const QString& name) {
  QString clean;
  for (const QChar c : name)
    if (c != u'/' && c != u'\\' && c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
      clean += c;
  clean = clean.trimmed();
  while (clean.startsWith(u'.')) clean.remove(0, 1);
  clean = clean.trimmed();
  while (clean.toUtf8().size() > 230) clean.chop(1);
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

// Gives `from` the name `to` unless `to` exists, atomically. True when it was renamed.
bool RenameUnlessTaken(const QString& from, const QString& to, QString* error) {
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
  *error = QString::fromLocal8Bit(std::strerror(errno));
  return false;
}

// Removes the temporary file on every way out unless it was given its name.
struct TemporaryPicture {
  QString path;
  ~TemporaryPicture() {
    if (!path.isEmpty()) QFile::remove(path);
  }
};
}  // namespace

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
  if (!dir.exists() && !QDir().mkpath(folder)) cannotWrite(QStringLiteral("Složka nejde vytvořit."));

  TemporaryPicture temporary;
  {
    QTemporaryFile file(dir.filePath(QStringLiteral(".pinxel-import-XXXXXX.tmp")));
    file.setAutoRemove(false);
    if (!file.open()) cannotWrite(file.errorString());
    temporary.path = file.fileName();
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0)
      cannotWrite(file.errorString());
    file.close();
  }
  const QString base = CleanName(name);
  for (int number = 1; number <= kMostNumbers; ++number) {
    const QString candidate = number == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(number);
    if (NameTaken(dir, candidate)) continue;
    const QString target = dir.filePath(candidate + QStringLiteral(".pinx"));
    QString error;
    if (RenameUnlessTaken(temporary.path, target, &error)) {
      temporary.path.clear();
      return target;
    }
    if (!error.isEmpty()) cannotWrite(error);
  }
  cannotWrite(QStringLiteral("Obrázků jménem %1 je tam už příliš mnoho.").arg(Quoted(base)));
  return {};
}

}  // namespace pinxel
