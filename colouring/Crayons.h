#pragma once
#include "colouring/Colour.h"

namespace pinxel {

// What a crayon does to the colour choice: the colour it selects and the colour it puts at
// the top of the shade scale.
struct Crayon {
  ColourRef ColorTmp = 0;
  ColourRef ColorTmpStart = 0;
};

}  // namespace pinxel
