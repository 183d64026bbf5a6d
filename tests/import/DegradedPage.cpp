#include "tests/import/DegradedPage.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace pinxel {

namespace {
// The shapes on a 1200x900 canvas, scaled to the size asked for.
void DrawShapes(QPainter& painter, QSize size) {
  painter.scale(size.width() / 1200.0, size.height() / 900.0);
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPointF(300, 300), 200, 200);
  painter.drawRect(QRectF(650, 120, 450, 400));
  painter.drawEllipse(QPointF(880, 540), 190, 150);
  painter.drawPolygon(QPolygonF({QPointF(150, 820), QPointF(530, 560), QPointF(700, 840)}));
}

// Separable Gaussian blur of an RGB32 image.
QImage Blur(const QImage& image, double sigma) {
  const int radius = int(std::ceil(3 * sigma));
  std::vector<double> kernel(2 * radius + 1);
  double sum = 0;
  for (int i = -radius; i <= radius; ++i) sum += kernel[i + radius] = std::exp(-i * i / (2 * sigma * sigma));
  for (double& k : kernel) k /= sum;
  const int w = image.width(), h = image.height();
  QImage across(image.size(), QImage::Format_RGB32), result(image.size(), QImage::Format_RGB32);
  const auto pass = [&](const QImage& in, QImage& out, bool horizontal) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        double r = 0, g = 0, b = 0;
        for (int i = -radius; i <= radius; ++i) {
          const int sx = horizontal ? std::clamp(x + i, 0, w - 1) : x;
          const int sy = horizontal ? y : std::clamp(y + i, 0, h - 1);
          const QRgb p = reinterpret_cast<const QRgb*>(in.constScanLine(sy))[sx];
          const double k = kernel[i + radius];
          r += k * qRed(p), g += k * qGreen(p), b += k * qBlue(p);
        }
        reinterpret_cast<QRgb*>(out.scanLine(y))[x] = qRgb(int(r + 0.5), int(g + 0.5), int(b + 0.5));
      }
  };
  pass(image, across, true);
  pass(across, result, false);
  return result;
}
}  // namespace

QImage CleanDrawing(QSize size, qreal lineWidth, bool antialiased) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, antialiased);
  QPen pen(Qt::black, lineWidth);
  pen.setCosmetic(true);  // the width is in pixels whatever the scale
  painter.setPen(pen);
  DrawShapes(painter, size);
  return image;
}

QImage SpoiltDrawing(QSize size, const Spoiling& spoiling) {
  QImage ink(size, QImage::Format_RGB32);
  ink.fill(Qt::white);
  {
    QPainter painter(&ink);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(spoiling.ink, spoiling.lineWidth);
    pen.setCosmetic(true);
    painter.setPen(pen);
    DrawShapes(painter, size);
  }
  const double sx = size.width() / 1200.0, sy = size.height() / 900.0;
  if (spoiling.gaps) {
    // Cut across the line, in pixels of the spoilt image: 3, 4, 2 and 3 pixels wide.
    QPainter painter(&ink);
    const auto cutRows = [&](double x, double y, int gap) {  // a line running up and down
      painter.fillRect(QRect(int(x * sx) - 6, int(y * sy) - gap / 2, 13, gap), Qt::white);
    };
    const auto cutColumns = [&](double x, double y, int gap) {  // a line running across
      painter.fillRect(QRect(int(x * sx) - gap / 2, int(y * sy) - 6, gap, 13), Qt::white);
    };
    const int wider = spoiling.widerGaps;
    cutRows(500, 300, 3 + wider);     // the circle's right side
    cutColumns(850, 120, 4 + wider);  // the rectangle's top
    cutRows(618, 705, 2 + wider);     // the triangle's right side
    cutColumns(880, 690, 3 + wider);  // the ellipse's bottom
  }
  if (spoiling.specks) {
    QPainter painter(&ink);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(spoiling.ink);
    std::mt19937 random(15);
    std::uniform_real_distribution<double> x(0, size.width()), y(0, size.height()), r(0.6, 1.6);
    for (int i = 0; i < 60; ++i) painter.drawEllipse(QPointF(x(random), y(random)), r(random), r(random));
  }
  // Printed on grey, shaded paper: the ink darkens the paper it lies on.
  QImage page(size, QImage::Format_RGB32);
  for (int py = 0; py < size.height(); ++py) {
    const QRgb* in = reinterpret_cast<const QRgb*>(ink.constScanLine(py));
    QRgb* out = reinterpret_cast<QRgb*>(page.scanLine(py));
    for (int px = 0; px < size.width(); ++px) {
      const double towardsCorner = (double(px) / size.width() + double(py) / size.height()) / 2;
      const double paper = spoiling.paper - spoiling.shading * towardsCorner;
      const auto channel = [&](int value, double tint) {
        return std::clamp(int(value * paper * tint / 255.0 + 0.5), 0, 255);
      };
      out[px] = qRgb(channel(qRed(in[px]), 1.0), channel(qGreen(in[px]), 0.98), channel(qBlue(in[px]), 0.93));
    }
  }
  if (spoiling.blur > 0) page = Blur(page, spoiling.blur);
  if (spoiling.jpegQuality > 0) page = ThroughJpeg(page, spoiling.jpegQuality);
  return page;
}

