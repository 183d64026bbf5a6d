/*
 * Each function applies one user action to a ColourState. The two mode setters call each other to
 * keep KeyboardFillMode implying RandomColourMode: random colour off also turns keyboard fill off,
 * and keyboard fill on also turns random colour on. The chain stops after one call each way,
 * because keyboard off and random on never call back. Crayon and shade choices clear both modes
 * without drawing from the generator.
 */
#include "colouring/ColourChoice.h"

#include "core/RandomColour.h"

namespace pinxel {

// Channels are copied one by one, so the result has red in the low byte.
ColourRef RandomColour(std::mt19937& random) {
  const core::Rgb colour = core::RandomColour(random);
  return MakeColourRef(core::RedOf(colour), core::GreenOf(colour), core::BlueOf(colour));
}

void SetCurrentColour(ColourState& state, ColourRef colour) {
  state.CurrentColour = colour;
  state.SwatchHatched = false;
}

void SetRandomColourMode(ColourState& state, bool on, std::mt19937& random) {
  state.RandomColourMode = on;
  if (on)
    SetCurrentColour(state, RandomColour(random));
  else
    SetKeyboardFillMode(state, false, random);
}

void SetKeyboardFillMode(ColourState& state, bool on, std::mt19937& random) {
  state.KeyboardFillMode = on;
  if (on) SetRandomColourMode(state, true, random);
}

namespace {
// Turning the random modes off never draws, so callers without a generator can do it.
void RandomModesOff(ColourState& state) {
  state.RandomColourMode = false;
  state.KeyboardFillMode = false;
}
}  // namespace

void ChooseCrayon(ColourState& state, const Crayon& crayon) {
  state.PencilMode = false;
  RandomModesOff(state);
  SetCurrentColour(state, crayon.ColorTmp);
  state.ScaleTop = crayon.ColorTmpStart;
}

void ChooseShade(ColourState& state, QRgb shade) {
  RandomModesOff(state);
  SetCurrentColour(state, ToColourRef(shade));
}

void ChooseAllColours(ColourState& state, std::mt19937& random) {
  SetRandomColourMode(state, true, random);
  state.PencilMode = false;
}

void ChooseRandomWithKeys(ColourState& state, std::mt19937& random) {
  SetKeyboardFillMode(state, true, random);
  state.PencilMode = false;
}

void TogglePencil(ColourState& state) {
  state.PencilMode = !state.PencilMode;
  state.SwatchHatched = true;
}

void AfterFillClick(ColourState& state, std::mt19937& random) {
  // Only in random colour mode does each fill click get a freshly drawn colour.
  if (state.RandomColourMode) SetCurrentColour(state, RandomColour(random));
}

}  // namespace pinxel
