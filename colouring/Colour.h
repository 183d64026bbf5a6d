#pragma once
#include <QRgb>
#include <cstdint>

namespace pinxel {

// A colour as the program keeps it: 0x00BBGGRR, red in the low byte.
using ColourRef = uint32_t;

constexpr ColourRef MakeColourRef(int red, int green, int blue) {
  return ColourRef(red & 0xff) | ColourRef(green & 0xff) << 8 | ColourRef(blue & 0xff) << 16;
}
constexpr int RedOf(ColourRef c) { return int(c & 0xff); }
constexpr int GreenOf(ColourRef c) { return int(c >> 8 & 0xff); }
constexpr int BlueOf(ColourRef c) { return int(c >> 16 & 0xff); }

// Opaque Qt colour (0xffRRGGBB).
constexpr QRgb ToQRgb(ColourRef c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }
// Alpha is dropped.
constexpr ColourRef ToColourRef(QRgb c) { return MakeColourRef(qRed(c), qGreen(c), qBlue(c)); }

// The only colour that bounds a fill: picture lines and pencil strokes.
constexpr ColourRef BorderBlack = 0;
constexpr QRgb BorderBlackRgb = 0xff000000u;
// Pure white paper, what the keyboard fill looks for.
constexpr QRgb PaperWhiteRgb = 0xffffffffu;

}  // namespace pinxel
