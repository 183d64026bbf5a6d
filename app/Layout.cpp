#include "app/Layout.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>

#include <cmath>

DesignBounds CaptureDesignBounds(const QRect& geometry, QSize designClient) {
  return {geometry.left(), geometry.top(), designClient.width() - geometry.left() - geometry.width(),
          designClient.height() - geometry.top() - geometry.height()};
}

QRect ScaleControl(const DesignBounds& bounds, QSize designClient, QSize client) {
  const double sx = double(client.width()) / designClient.width();
  const double sy = double(client.height()) / designClient.height();
  const int left = int(std::floor(bounds.left * sx));
  const int top = int(std::floor(bounds.top * sy));
  const int width = client.width() - left - int(std::floor(bounds.rightMargin * sx));
  const int height = client.height() - top - int(std::floor(bounds.bottomMargin * sy));
  return {left, top, width, height};
}

int FitLabelFontSize(const QFont& face, int labelHeight) {
  QFont font = face;
  int size = MinLabelFontSize;
  for (; size < MaxLabelFontSize; ++size) {
    font.setPointSize(size);
    // The full character cell (ascent + descent) of "A"; the same for every letter.
    if (QFontMetrics(font).height() >= labelHeight) break;
  }
  return size;
}

void FitLabelFont(QLabel& label) {
  const int size = FitLabelFontSize(label.font(), label.height());
  if (label.font().pointSize() != size) {
    QFont font = label.font();
    font.setPointSize(size);
    label.setFont(font);
  }
}
