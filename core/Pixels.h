#pragma once
// A plain view of pixels in memory, the only image type of the colouring core: the core
// reads and writes what it is shown and never owns, converts or allocates an image.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace pinxel::core {

static_assert(std::endian::native == std::endian::little, "pixel words are read as little-endian");

// A colour 0xRRGGBB (no alpha).
using Rgb = uint32_t;

constexpr Rgb MakeRgb(int red, int green, int blue) {
  return Rgb(red & 0xff) << 16 | Rgb(green & 0xff) << 8 | Rgb(blue & 0xff);
}
constexpr int RedOf(Rgb c) { return int(c >> 16 & 0xff); }
constexpr int GreenOf(Rgb c) { return int(c >> 8 & 0xff); }
constexpr int BlueOf(Rgb c) { return int(c & 0xff); }

// How a pixel's four bytes lie in memory. Both keep the colour in the word's low three bytes
// (read little-endian) and alpha in the high one, so border black and white read alike.
enum class PixelFormat : uint8_t {
  Bgra,  // B, G, R, A: the desktop's 0xAARRGGBB words (QImage::Format_RGB32)
  Rgba,  // R, G, B, A: a canvas's ImageData
};

// The word an opaque pixel of colour c is stored as.
constexpr uint32_t PixelWord(PixelFormat format, Rgb c) {
  if (format == PixelFormat::Bgra) return 0xff000000u | (c & 0xffffffu);
  return 0xff000000u | Rgb(BlueOf(c)) << 16 | Rgb(GreenOf(c)) << 8 | Rgb(RedOf(c));
}
// The colour of a stored word (alpha dropped).
constexpr Rgb WordRgb(PixelFormat format, uint32_t word) {
  if (format == PixelFormat::Bgra) return word & 0xffffffu;
  return MakeRgb(int(word & 0xff), int(word >> 8 & 0xff), int(word >> 16 & 0xff));
}

// The colour bits of a stored word, the same mask in both formats.
constexpr uint32_t kColourBits = 0x00ffffffu;
// The only colour that bounds a fill: picture lines and pencil strokes.
constexpr bool IsBorderBlack(uint32_t word) { return (word & kColourBits) == 0; }
constexpr bool IsPaperWhite(uint32_t word) { return (word & kColourBits) == kColourBits; }

struct Point {
  int x = 0, y = 0;
  friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool Empty() const { return width <= 0 || height <= 0; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// The smallest rectangle holding both (an empty one adds nothing).
constexpr Rect United(const Rect& a, const Rect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const int left = a.x < b.x ? a.x : b.x, top = a.y < b.y ? a.y : b.y;
  const int right = a.x + a.width > b.x + b.width ? a.x + a.width : b.x + b.width;
  const int bottom = a.y + a.height > b.y + b.height ? a.y + a.height : b.y + b.height;
  return {left, top, right - left, bottom - top};
}

// Pixels of width x height, rows stride bytes apart (at least width * 4, a multiple of 4).
template <typename Byte>
struct BasicPixelView {
  Byte* data = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;
  PixelFormat format = PixelFormat::Bgra;

  bool Empty() const { return data == nullptr || width <= 0 || height <= 0; }
  bool Contains(Point p) const { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }
  Byte* Row(int y) const { return data + std::ptrdiff_t(y) * stride; }
  auto Words(int y) const {
    if constexpr (std::is_const_v<Byte>)
      return reinterpret_cast<const uint32_t*>(Row(y));
    else
      return reinterpret_cast<uint32_t*>(Row(y));
  }
  uint32_t Word(Point p) const { return Words(p.y)[p.x]; }
};

using PixelView = BasicPixelView<uint8_t>;
using ConstPixelView = BasicPixelView<const uint8_t>;

inline ConstPixelView AsConst(const PixelView& view) {
  return {view.data, view.width, view.height, view.stride, view.format};
}

}  // namespace pinxel::core
