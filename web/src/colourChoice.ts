// The colour choice of the window, as the desktop makes it: the current colour, the two
// random modes, the pencil mode and the top of the shade scale. Invariant: the keyboard fill
// implies the random colour mode.
import { ColourRef } from "./colours";

export interface ColourState {
  currentColour: ColourRef;
  randomColourMode: boolean;
  keyboardFillMode: boolean;
  pencilMode: boolean;
  scaleTop: ColourRef;
  swatchHatched: boolean;
}

export type RandomColour = () => ColourRef;

export function initialColourState(): ColourState {
  return {
    currentColour: 255,
    randomColourMode: false,
    keyboardFillMode: false,
    pencilMode: false,
    scaleTop: 255,
    swatchHatched: false,
  };
}

export function setCurrentColour(s: ColourState, colour: ColourRef): void {
  s.currentColour = colour;
  s.swatchHatched = false;
}

export function setRandomColourMode(s: ColourState, on: boolean, random: RandomColour): void {
  s.randomColourMode = on;
  if (on) setCurrentColour(s, random());
  else setKeyboardFillMode(s, false, random);
}

export function setKeyboardFillMode(s: ColourState, on: boolean, random: RandomColour): void {
  s.keyboardFillMode = on;
  if (on) setRandomColourMode(s, true, random);
}

function randomModesOff(s: ColourState): void {
  s.randomColourMode = false;
  s.keyboardFillMode = false;
}

export function chooseCrayon(s: ColourState, colour: ColourRef, scaleTop: ColourRef): void {
  s.pencilMode = false;
  randomModesOff(s);
  setCurrentColour(s, colour);
  s.scaleTop = scaleTop;
}

export function chooseShade(s: ColourState, shade: ColourRef): void {
  randomModesOff(s);
  setCurrentColour(s, shade);
}

export function chooseAllColours(s: ColourState, random: RandomColour): void {
  setRandomColourMode(s, true, random);
  s.pencilMode = false;
}

export function chooseRandomWithKeys(s: ColourState, random: RandomColour): void {
  setKeyboardFillMode(s, true, random);
  s.pencilMode = false;
}

export function togglePencil(s: ColourState): void {
  s.pencilMode = !s.pencilMode;
  s.swatchHatched = true;
}

export function afterFillClick(s: ColourState, random: RandomColour): void {
  if (s.randomColourMode) setCurrentColour(s, random());
}
