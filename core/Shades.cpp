/*
 * Computes the shade scale's colours: a row is mapped to one of 256 bands by its share of the
 * height, and that band to a per-channel blend from the top colour toward white.
 */
#include "core/Shades.h"

#include <algorithm>
#include <cstdint>

namespace pinxel::core {

namespace {
int Channel(int begin, int end, int band) {
  // Integer division truncates toward zero, also for a falling channel.
  return begin + band * (end - begin) / 255;
}
}  // namespace

Rgb ShadeBandColour(Rgb begin, Rgb end, int band) {
  band = std::clamp(band, 0, ShadeBandCount - 1);
  return MakeRgb(Channel(RedOf(begin), RedOf(end), band), Channel(GreenOf(begin), GreenOf(end), band),
                 Channel(BlueOf(begin), BlueOf(end), band));
}

int ShadeBandAtRow(int row, int height) {
  if (height <= 0) return 0;
  row = std::clamp(row, 0, height - 1);
  // The 64-bit product cannot overflow; e.g. row 300 of 600 gives 300 * 256 / 600 = band 128.
  return int(int64_t(row) * ShadeBandCount / height);
}

Rgb ShadeAtRow(Rgb begin, int row, int height) {
  return ShadeBandColour(begin, MakeRgb(255, 255, 255), ShadeBandAtRow(row, height));
}

}  // namespace pinxel::core
