#include "import/PictureImport.h"

#include "files/SystemErrors.h"
#include "import/DamagedImage.h"
#include "import/DecoderWarnings.h"
#include "import/ImageKind.h"
#include "import/ImportFail.h"
#include "import/MakePage.h"
#include "import/PngAs8Bit.h"
#include "import/SvgGuard.h"
#include "import/TextDrawing.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinxel {

namespace {
constexpr QSize kSvgBox(3200, 2400);

void CheckProportions(QSizeF size, const QString& name);
// No image a family brings is this large as a file (50 megapixels at 8 bytes each are 400 MB
// uncompressed); a larger one is refused before its bytes are read or checked.
constexpr qint64 kMostFileBytes = 512LL * 1024 * 1024;

[[noreturn]] void Fail(ImportProblem problem, const QString& message) { FailImport(problem, message); }

QImage RenderSvg(const QByteArray& bytes, const QString& name) {
  EnsureTextDrawing();
  QSvgRenderer renderer(bytes);
  if (!renderer.isValid()) Fail(ImportProblem::NotAnImage, QStringLiteral("Soubor %1 není obrázek.").arg(Quoted(name)));
  QSizeF shape = renderer.viewBoxF().size();
  if (shape.isEmpty()) shape = renderer.defaultSize();
  if (shape.isEmpty()) Fail(ImportProblem::Empty, QStringLiteral("Obrázek %1 je prázdný.").arg(Quoted(name)));
  CheckProportions(shape, name);
  const QSize size = shape.scaled(QSizeF(kSvgBox), Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.setAspectRatioMode(Qt::KeepAspectRatio);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

[[noreturn]] void TooLarge(const QString& name, QSize size, qint64 maxPixels) {
  Fail(ImportProblem::TooLarge,
       QStringLiteral("Obrázek %1 je příliš velký (%2 × %3 bodů). Přidat jde obrázek nejvýš o %4 milionech bodů.")
           .arg(Quoted(name))
           .arg(size.width())
           .arg(size.height())
           .arg(maxPixels / 1'000'000));
}

// The formats Pinxel reads, told by their signatures alone: never by the file's name, and
// never by Qt's probe, which hands a TIFF, XPM, ICO or MNG named .png to its own decoder (and
// loads every image plugin there is). An SVG is text whose first thing, after a byte order
// mark and white space, is markup (GuardSvg then wants an <svg> root), or such text
// gzip-compressed (.svgz). Empty for anything else.
QByteArray DeclaredFormat(QIODevice& file) {
  const QByteArray head = file.peek(4096);
  if (head.startsWith("\xff\xd8\xff")) return "jpeg";
  if (head.startsWith("\x89PNG\r\n\x1a\n")) return "png";
  if (head.startsWith("GIF87a") || head.startsWith("GIF89a")) return "gif";
  if (head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WEBP") return "webp";
  if (head.startsWith("BM") && head.size() >= 26) return "bmp";
  if (head.startsWith("\x1f\x8b")) return "svgz";
  qsizetype at = head.startsWith("\xef\xbb\xbf") ? 3 : 0;
  while (at < head.size() && QByteArrayView(" \t\r\n").contains(head[at])) ++at;
  if (at < head.size() && head[at] == '<') return "svg";
  return {};
}

[[noreturn]] void NotReadable(const QString& name) {
  Fail(ImportProblem::NotAnImage,
       QStringLiteral("Soubor %1 není obrázek, který Pinxel umí přečíst.").arg(Quoted(name)));
}

// So small on the page that nothing of it would show (a strip of 65535 × 3 is a line of a
// tenth of a point).
constexpr int kLeastSideOnPage = 8;

void CheckProportions(QSizeF size, const QString& name) {
  const QSizeF onPage = size.scaled(QSizeF(1600, 1200), Qt::KeepAspectRatio);
  if (onPage.width() < kLeastSideOnPage || onPage.height() < kLeastSideOnPage)
    Fail(ImportProblem::Empty,
         QStringLiteral("Obrázek %1 je příliš úzký (%2 × %3 bodů): na stránce by z něj nic nezbylo.")
             .arg(Quoted(name))
             .arg(qRound64(size.width()))
             .arg(qRound64(size.height())));
}

// An image of nothing but ink (all black, a frame the decoder filled with black) is refused; a
// dark picture with things on it (a night scene, a black cat) is a picture.
QImage CheckedInk(const QImage& image, const QString& name) {
  if (NothingButInk(image) && ClassifyImage(image) == ImageKind::Uniform)
    Fail(ImportProblem::NoLines,
         QStringLiteral("Obrázek %1 je celý tmavý, nejsou na něm žádné čáry, které by šly vybarvovat.")
             .arg(Quoted(name)));
  return image;
}
}  // namespace

QImage ReadPictureSource(const QString& path, qint64 maxPixels) {
  const QString name = QFileInfo(path).fileName();
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    Fail(ImportProblem::Unreadable,
         QStringLiteral("Soubor %1 nejde otevřít. %2").arg(Quoted(name), SystemErrorText(errno)));
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    Fail(ImportProblem::Unreadable, QStringLiteral("Soubor %1 nejde otevřít.").arg(Quoted(name)));
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
    Fail(ImportProblem::Unreadable, QStringLiteral("Soubor %1 nejde otevřít, není to soubor.").arg(Quoted(name)));
  return ReadPictureSource(file, name, maxPixels);
}

QImage ReadPictureSource(QIODevice& file, const QString& name, qint64 maxPixels) {
  if (file.isSequential()) {
    // A pipe: held in memory, since the checks below read the file twice.
    QByteArray bytes = file.read(kMostFileBytes + 1);
    if (bytes.size() > kMostFileBytes)
      Fail(ImportProblem::TooLarge, QStringLiteral("Soubor %1 je příliš velký.").arg(Quoted(name)));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadPictureSource(buffer, name, maxPixels);
  }
  if (file.size() == 0) Fail(ImportProblem::Empty, QStringLiteral("Soubor %1 je prázdný.").arg(Quoted(name)));
  if (file.size() > kMostFileBytes)
    Fail(ImportProblem::TooLarge, QStringLiteral("Soubor %1 je příliš velký.").arg(Quoted(name)));

  const QByteArray format = DeclaredFormat(file);
  if (format.isEmpty()) NotReadable(name);
  file.seek(0);
  if (format == "svg" || format == "svgz") {
    SvgLimits limits;
    limits.maxEmbeddedPixels = maxPixels;
    const QByteArray bytes = file.read(limits.maxBytes + 1);
    file.close();  // drawn from the checked copy only
    return CheckedInk(RenderSvg(GuardSvg(bytes, name, limits), name), name);
  }

  // The raster file's structure is checked on its bytes as they are on disk.
  {
    auto* onDisk = qobject_cast<QFileDevice*>(&file);
    auto* buffer = qobject_cast<QBuffer*>(&file);
    uchar* mapped = onDisk ? onDisk->map(0, file.size()) : nullptr;
    const QByteArray copy = mapped || buffer ? QByteArray() : file.readAll();
    const QByteArrayView bytes = mapped   ? QByteArrayView(mapped, file.size())
                                 : buffer ? QByteArrayView(buffer->data())
                                          : QByteArrayView(copy);
    CheckImageStructure(bytes, format, name);
    if (format == "gif" && bytes.size() >= 10) {
      // Qt's reader draws every frame on a canvas of the logical screen's size, whatever the
      // frame's own: that is the picture's size.
      const QSize screen(qFromLittleEndian<quint16>(bytes.data() + 6), qFromLittleEndian<quint16>(bytes.data() + 8));
      if (qint64(screen.width()) * screen.height() > maxPixels) TooLarge(name, screen, maxPixels);
    }
    if (format == "png" && IsPng16(bytes)) {
      // Qt's reader would hold it at 16 bits a channel first: twice the memory of the pixel limit.
      const QSize size(int(qFromBigEndian<quint32>(bytes.data() + 16) & 0x7fffffff),
                       int(qFromBigEndian<quint32>(bytes.data() + 20) & 0x7fffffff));
      if (size.isEmpty()) Fail(ImportProblem::Empty, QStringLiteral("Obrázek %1 je prázdný.").arg(Quoted(name)));
      if (qint64(size.width()) * size.height() > maxPixels) TooLarge(name, size, maxPixels);
      CheckProportions(size, name);
      const QImage image = ReadPngAs8Bit(bytes);
      if (mapped) onDisk->unmap(mapped);
      if (image.isNull()) NotReadable(name);
      return CheckedInk(OnWhitePaper(image), name);
    }
    if (mapped) onDisk->unmap(mapped);
    file.seek(0);
  }
  // Only the reader of the format the signature named.
  QImageReader reader(&file, format);
  reader.setAutoDetectImageFormat(false);
  reader.setAutoTransform(true);
  if (!reader.canRead()) NotReadable(name);
  const QSize size = reader.size();
  if (size.isValid()) {
    if (size.isEmpty()) Fail(ImportProblem::Empty, QStringLiteral("Obrázek %1 je prázdný.").arg(Quoted(name)));
    if (qint64(size.width()) * size.height() > maxPixels) TooLarge(name, size, maxPixels);
    CheckProportions(size, name);
  }
  // Formats that do not tell their size up front still cannot allocate beyond the limit.
  reader.setAllocationLimit(int(std::min<qint64>(maxPixels * 4 / (1024 * 1024) + 1, 1 << 30)));
  DecoderWarnings warnings;
  QImage image = reader.read();
  if (image.isNull()) {
    if (warnings.First().contains(QLatin1String("allocation limit")))
      Fail(ImportProblem::TooLarge, QStringLiteral("Obrázek %1 je příliš velký.").arg(Quoted(name)));
    NotReadable(name);
  }
  if (warnings.Any())
    Fail(ImportProblem::Damaged, QStringLiteral("Soubor %1 je poškozený nebo stažený jen zčásti.").arg(Quoted(name)));
  if (qint64(image.width()) * image.height() > maxPixels) TooLarge(name, image.size(), maxPixels);
  CheckProportions(image.size(), name);
  return CheckedInk(OnWhitePaper(image), name);
}

CleanedPage MakePageFromImage(const QImage& source, const QString& name, const CleanOptions& options) {
  try {
    return MakeColouringPage(source, options);
  } catch (const ImportError& error) {
    if (error.problem() == ImportProblem::NoLines)
      Fail(error.problem(),
           QStringLiteral("Na obrázku %1 nejsou žádné čáry, které by šly vybarvovat.").arg(Quoted(name)));
    Fail(error.problem(), QStringLiteral("Obrázek %1 je prázdný.").arg(Quoted(name)));
  }
}

CleanedPage MakePageFromFile(QIODevice& file, const QString& name, const CleanOptions& options) {
  return MakePageFromImage(ReadPictureSource(file, name), name, options);
}

QString ImportPictureFile(const QString& path, const QString& folder, const CleanOptions& options) {
  const CleanedPage page = MakePageFromImage(ReadPictureSource(path), QFileInfo(path).fileName(), options);
  return WritePictureIntoFolder(page.image, folder, QFileInfo(path).completeBaseName());
}

}  // namespace pinxel
