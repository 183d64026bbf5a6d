import assert from "node:assert/strict";
import { test } from "node:test";
import * as choice from "../../src/colourChoice";
import { clampSliderTop, makeColourRef, shadeAtRow, shadeBandAtRow, sliderRow } from "../../src/colours";

const RedScaleTop = makeColourRef(151, 3, 3);

test("the shade scale runs from the crayon's scale top to white", () => {
  assert.equal(shadeAtRow(RedScaleTop, 0, 555), RedScaleTop);
  assert.equal(shadeAtRow(RedScaleTop, 554, 555), makeColourRef(255, 255, 255));
  // band 128 of 256: 151 + 128 * 104 / 255 = 203 (truncated), 3 + 128 * 252 / 255 = 129
  assert.equal(shadeAtRow(RedScaleTop, 278, 555), makeColourRef(203, 129, 129));
  assert.equal(shadeBandAtRow(-5, 555), 0);
  assert.equal(shadeBandAtRow(10000, 555), 255);
});

test("the slider's centre stays on the scale while dragged", () => {
  // scale at top 65, 555 rows; slider 32 high
  assert.equal(sliderRow(clampSliderTop(-100, 65, 555, 32), 65, 32), 0);
  assert.equal(sliderRow(clampSliderTop(5000, 65, 555, 32), 65, 32), 554);
  assert.equal(clampSliderTop(200, 65, 555, 32), 200);
});

test("colour modes move as the desktop's", () => {
  let n = 0;
  const random = () => ++n;
  const s = choice.initialColourState();
  assert.equal(s.currentColour, 255);

  choice.chooseRandomWithKeys(s, random);
  assert.deepEqual([s.randomColourMode, s.keyboardFillMode, s.currentColour], [true, true, 1]);
  choice.chooseAllColours(s, random); // keeps the keys filling, a new colour at once
  assert.deepEqual([s.randomColourMode, s.keyboardFillMode, s.currentColour], [true, true, 2]);
  choice.afterFillClick(s, random);
  assert.equal(s.currentColour, 3);

  choice.togglePencil(s);
  assert.deepEqual([s.pencilMode, s.swatchHatched], [true, true]);
  choice.chooseShade(s, 77); // the pencil stays, the random modes end
  assert.deepEqual([s.pencilMode, s.randomColourMode, s.keyboardFillMode, s.swatchHatched], [true, false, false, false]);

  choice.chooseCrayon(s, makeColourRef(221, 4, 4), RedScaleTop);
  assert.deepEqual([s.pencilMode, s.currentColour, s.scaleTop], [false, makeColourRef(221, 4, 4), RedScaleTop]);
  choice.afterFillClick(s, random);
  assert.equal(s.currentColour, makeColourRef(221, 4, 4));
});
