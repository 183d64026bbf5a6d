import assert from "node:assert/strict";
import fs from "node:fs";
import { test } from "node:test";
import { Core, FillStart, refToRgb, rgbToRef } from "../../src/core";

test("colours cross between the window's 0x00BBGGRR and the core's 0xRRGGBB", () => {
  assert.equal(refToRgb(0x0000ff), 0xff0000);
  assert.equal(refToRgb(0x030385), 0x850303);
  for (const c of [0, 0xffffff, 0x123456, 0x0c0c0c]) assert.equal(rgbToRef(refToRgb(c)), c);
});

// The module itself, on a picture small enough to check by hand: a black line splits a
// white strip; a fill stays on its side and reports its rectangle.
test("the WebAssembly core fills and draws on pixels given by the page", { skip: !process.env.PINXEL_CORE_MODULE }, async () => {
  const modulePath = process.env.PINXEL_CORE_MODULE!;
  const { default: create } = await import(modulePath);
  // The compiled module given to it directly: no fetch, no file URL to resolve.
  const core = new Core(await create({ wasmBinary: fs.readFileSync(modulePath.replace(/\.mjs$/, ".wasm")) }), 1);
  const w = 5, h = 2;
  const data = new Uint8ClampedArray(w * h * 4).fill(255);
  for (const y of [0, 1]) data.fill(0, (y * w + 2) * 4, (y * w + 2) * 4 + 3); // column 2 black
  const bitmap = core.fromImageData({ data, width: w, height: h });
  const red = 0x0000ff; // 0x00BBGGRR
  assert.equal(core.fillStart(bitmap, 2, 0, red), FillStart.Border);
  assert.equal(core.fillStart(bitmap, 9, 0, red), FillStart.Outside);
  assert.equal(core.fillStart(bitmap, 0, 0, red), FillStart.Fillable);
  assert.deepEqual(core.fill(bitmap, 0, 0, red), [0, 0, 2, 2]);
  assert.equal(core.fillStart(bitmap, 1, 1, red), FillStart.SameColour);
  const px = (x: number, y: number) => Array.from(bitmap.bytes.slice((y * w + x) * 4, (y * w + x) * 4 + 4));
  assert.deepEqual(px(1, 1), [255, 0, 0, 255]);
  assert.deepEqual(px(3, 0), [255, 255, 255, 255]);
  assert.deepEqual(core.lowestWhite(bitmap), [3, 1]);
  for (let i = 0; i < 50; ++i) {
    const c = core.randomColour();
    assert.ok((c & 0xff) < 255 && ((c >> 8) & 0xff) < 255 && ((c >> 16) & 0xff) < 255);
  }
  bitmap.free();
});
