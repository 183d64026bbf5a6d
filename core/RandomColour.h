#pragma once
#include "core/Pixels.h"

#include <random>

namespace pinxel::core {

// The generator of the random colours. std::mt19937's sequence is fixed by the standard;
// the way a distribution maps it to a range is not (each standard library has its own), so
// the core maps it itself, the same on every platform.
using ColourRandom = std::mt19937;

// A number 0..count-1 from the generator: the high word of a 32 x 32-bit product, redrawn
// on the rare low words that would favour some numbers (Lemire's method). libstdc++'s
// uniform_int_distribution does the same for a 32-bit generator, so the desktop's sequence
// of colours stayed what it was.
inline uint32_t RandomBelow(ColourRandom& random, uint32_t count) {
  uint64_t product = uint64_t(uint32_t(random())) * count;
  uint32_t low = uint32_t(product);
  if (low < count) {
    const uint32_t threshold = (0u - count) % count;
    while (low < threshold) {
      product = uint64_t(uint32_t(random())) * count;
      low = uint32_t(product);
    }
  }
  return uint32_t(product >> 32);
}

// A random fill colour: blue, green, red drawn in that order, each 0..254 (never 255, so a
// random colour is never taken for white paper).
inline Rgb RandomColour(ColourRandom& random) {
  const int blue = int(RandomBelow(random, 255));
  const int green = int(RandomBelow(random, 255));
  const int red = int(RandomBelow(random, 255));
  return MakeRgb(red, green, blue);
}

}  // namespace pinxel::core