QImage ThumbnailDrawing(bool antialiased) {
  QImage image(640, 480, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, antialiased);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  // A hill line and the ground run off the picture on both sides.
  QPainterPath hill(QPointF(-5, 150));
  hill.cubicTo(QPointF(160, 110), QPointF(420, 190), QPointF(645, 140));
  painter.drawPath(hill);
  painter.drawLine(QPointF(-5, 400), QPointF(645, 405));
  // A house: walls, roof, a window, a door.
  painter.drawRect(QRectF(60, 230, 200, 160));
  painter.drawPolygon(QPolygonF({QPointF(50, 230), QPointF(160, 165), QPointF(270, 230)}));
  painter.drawRect(QRectF(90, 270, 50, 45));
  painter.drawRect(QRectF(180, 300, 50, 90));
  // A cat's head: ears, eyes and a nose as black dots, whiskers fanning out close together.
  painter.drawEllipse(QPointF(440, 300), 100, 75);
  painter.drawPolygon(QPolygonF({QPointF(380, 258), QPointF(385, 200), QPointF(425, 238)}));
  painter.drawPolygon(QPolygonF({QPointF(500, 258), QPointF(495, 200), QPointF(455, 238)}));
  painter.setBrush(Qt::black);
  painter.drawEllipse(QPointF(405, 280), 10, 12);
  painter.drawEllipse(QPointF(475, 280), 10, 12);
  painter.drawEllipse(QPointF(440, 318), 6, 4);
  for (const int side : {-1, 1})
    for (int i = 0; i < 4; ++i) painter.drawLine(QPointF(440 + side * 10, 322), QPointF(440 + side * 80, 310 + i * 6));
  painter.drawLine(QPointF(440, 322), QPointF(440, 340));
  // Two shells in the earth: ribs fanning out from a black dot.
  for (const double x : {120.0, 560.0}) {
    painter.drawEllipse(QPointF(x, 465), 5, 5);
    for (int i = 0; i < 7; ++i) {
      const double angle = M_PI * (0.2 + 0.6 * i / 6);
      painter.drawLine(QPointF(x, 465), QPointF(x + 40 * std::cos(angle), 465 - 40 * std::sin(angle)));
    }
  }
  // A sun in the sky.
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPointF(560, 70), 38, 38);
  painter.end();
  return image;
}

QImage ThroughJpeg(const QImage& image, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", quality);
  QImage back;
  back.loadFromData(bytes, "JPG");
  return back.convertToFormat(QImage::Format_RGB32);
}

}  // namespace pinxel
