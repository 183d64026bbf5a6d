import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { test } from "node:test";
import { controlByName, laidOutClientRect, scaleControl, WindowDesign } from "../../src/design";

const design: WindowDesign = JSON.parse(fs.readFileSync(process.env.PINXEL_DESIGN_JSON!, "utf8"));
const client = design.client;

test("at the design size every control keeps its design place", () => {
  for (const control of design.controls) {
    if (control.parent !== "window") continue;
    assert.deepEqual(laidOutClientRect(design, control, client), control.design, control.name);
  }
});

test("the layout rule's worked sizes", () => {
  const cases: [string, [number, number], [number, number, number, number]][] = [
    ["PB1", [1802, 1378], [152, 130, 1496, 1108]],
    ["PB1", [1280, 1024], [107, 96, 1064, 824]],
    ["lFile", [1280, 1024], [109, 32, 257, 37]],
    ["PB1", [800, 600], [67, 56, 665, 484]],
  ];
  for (const [name, size, expected] of cases)
    assert.deepEqual(scaleControl(controlByName(design, name).design, client, size), expected, `${name} at ${size}`);
});

// The desktop program prints its own layout; the page must place every control alike.
test("every control where the desktop program puts it", { skip: !process.env.PINXEL_PROGRAM }, () => {
  const sizes: [number, number][] = [
    [1280, 1024], [1920, 1080], [1024, 768], [768, 1024], [901, 689], [1366, 768], [333, 999], [3840, 2160],
  ];
  for (const [w, h] of sizes) {
    const printed = execFileSync(process.env.PINXEL_PROGRAM!, ["--print-layout", `${w}x${h}`], {
      encoding: "utf8",
      env: { ...process.env, QT_QPA_PLATFORM: "offscreen" },
    });
    const desktop: { name: string; rect: number[] }[] = JSON.parse(printed);
    assert.equal(desktop.length, design.controls.length);
    for (const row of desktop)
      assert.deepEqual(laidOutClientRect(design, controlByName(design, row.name), [w, h]), row.rect, `${row.name} at ${w}x${h}`);
  }
});
