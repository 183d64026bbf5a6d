#include "colouring/Resample.h"

#include "colouring/ResampleKernels.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace pinxel {

// Bilinear resampling in fixed point, horizontally first: each needed source row is
// interpolated across to the target width once (kept in one of two row buffers, since
// neighbouring target rows share source rows when enlarging), then each target row is
// blended from two such rows. All four bytes of a pixel are treated alike, so opaque
// alpha stays 0xff, and weights summing to a power of two keep black 0 and white 255.

namespace {

using namespace resample;

// Source position of a target pixel centre: (i + 0.5) * source / target - 0.5.
struct Tap {
  int first;  // left/upper source index
  double fraction;
};

Tap TapFor(int i, int sourceSize, int targetSize) {
  const double position = (i + 0.5) * double(sourceSize) / double(targetSize) - 0.5;
  if (position <= 0) return {0, 0.0};
  int first = int(std::floor(position));
  double fraction = position - first;
  if (first >= sourceSize - 1) return {sourceSize - 1, 0.0};
  return {first, fraction};
}

ColumnTable MakeColumns(int sourceWidth, int targetWidth) {
  ColumnTable table;
  table.offset.resize(targetWidth);
  table.weights.resize(std::size_t(targetWidth) * 8);
  for (int x = 0; x < targetWidth; ++x) {
    Tap tap = TapFor(x, sourceWidth, targetWidth);
    int right = int(std::lround(tap.fraction * kHorizontalOne));
    // The kernels always read the pair (first, first + 1); at the right edge the pair
    // moves one left and puts the whole weight on its right pixel.
    if (tap.first == sourceWidth - 1) {
      tap.first = sourceWidth - 2;
      right = kHorizontalOne;
    }
    table.offset[x] = tap.first * 4;
    for (int c = 0; c < 4; ++c) {
      table.weights[std::size_t(x) * 8 + 2 * c] = int16_t(kHorizontalOne - right);
      table.weights[std::size_t(x) * 8 + 2 * c + 1] = int16_t(right);
    }
  }
  GroupCloseColumns(table, sourceWidth);
  return table;
}

struct RowTap {
  int first, second;
  int weight;  // of the second row, Q15
};

RowTap MakeRowTap(int y, int sourceHeight, int targetHeight) {
  const Tap tap = TapFor(y, sourceHeight, targetHeight);
  int weight = int(std::lround(tap.fraction * kVerticalOne));
  int first = tap.first;
  if (weight >= kVerticalOne) {
    ++first;
    weight = 0;
  }
  return {first, std::min(first + 1, sourceHeight - 1), weight};
}

// Any format to opaque RGB32; transparent pixels lie on white paper.
QImage AsOpaqueRgb32(const QImage& source) {
  if (source.format() == QImage::Format_RGB32) return source;
  if (!source.hasAlphaChannel()) return source.convertToFormat(QImage::Format_RGB32);
  QImage paper(source.size(), QImage::Format_RGB32);
  if (paper.isNull()) throw std::runtime_error("Not enough memory to resample the picture.");
  paper.fill(Qt::white);
  QPainter painter(&paper);
  painter.drawImage(0, 0, source);
  return paper;
}

// The kernels read pixel pairs, so a one-pixel-wide source is widened to two.
QImage AtLeastTwoWide(const QImage& rgb) {
  if (rgb.width() >= 2) return rgb;
  QImage wide(2, rgb.height(), QImage::Format_RGB32);
  if (wide.isNull()) throw std::runtime_error("Not enough memory to resample the picture.");
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb pixel = reinterpret_cast<const QRgb*>(rgb.constScanLine(y))[0];
    auto* line = reinterpret_cast<QRgb*>(wide.scanLine(y));
    line[0] = line[1] = pixel;
  }
  return wide;
}

}  // namespace

void ResampleBilinearInto(const QImage& source, QImage& target) {
  if (source.isNull() || target.isNull() || target.format() != QImage::Format_RGB32) return;
  const QImage rgb = AtLeastTwoWide(AsOpaqueRgb32(source));
  if (rgb.isNull()) throw std::runtime_error("Not enough memory to resample the picture.");
  const int width = target.width(), height = target.height();
  const Kernels& kernels = BestKernels();
  const ColumnTable columns = MakeColumns(rgb.width(), width);

  // Two interpolated rows and the source row each holds.
  std::vector<int16_t> buffer[2] = {std::vector<int16_t>(std::size_t(width) * 4 + 16),
                                    std::vector<int16_t>(std::size_t(width) * 4 + 16)};
  int held[2] = {-1, -1};
  auto rowFor = [&](int sourceRow, int keep) -> const int16_t* {
    for (int i = 0; i < 2; ++i)
      if (held[i] == sourceRow) return buffer[i].data();
    const int slot = held[0] == keep ? 1 : 0;
    kernels.horizontal(reinterpret_cast<const uint8_t*>(rgb.constScanLine(sourceRow)), columns, width,
                       buffer[slot].data());
    held[slot] = sourceRow;
    return buffer[slot].data();
  };

  const auto vertical = target.sizeInBytes() >= kResultBytesToMemory ? kernels.verticalToMemory : kernels.vertical;
  for (int y = 0; y < height; ++y) {
    const RowTap tap = MakeRowTap(y, rgb.height(), height);
    const int16_t* upper = rowFor(tap.first, tap.second);
    const int16_t* lower = tap.weight == 0 ? upper : rowFor(tap.second, tap.first);
    vertical(upper, lower, tap.weight, width * 4, target.scanLine(y));
  }
}

QImage ResampleBilinear(const QImage& source, int width, int height) {
  if (source.isNull() || width < 1 || height < 1) return {};
  QImage target(width, height, QImage::Format_RGB32);
  if (target.isNull()) throw std::runtime_error("Not enough memory to resample the picture.");
  ResampleBilinearInto(source, target);
  return target;
}

}  // namespace pinxel
