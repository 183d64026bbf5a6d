#include "colouring/FloodFill.h"

#include "colouring/Colour.h"
#include "colouring/SpanScan.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

// A scanline (span) fill in the manner of Heckbert's seed fill: a stack of row segments,
// each painted whole, whose neighbouring rows are scanned for further runs.
//
// Every pixel of the area is painted, also pixels that already have the colour, so the
// fill must remember where it has been. In Format_RGB32 the alpha byte of every pixel is
// 0xff; the fill paints with alpha 0 as its visited mark and sets alpha back at the end.
// A pixel still to fill is then exactly one with value > 0xff000000: alpha 0xff (not yet
// visited) and not border black.

namespace {
using namespace spanscan;

struct Segment {
  int y;       // row to scan
  int left;    // columns of the parent run, inclusive
  int right;
  int dy;      // direction from the parent row
};

class SpanFill {
 public:
  SpanFill(QImage& image, uint32_t mark)
      : bits_(reinterpret_cast<uint32_t*>(image.bits())),
        stride_(image.bytesPerLine() / 4),
        width_(image.width()),
        height_(image.height()),
        mark_(mark),
        rowLeft_(height_, INT_MAX),
        rowRight_(height_, -1) {}

  QRect Run(QPoint start, uint32_t finalColour) {
    uint32_t* row = Row(start.y());
    const int left = ScanLeft(row, start.x());
    const int right = ScanRight(row, start.x(), width_) - 1;
    Paint(start.y(), left, right);
    stack_.push_back({start.y() + 1, left, right, 1});
    stack_.push_back({start.y() - 1, left, right, -1});
    while (!stack_.empty()) {
      const Segment segment = stack_.back();
      stack_.pop_back();
      if (segment.y < 0 || segment.y >= height_) continue;
      ScanSegment(segment);
    }
    return Finish(finalColour);
  }

 private:
  uint32_t* Row(int y) const { return bits_ + qsizetype(y) * stride_; }

  void Paint(int y, int left, int right) {
    std::fill(Row(y) + left, Row(y) + right + 1, mark_);
    rowLeft_[y] = std::min(rowLeft_[y], left);
    rowRight_[y] = std::max(rowRight_[y], right);
  }

  // Finds the runs still to fill in row segment.y between the parent's columns, paints
  // each whole (it may reach beyond them) and queues the rows next to it.
  void ScanSegment(const Segment& segment) {
    uint32_t* row = Row(segment.y);
    int x = segment.left;
    while (x <= segment.right) {
      x = ScanToFillable(row, x, segment.right + 1);
      if (x > segment.right) break;
      const int left = x == segment.left ? ScanLeft(row, x) : x;
      const int right = ScanRight(row, x, width_) - 1;
      Paint(segment.y, left, right);
      stack_.push_back({segment.y + segment.dy, left, right, segment.dy});
      // Where the run reaches past its parent, the area may go back the other way.
      if (left < segment.left - 1)
        stack_.push_back({segment.y - segment.dy, left, segment.left - 2, -segment.dy});
      if (right > segment.right + 1)
        stack_.push_back({segment.y - segment.dy, segment.right + 2, right, -segment.dy});
      x = right + 2;
    }
  }

  QRect Finish(uint32_t finalColour) {
    int top = -1, bottom = -1, left = INT_MAX, right = -1;
    for (int y = 0; y < height_; ++y) {
      if (rowRight_[y] < 0) continue;
      SetOpaque(Row(y), rowLeft_[y], rowRight_[y] + 1, finalColour);
      if (top < 0) top = y;
      bottom = y;
      left = std::min(left, rowLeft_[y]);
      right = std::max(right, rowRight_[y]);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
  }

  uint32_t* bits_;
  qsizetype stride_;
  int width_, height_;
  uint32_t mark_;
  std::vector<int> rowLeft_, rowRight_;
  std::vector<Segment> stack_;
};

void EnsureRgb32(QImage& image) {
  if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

FillStart ClassifyFillStart(const QImage& image, QPoint start, QRgb colour) {
  if (image.isNull() || !image.rect().contains(start)) return FillStart::Outside;
  const QRgb pixel = image.pixel(start);
  if ((pixel & 0x00ffffffu) == 0) return FillStart::Border;
  if ((pixel & 0x00ffffffu) == (colour & 0x00ffffffu)) return FillStart::SameColour;
  return FillStart::Fillable;
}

std::optional<QRect> FloodFillBorder(QImage& image, QPoint start, QRgb colour) {
  if (image.isNull() || !image.rect().contains(start)) return std::nullopt;
  EnsureRgb32(image);
  if (image.isNull()) return std::nullopt;
  const auto* startPixel = reinterpret_cast<const uint32_t*>(image.constScanLine(start.y())) + start.x();
  if ((*startPixel & 0x00ffffffu) == 0) return std::nullopt;
  // bits() detaches a shared image before anything is written.
  SpanFill fill(image, colour & 0x00ffffffu);
  return fill.Run(start, colour | 0xff000000u);
}
