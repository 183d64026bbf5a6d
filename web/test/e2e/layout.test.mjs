// The window at the sizes families have (a 1280x1024 monitor, full HD, a tablet turned
// both ways): every control where the design table and the layout rule put it, the page
// neither scrolling nor zoomable, and a turn of the tablet laying it out again.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launch, openBook, waitReady } from "./browser.mjs";
import { canvasPixels, Design, desktopFill, differingPixels, Pictures, pngPixels, scaled, shot, startServer, touch } from "./site.mjs";

let browser, server, url;
before(async () => {
  ({ server, url } = await startServer());
  ({ browser } = await launch());
});
after(async () => {
  await browser?.close();
  server?.close();
});

async function checkLayout(page, width, height) {
  const placed = await page.evaluate(() =>
    Array.from(document.querySelectorAll("#book [data-name]"), (e) => {
      const r = e.getBoundingClientRect();
      return { name: e.dataset.name, rect: [r.left, r.top, r.width, r.height], hidden: e.hidden };
    }),
  );
  const shown = Design.controls.filter((c) => c.parent === "window" && c.kind !== "panel");
  assert.equal(placed.length, shown.length, "one element per control of the window");
  for (const control of shown) {
    const element = placed.find((p) => p.name === control.name);
    const expected = control.sizing === "fillsClient" ? [0, 0, width, height] : scaled(control.design, [width, height]);
    if (control.name === "Posuvka") {
      // the slider stands on the scale's top row after every layout
      const scale = scaled(Design.controls.find((c) => c.name === "SkalaGrad").design, [width, height]);
      expected[1] = scale[1] - Math.trunc(expected[3] / 2);
    }
    assert.deepEqual(element.rect, expected, `${control.name} at ${width}x${height}`);
  }
  const canvas = await page.$eval('canvas[data-name="PB1"]', (c) => [c.width, c.height]);
  const paint = scaled(Design.controls.find((c) => c.name === "PB1").design, [width, height]);
  assert.deepEqual(canvas, paint.slice(2), "the work bitmap has the paint area's size");
  const page_ = await page.evaluate(() => ({
    scrollWidth: document.scrollingElement.scrollWidth,
    scrollHeight: document.scrollingElement.scrollHeight,
    viewport: document.querySelector('meta[name="viewport"]').content,
    touchAction: getComputedStyle(document.querySelector('canvas[data-name="PB1"]')).touchAction,
    userSelect: getComputedStyle(document.body).userSelect,
  }));
  assert.ok(page_.scrollWidth <= width && page_.scrollHeight <= height, "nothing to scroll");
  assert.match(page_.viewport, /user-scalable=no/);
  assert.equal(page_.touchAction, "none");
  assert.equal(page_.userSelect, "none");
}

for (const [width, height, tablet] of [
  [1280, 1024, false],
  [1920, 1080, false],
  [1024, 768, true],
  [768, 1024, true],
]) {
  test(`the layout at ${width}x${height}`, async () => {
    const { page, errors } = await openBook(browser, url, { width, height, isMobile: tablet, hasTouch: tablet });
    await checkLayout(page, width, height);
    await shot(page, `layout-${width}x${height}`);
    assert.deepEqual(errors, []);
    await page.close();
  });
}

test("turning the tablet lays the book out again and keeps the colouring", async () => {
  const { page } = await openBook(browser, url, { width: 1024, height: 768, isMobile: true, hasTouch: true });
  const [x, y] = await page.$eval('canvas[data-name="PB1"]', (c) => {
    const r = c.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height * 0.3];
  });
  await page.mouse.click(x, y);
  const filled = await page.$eval("#book", (e) => Number(e.dataset.colour));
  await page.setViewport({ width: 768, height: 1024, isMobile: true, hasTouch: true });
  await page.waitForFunction(() => document.querySelector('canvas[data-name="PB1"]').width < 700);
  await waitReady(page);
  await checkLayout(page, 768, 1024);
  // The same place of the picture, now in the narrower canvas, is still coloured.
  const colour = await page.$eval('canvas[data-name="PB1"]', (c) => {
    const d = c.getContext("2d").getImageData(Math.floor(c.width / 2), Math.floor(c.height * 0.3), 1, 1).data;
    return d[0] | (d[1] << 8) | (d[2] << 16);
  });
  assert.equal(colour, filled);
  await shot(page, "layout-turned-768x1024");
  await page.close();
});

// A tablet's dense screen: the picture at the screen's own pixels, and a tap filling the
// point under the finger exactly as the desktop fills that picture at that size.
test("a dense screen gets the picture at its own pixels", async () => {
  // A context of its own: no colouring kept by the tests before.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.goto(url, { waitUntil: "load" });
  await waitReady(page);
  const [css, bitmap, origin] = await page.$eval('canvas[data-name="PB1"]', (c) => {
    const r = c.getBoundingClientRect();
    return [[r.width, r.height], [c.width, c.height], [r.left, r.top]];
  });
  assert.deepEqual(bitmap, [css[0] * 2, css[1] * 2]);
  const desktop = desktopFill(Pictures[0].name, bitmap[0], bitmap[1], 300, 300, "ff0000");
  await touch(page, "touchStart", [[origin[0] + 150.25, origin[1] + 150.25]]);
  await touch(page, "touchEnd", []);
  await page.waitForFunction(() => {
    const d = document.querySelector('canvas[data-name="PB1"]').getContext("2d").getImageData(300, 300, 1, 1).data;
    return d[0] === 255 && d[1] === 0 && d[2] === 0;
  });
  assert.equal(differingPixels(await canvasPixels(page), await pngPixels(page, desktop.filled)), 0);
  await shot(page, "layout-dense-1024x768");
  await context.close();
});
