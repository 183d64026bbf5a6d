#include "core/FloodFill.h"

#include "core/FillBits.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace pinxel::core {

// A scanline (span) fill in the manner of Heckbert's seed fill: a stack of row segments,
// each painted whole, whose neighbouring rows are scanned for further runs.
//
// Every pixel of the area is painted, also pixels that already have the colour, so the
// fill remembers where it has been in a visited bit per pixel rather than in the colour.
// The first time the fill reaches a row, it reads the whole row once, front to back, into
// "open" bits (not border black); all scanning then works on 64 pixels a word in memory
// small enough to stay in cache, and the image itself is only written.

namespace {

using namespace fillbits;

struct Segment {
  int y;     // row to scan
  int left;  // columns of the parent run, inclusive
  int right;
  int dy;  // direction from the parent row
};

class SpanFill {
public:
  SpanFill(PixelView image, uint32_t colour)
      : m_bits(reinterpret_cast<uint32_t*>(image.data)),
        m_stride(image.stride / 4),
        m_width(image.width),
        m_height(image.height),
        m_wordsPerRow((m_width + 63) / 64 + 1),
        m_open(new uint64_t[std::size_t(m_wordsPerRow) * m_height]),
        m_visited(std::size_t(m_wordsPerRow) * m_height),
        m_pending(std::size_t(m_wordsPerRow) * m_height),
        m_ready(m_height),
        m_colour(colour) {}

  Rect Run(Point start) {
    const BitRow row = Row(start.y);
    const int left = RunStart(row, start.x);
    const int right = RunEnd(row, start.x) - 1;
    Paint(start.y, left, right);
    m_stack.push_back({start.y - 1, left, right, -1});
    Walk({start.y + 1, left, right, 1});
    while (!m_stack.empty()) {
      const Segment segment = m_stack.back();
      m_stack.pop_back();
      Walk(segment);
    }
    PaintPending();
    return {m_left, m_top, m_right - m_left + 1, m_bottom - m_top + 1};
  }

private:
  uint32_t* Pixels(int y) const { return m_bits + std::ptrdiff_t(y) * m_stride; }
  uint64_t* Words(uint64_t* rows, int y) const { return rows + std::size_t(y) * m_wordsPerRow; }

  BitRow Row(int y) {
    uint64_t* open = Words(m_open.get(), y);
    if (!m_ready[y]) {
      MakeOpenRow(Pixels(y), m_width, open, m_wordsPerRow);
      m_ready[y] = 1;
    }
    return {open, Words(m_visited.data(), y)};
  }

  void Paint(int y, int left, int right) {
    SetBits(Words(m_visited.data(), y), left, right);
    if (right - left >= kShortRun) {
      std::fill(Pixels(y) + left, Pixels(y) + right + 1, m_colour);
    } else {
      SetBits(Words(m_pending.data(), y), left, right);
    }
    m_left = std::min(m_left, left);
    m_right = std::max(m_right, right);
    m_top = std::min(m_top, y);
    m_bottom = std::max(m_bottom, y);
  }

  // Short runs are painted once the area is known, row by row from the top: narrow areas
  // would otherwise touch the picture in scattered order. Long runs are painted at once,
  // while their row is still in cache from being read.
  void PaintPending() {
    const uint32_t colour = m_colour;  // a local: the pixel stores could alias the member
    for (int y = m_top; y <= m_bottom; ++y) {
      const uint64_t* pending = Words(m_pending.data(), y);
      uint32_t* pixels = Pixels(y);
      for (int word = m_left >> 6; word <= m_right >> 6; ++word) {
        uint64_t bits = pending[word];
        uint32_t* block = pixels + word * 64;
        while (bits != 0) {
          const int begin = std::countr_zero(bits);
          const uint64_t after = ~bits & (~uint64_t(0) << begin);
          const int end = after == 0 ? 64 : std::countr_zero(after);
          for (int x = begin; x < end; ++x) block[x] = colour;
          bits = end == 64 ? 0 : bits & (~uint64_t(0) << end);
        }
      }
    }
  }

  // Finds the runs still to fill in row segment.y between the parent's columns and paints
  // each whole (it may reach beyond them). The rows next to each run are to be scanned
  // next: the last of them at once, the others from the stack, which keeps the order of a
  // plain stack (rows just read are read again while still in cache) with fewer pushes.
  void Walk(Segment segment) {
    for (;;) {
      if (segment.y < 0 || segment.y >= m_height) return;
      const BitRow row = Row(segment.y);
      int x = NextToFill(row, segment.left, segment.right + 1);
      if (x > segment.right) return;
      Segment next{};
      bool haveNext = false;
      auto queue = [&](const Segment& s) {
        if (haveNext) m_stack.push_back(next);
        next = s;
        haveNext = true;
      };
      for (;;) {
        const int left = x == segment.left ? RunStart(row, x) : x;
        const int right = RunEnd(row, x) - 1;
        Paint(segment.y, left, right);
        queue({segment.y + segment.dy, left, right, segment.dy});
        // Where the run reaches past its parent, the area may go back the other way.
        if (left < segment.left - 1) queue({segment.y - segment.dy, left, segment.left - 2, -segment.dy});
        if (right > segment.right + 1) queue({segment.y - segment.dy, segment.right + 2, right, -segment.dy});
        x = NextToFill(row, right + 2, segment.right + 1);
        if (x > segment.right) break;
      }
      segment = next;
    }
  }

  uint32_t* m_bits;
  std::ptrdiff_t m_stride;
  int m_width, m_height;
  int m_wordsPerRow;
  std::unique_ptr<uint64_t[]> m_open;  // valid for rows marked ready
  std::vector<uint64_t> m_visited;
  std::vector<uint64_t> m_pending;  // painted at the end
  static constexpr int kShortRun = 32;
  std::vector<char> m_ready;
  uint32_t m_colour;
  int m_left = INT_MAX, m_right = -1, m_top = INT_MAX, m_bottom = -1;
  std::vector<Segment> m_stack;
};

}  // namespace

FillStart ClassifyFillStart(ConstPixelView image, Point start, Rgb colour) {
  if (image.Empty() || !image.Contains(start)) return FillStart::Outside;
  const uint32_t pixel = image.Word(start);
  if (IsBorderBlack(pixel)) return FillStart::Border;
  if ((pixel & kColourBits) == (PixelWord(image.format, colour) & kColourBits)) return FillStart::SameColour;
  return FillStart::Fillable;
}

Rect FloodFill(PixelView image, Point start, Rgb colour) {
  if (image.Empty() || !image.Contains(start) || IsBorderBlack(image.Word(start))) return {};
  SpanFill fill(image, PixelWord(image.format, colour));
  return fill.Run(start);
}

}  // namespace pinxel::core
