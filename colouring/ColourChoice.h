#pragma once
#include "colouring/Colour.h"
#include "colouring/Crayons.h"

#include <QRgb>
#include <random>

namespace pinxel {

// A random fill colour: blue, green, red drawn in that order, each 0..254 (never 255,
// so a random colour is never taken for white paper).
ColourRef RandomColour(std::mt19937& random);

// The colour choice of the main window, without widgets. The window shows CurrentColour
// (or the pencil cross-hatch while SwatchHatched) in the swatch and ScaleTop at the top of
// the shade scale. Invariant: KeyboardFillMode implies RandomColourMode.
struct ColourState {
  ColourRef CurrentColour = 255;  // red
  bool RandomColourMode = false;
  bool KeyboardFillMode = false;
  bool PencilMode = false;
  ColourRef ScaleTop = 255;  // red
  bool SwatchHatched = false;
};

// Sets the colour and makes the swatch solid again.
void SetCurrentColour(ColourState& state, ColourRef colour);
// On picks a random colour at once; off also ends the keyboard fill.
void SetRandomColourMode(ColourState& state, bool on, std::mt19937& random);
// On also turns the random colour mode on (and so picks a random colour).
void SetKeyboardFillMode(ColourState& state, bool on, std::mt19937& random);
// A crayon click: pencil off, both random modes off, its colour, its scale top.
// (Moving the slider to the scale's top row is the window's.)
void ChooseCrayon(ColourState& state, const Crayon& crayon);
// A click on the shade scale or a slider move: random modes off, the shade as colour.
// The pencil stays as it is.
void ChooseShade(ColourState& state, QRgb shade);
// The all-colours button: random colour mode on (a new colour at once), pencil off.
void ChooseAllColours(ColourState& state, std::mt19937& random);
// The random button: keyboard fill on (a new colour at once), pencil off.
void ChooseRandomWithKeys(ColourState& state, std::mt19937& random);
// The pencil button: pencil on/off; the swatch shows the cross-hatch either way.
void TogglePencil(ColourState& state);
// After every left click handled as a fill (also one that filled nothing).
void AfterFillClick(ColourState& state, std::mt19937& random);

}  // namespace pinxel
