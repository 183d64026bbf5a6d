#include "import/PictureImport.h"

#include "import/ImportError.h"
#include "import/MakePage.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace pinxel {

namespace {
constexpr QSize kSvgBox(3200, 2400);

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

}  // namespace

QImage ReadPictureSource(const QString& path, qint64 maxPixels) {
  const QString name = QFileInfo(path).fileName();
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
    Fail(ImportProblem::Unreadable, QStringLiteral("Soubor %1 nejde otevřít.").arg(Quoted(name)));
  return ReadPictureSource(file, name, maxPixels);
}

QImage ReadPictureSource(QIODevice& file, const QString& name, qint64 maxPixels) {
  if (file.size() == 0) Fail(ImportProblem::Empty, QStringLiteral("Soubor %1 je prázdný.").arg(Quoted(name)));

  QImageReader reader(&file);
  reader.setAutoTransform(true);
  const QByteArray format = reader.format().toLower();
  if (format == "svg" || format == "svgz" ||
      (format.isEmpty() && name.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))) {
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
