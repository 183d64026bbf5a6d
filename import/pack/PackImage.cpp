/*
 * Turns a drawing file into line art for a colouring page. LoadLineDrawing chooses by file
 * extension: .svg and .svgz go to RenderSvg, which guards the text and draws it on white, and
 * every other file goes to ReadPictureSource. MakeLineArt then splits the image by luminance into
 * border black and white, or into border black and the kept colours. Failures here throw
 * std::runtime_error naming the path.
 */
#include "import/pack/PackImage.h"

#include "import/PictureImport.h"
#include "import/SvgGuard.h"
#include "import/TextDrawing.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <stdexcept>

namespace pinxel {

namespace {
[[noreturn]] void Fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

// True when the SVG's root element states both its width and height.
bool SvgStatesItsSize(const QByteArray& svg) {
  QXmlStreamReader reader(svg);
  while (!reader.atEnd()) {
    // Only the first start element, the root, is looked at; the function returns there, so width
    // or height on inner elements never counts.
    if (reader.readNext() == QXmlStreamReader::StartElement) {
      const QXmlStreamAttributes attributes = reader.attributes();
      return attributes.hasAttribute(QLatin1String("width")) && attributes.hasAttribute(QLatin1String("height"));
    }
  }
  return false;
}

QImage RenderSvg(QIODevice& file, const QString& path, QSize size) {
  // Checked as an import checks it: references to other files dropped, the work bounded.
  const QByteArray svg = GuardSvg(file.read(SvgLimits().maxBytes + 1), QFileInfo(path).fileName());
  EnsureTextDrawing();
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) Fail(QStringLiteral("Cannot read the drawing \"%1\": not a valid SVG file.").arg(path));
  if (!size.isValid() || size.isEmpty()) {
    size = QSize(DefaultPictureWidth, DefaultPictureHeight);
    // The root's own attributes are checked because defaultSize also comes from a bare view box.
    // With viewBox="0 0 10 10" and no width or height, the drawing is still drawn at 1600x1200,
    // not 10x10.
    if (SvgStatesItsSize(svg) && !renderer.defaultSize().isEmpty()) size = renderer.defaultSize();
  }
  QImage image(size, QImage::Format_RGB32);
  // A null image means the allocation for `size` was refused, for example for a huge requested
  // size.
  if (image.isNull()) Fail(QStringLiteral("The drawing \"%1\" is too large.").arg(path));
  image.fill(Qt::white);
  // The view box is fitted inside the target and centred, and the margins keep the white fill.
  renderer.setAspectRatioMode(Qt::KeepAspectRatio);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}
}  // namespace

QImage LoadLineDrawing(const QString& path, QSize svgSize) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    Fail(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
  return LoadLineDrawing(file, path, svgSize);
}

QImage LoadLineDrawing(QIODevice& file, const QString& path, QSize svgSize) {
  if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) ||
      path.endsWith(QLatin1String(".svgz"), Qt::CaseInsensitive))
    return RenderSvg(file, path, svgSize);
  // A raster file passes the checks of an import: its structure, the decoder's warnings, the
  // pixel limit. Transparent parts are paper.
  return ReadPictureSource(file, path);
}

QImage MakeLineArt(const QImage& drawing, int threshold, bool keepColours) {
  QImage art = drawing.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < art.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(art.scanLine(y));
    for (int x = 0; x < art.width(); ++x) {
      const QRgb pixel = row[x];
      // Integer luminance with weights 0.299, 0.587 and 0.114. For (200,100,50) the sum is
      // 59800+58700+5700=124200, giving 124, which is black under a threshold of 128.
      const int luminance = (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000;
      if (luminance < threshold)
        row[x] = qRgb(0, 0, 0);
      else if (!keepColours)
        row[x] = qRgb(255, 255, 255);
      else if ((pixel & 0xffffff) == 0)
        row[x] = qRgb(1, 1, 1);  // only lines are border black
      else
        row[x] = pixel | 0xff000000u;
    }
  }
  return art;
}

}  // namespace pinxel
