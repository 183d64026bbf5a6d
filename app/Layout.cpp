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
  // The cell height grows with the point size, so the first size that is tall enough can
  // be found by halving the range; the result is that of trying 6, 7, 8 ... in turn.
  QFont font = face;
  const auto tallEnough = [&](int size) {
    font.setPointSize(size);
    return QFontMetrics(font).height() >= labelHeight;  // the full cell (ascent + descent)
  };
  int low = MinLabelFontSize, high = MaxLabelFontSize;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (tallEnough(middle))
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

void FitLabelFont(QLabel& label) {
  const int size = FitLabelFontSize(label.font(), label.height());
  if (label.font().pointSize() != size) {
    QFont font = label.font();
    font.setPointSize(size);
    label.setFont(font);
  }
}
