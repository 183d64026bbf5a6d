/*
 * Shared image input and output for the fill, scale and unpack commands. ReadToolImage picks a
 * loader by extension, using the program's picture loaders or Qt's readers, and hands back
 * Format_RGB32. WriteToolImage picks the encoder by extension and writes through QSaveFile, so a
 * failed write leaves an existing file untouched. MedianMs summarises timing runs.
 */
#include "tools/pinx/ToolImages.h"

#include "pictures/Bmp.h"
#include "pictures/PictureFiles.h"
#include "pictures/PictureHeader.h"
#include "pictures/RegularFile.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <stdexcept>

namespace pinxel {

namespace {
// Errors leave as std::runtime_error carrying the message, which the commands catch and print with
// CommandError.
[[noreturn]] void Fail(const QString& text) { throw std::runtime_error(text.toStdString()); }
}  // namespace

QImage ReadToolImage(const QString& path) {
  QImage image;
  if (path.endsWith(QLatin1String(".pinx"), Qt::CaseInsensitive) ||
      path.endsWith(QLatin1String(".pinxv"), Qt::CaseInsensitive)) {
    QFile file;
    QString reason;
    if (OpenRegularFile(file, path, reason) != OpenedFile::Regular)
      Fail(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
    PictureHeader header;
    QByteArray stream;
    // The extension alone decides the loader. The header and stream the loaders fill in are not
    // used here.
    if (path.endsWith(QLatin1String(".pinxv"), Qt::CaseInsensitive)) {
      LoadColouringStateFile(file, image, header, stream);
    } else {
      LoadPictureFile(file, image, header, stream);
    }
  } else {
    QImageReader reader(path);
    image = reader.read();
    if (image.isNull()) Fail(QStringLiteral("Cannot read the image \"%1\": %2").arg(path, reader.errorString()));
  }
  // Transparent pixels are drawn over white instead of having their alpha dropped, so a
  // transparent area reads as paper.
  if (image.hasAlphaChannel()) {
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, image);
    return paper;
  }
  return image.convertToFormat(QImage::Format_RGB32);
}

void WriteToolImage(const QImage& image, const QString& path) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    Fail(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
  bool written;
  // Only .bmp uses the program's own 24-bit encoder. .jpg and .jpeg select JPEG, and every other
  // extension, even an unknown one, gets PNG.
  if (path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
    const QByteArray bmp = EncodeBmp24(image);
    written = file.write(bmp) == bmp.size();
  } else {
    const QByteArray format = path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
                                      path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive)
                                  ? "jpeg"
                                  : "png";
    QImageWriter writer(&file, format);
    written = writer.write(image);
  }
  // commit() is skipped when the write failed, so an existing file at path stays unchanged.
  if (!written || !file.commit()) Fail(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

double MedianMs(std::vector<double> times) {
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  // Example: sorted times {1,2,5,9} give middle 2 and (2+5)/2 = 3.5, while three times give the
  // one at index 1. The vector is a copy, so sorting it leaves the caller's order alone.
  const std::size_t middle = times.size() / 2;
  return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

}  // namespace pinxel
