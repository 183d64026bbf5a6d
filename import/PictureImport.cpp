#include "import/PictureImport.h"

#include "import/ImportError.h"
#include "import/MakePage.h"
#include "pictures/BlockStreamWriter.h"
#include "pictures/Bmp.h"
#include "pictures/PictureHeader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace pinxel {

namespace {
constexpr QSize kSvgBox(3200, 2400);
constexpr int kMostNumbers = 9999;

QString Quoted(const QString& text) { return QStringLiteral("„%1“").arg(text); }

[[noreturn]] void Fail(ImportProblem problem, const QString& message) {
  throw ImportError(problem, message.toStdString());
}

QImage RenderSvg(const QByteArray& bytes, const QString& name) {
  QSvgRenderer renderer(bytes);
  if (!renderer.isValid()) Fail(ImportProblem::NotAnImage, QStringLiteral("Soubor %1 není obrázek.").arg(Quoted(name)));
  QSizeF shape = renderer.viewBoxF().size();
  if (shape.isEmpty()) shape = renderer.defaultSize();
  if (shape.isEmpty()) Fail(ImportProblem::Empty, QStringLiteral("Obrázek %1 je prázdný.").arg(Quoted(name)));
  const QSize size = shape.scaled(QSizeF(kSvgBox), Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.setAspectRatioMode(Qt::KeepAspectRatio);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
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

QImage ReadPictureSource(const QString& path, qint64 maxPixels) {
  const QString name = QFileInfo(path).fileName();
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
    Fail(ImportProblem::Unreadable, QStringLiteral("Soubor %1 nejde otevřít.").arg(Quoted(name)));
  if (file.size() == 0) Fail(ImportProblem::Empty, QStringLiteral("Soubor %1 je prázdný.").arg(Quoted(name)));

  QImageReader reader(&file);
  reader.setAutoTransform(true);
  const QByteArray format = reader.format().toLower();
  if (format == "svg" || format == "svgz" ||
      (format.isEmpty() && path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))) {
    file.seek(0);
    return RenderSvg(file.readAll(), name);
  }
  if (!reader.canRead()) Fail(ImportProblem::NotAnImage, QStringLiteral("Soubor %1 není obrázek.").arg(Quoted(name)));
  const QSize size = reader.size();
  if (size.isValid()) {
    if (size.isEmpty()) Fail(ImportProblem::Empty, QStringLiteral("Obrázek %1 je prázdný.").arg(Quoted(name)));
    if (qint64(size.width()) * size.height() > maxPixels)
      Fail(ImportProblem::TooLarge,
           QStringLiteral("Obrázek %1 je příliš velký (%2 × %3 bodů). Přidat jde obrázek nejvýš o %4 milionech bodů.")
               .arg(Quoted(name))
               .arg(size.width())
               .arg(size.height())
               .arg(maxPixels / 1'000'000));
  }
  // Formats that do not tell their size up front still cannot allocate beyond the limit.
  reader.setAllocationLimit(int(std::min<qint64>(maxPixels * 4 / (1024 * 1024) + 1, 1 << 30)));
  QImage image = reader.read();
  if (image.isNull())
    Fail(ImportProblem::NotAnImage, QStringLiteral("Soubor %1 není obrázek, který umím přečíst.").arg(Quoted(name)));
  if (qint64(image.width()) * image.height() > maxPixels)
    Fail(ImportProblem::TooLarge, QStringLiteral("Obrázek %1 je příliš velký.").arg(Quoted(name)));
  return OnWhitePaper(image);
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

QString ImportPictureFile(const QString& path, const QString& folder, const CleanOptions& options) {
  const QString name = QFileInfo(path).fileName();
  const QImage source = ReadPictureSource(path);
  CleanedPage page;
  try {
    page = MakeColouringPage(source, options);
  } catch (const ImportError& error) {
    // Say which file it was.
    if (error.problem() == ImportProblem::NoLines)
      Fail(error.problem(),
           QStringLiteral("Na obrázku %1 nejsou žádné čáry, které by šly vybarvovat.").arg(Quoted(name)));
    Fail(error.problem(), QStringLiteral("Obrázek %1 je prázdný.").arg(Quoted(name)));
  }
  return WritePictureIntoFolder(page.image, folder, QFileInfo(path).completeBaseName());
}

}  // namespace pinxel
