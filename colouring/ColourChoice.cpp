#include "colouring/ColourChoice.h"

namespace pinxel {

ColourRef RandomColour(std::mt19937& random) {
  std::uniform_int_distribution<int> channel(0, 254);
  // Separate statements: the order of the draws is blue, green, red.
  const int blue = channel(random);
  const int green = channel(random);
  const int red = channel(random);
  return MakeColourRef(red, green, blue);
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
  if (state.RandomColourMode) SetCurrentColour(state, RandomColour(random));
}

}  // namespace pinxel
