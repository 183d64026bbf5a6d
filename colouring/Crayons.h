#pragma once
#include "colouring/Colour.h"

#include <QRect>
#include <array>

// A crayon button: the colour it selects and the colour it puts at the top of the shade
// scale, with its place in the 901 x 689 design client area.
struct Crayon {
  const char* controlName;
  QRect design;
  ColourRef ColorTmp;
  ColourRef ColorTmpStart;
};

// Image2 .. Image17, in that order.
extern const std::array<Crayon, 16> Crayons;
