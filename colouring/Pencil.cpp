#include "colouring/Pencil.h"

#include <QPainter>
#include <QPen>

QRect DrawPencilSegment(QImage& image, QPoint from, QPoint to) {
  if (image.isNull() || from == to) return {};
  {
    QPainter painter(&image);
    // Aliased, so every pixel is either untouched or exactly border black.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setPen(QPen(QColor(0, 0, 0), PencilWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(from, to);
  }
  // Half the pen plus one pixel of rasterisation slack on each side.
  constexpr int grow = PencilWidth / 2 + 1;
  return QRect(from, to).normalized().adjusted(-grow, -grow, grow, grow).intersected(image.rect());
}
