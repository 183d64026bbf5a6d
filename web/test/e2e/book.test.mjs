// The book in a real browser: it starts, fills exactly as the desktop, picks shades, draws
// with a finger, pages, keeps colourings over a reload, fills from the keyboard, clears and
// prints.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launch, openBook, waitReady } from "./browser.mjs";
import {
  canvasPixels, controlRect, desktopFill, differingPixels, paintOrigin, Pictures, pixelAt, pngPixels, shot, startServer, touch,
} from "./site.mjs";

let browser, server, url, page, errors;

before(async () => {
  ({ server, url } = await startServer());
  ({ browser } = await launch({ width: 1280, height: 1024 }));
  ({ page, errors } = await openBook(browser, url, { width: 1280, height: 1024, hasTouch: true }));
});
after(async () => {
  await browser?.close();
  server?.close();
});

const label = () => page.$eval('[data-name="lFile"]', (e) => e.textContent);
const swatch = () => page.$eval("#book", (e) => Number(e.dataset.colour));
async function tapControl(name) {
  const [x, y, w, h] = await controlRect(page, name);
  await page.mouse.click(x + w / 2, y + h / 2);
}

test("the page starts on the first picture with nothing reported", async () => {
  assert.equal(await label(), Pictures[0].label);
  const [, , w, h] = await controlRect(page, "PB1");
  assert.deepEqual([w, h], [1064, 824]);
  await shot(page, "01-start-1280x1024");
  assert.deepEqual(errors, []);
});

test("a tap fills the area with exactly the desktop's colour and pixels", async () => {
  const [ox, oy] = await paintOrigin(page);
  const [x, y] = [300, 300];
  const desktop = desktopFill(Pictures[0].name, 1064, 824, x, y, "ff0000");
  assert.equal(differingPixels(await canvasPixels(page), await pngPixels(page, desktop.scaled)), 0, "the picture as the desktop scales it");
  await touch(page, "touchStart", [[ox + x, oy + y]]);
  await touch(page, "touchEnd", []);
  await page.waitForFunction((x, y) => {
    const d = document.querySelector('canvas[data-name="PB1"]').getContext("2d").getImageData(x, y, 1, 1).data;
    return d[0] === 255 && d[1] === 0 && d[2] === 0;
  }, {}, x, y);
  assert.equal(differingPixels(await canvasPixels(page), await pngPixels(page, desktop.filled)), 0);
  await shot(page, "02-tap-fill");
});

test("two fingers never fill", async () => {
  const [ox, oy] = await paintOrigin(page);
  const before = await canvasPixels(page);
  await touch(page, "touchStart", [[ox + 700, oy + 200]]);
  await touch(page, "touchStart", [[ox + 700, oy + 200], [ox + 800, oy + 300]]);
  await touch(page, "touchEnd", []);
  await new Promise((r) => setTimeout(r, 400));
  assert.equal(differingPixels(await canvasPixels(page), before), 0);
});

test("a shade picked on the scale fills with that shade", async () => {
  await tapControl("Image4"); // blue crayon: (3, 72, 176), scale from (3, 53, 129)
  assert.equal(await swatch(), 3 | (72 << 8) | (176 << 16));
  const [sx, sy, sw, sh] = await controlRect(page, "SkalaGrad");
  const row = Math.floor(sh / 2);
  await page.mouse.click(sx + sw / 2, sy + row + 0.5);
  const band = Math.floor((row * 256) / sh);
  const channel = (a) => a + Math.trunc((band * (255 - a)) / 255);
  const shade = [channel(3), channel(53), channel(129)];
  assert.equal(await swatch(), shade[0] | (shade[1] << 8) | (shade[2] << 16));
  const [ox, oy] = await paintOrigin(page);
  await page.mouse.click(ox + 900, oy + 700);
  assert.deepEqual((await pixelAt(page, 900, 700)).slice(0, 3), shade);
  await shot(page, "03-shade-fill");
});

test("the pencil draws black with a finger", async () => {
  await tapControl("ITuzka");
  assert.equal(await page.$eval("#book", (e) => e.dataset.pencil), "true");
  const [ox, oy] = await paintOrigin(page);
  await touch(page, "touchStart", [[ox + 120, oy + 760]]);
  for (let x = 120; x <= 420; x += 20) await touch(page, "touchMove", [[ox + x, oy + 760 + (x - 120) / 10]]);
  await touch(page, "touchEnd", []);
  for (const x of [150, 250, 350]) assert.deepEqual((await pixelAt(page, x, Math.round(760 + (x - 120) / 10))).slice(0, 3), [0, 0, 0], `x ${x}`);
  await shot(page, "04-pencil");
  await tapControl("Image2"); // a crayon ends the pencil
  assert.equal(await page.$eval("#book", (e) => e.dataset.pencil), "false");
});

test("paging with the arrows and the keys", async () => {
  await tapControl("IRight");
  await page.waitForFunction((name) => document.getElementById("book").dataset.picture === name, {}, Pictures[1].name);
  assert.equal(await label(), Pictures[1].label);
  await shot(page, "05-next-picture");
  await page.keyboard.press("ArrowLeft");
  await page.waitForFunction((name) => document.getElementById("book").dataset.picture === name, {}, Pictures[0].name);
  await page.keyboard.press("ArrowLeft");
  await page.waitForFunction((name) => document.getElementById("book").dataset.picture === name, {}, Pictures.at(-1).name);
  assert.equal(await label(), Pictures.at(-1).label);
  await page.keyboard.press("ArrowRight");
  await page.waitForFunction((name) => document.getElementById("book").dataset.picture === name, {}, Pictures[0].name);
  await waitReady(page);
  // The colouring of the first picture came back with it.
  assert.deepEqual((await pixelAt(page, 300, 300)).slice(0, 3), [255, 0, 0]);
});

test("a reload keeps the colouring, every pixel of it", async () => {
  const before = await canvasPixels(page);
  // Left and come back to, the colouring was packed as PNG.
  const kept = await page.evaluate(async (name) => {
    const db = await new Promise((r) => { const q = indexedDB.open("pinxel", 1); q.onsuccess = () => r(q.result); });
    return new Promise((r) => { const q = db.transaction("colourings").objectStore("colourings").get(name); q.onsuccess = () => r(Object.keys(q.result ?? {}).sort()); });
  }, Pictures[0].name);
  assert.deepEqual(kept, ["height", "png", "width"]);
  await page.reload({ waitUntil: "load" });
  await waitReady(page);
  assert.equal(differingPixels(await canvasPixels(page), before), 0);
  assert.deepEqual((await pixelAt(page, 300, 300)).slice(0, 3), [255, 0, 0]);
  assert.deepEqual((await pixelAt(page, 250, 773)).slice(0, 3), [0, 0, 0], "the pencil line");
  await shot(page, "06-after-reload");
});

test("the keyboard fill colours the lowest white area", async () => {
  await tapControl("RandomBtn");
  assert.equal(await page.$eval("#book", (e) => e.dataset.keys), "true");
  const target = await page.evaluate(() => {
    const c = document.querySelector('canvas[data-name="PB1"]');
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    for (let y = c.height - 1; y >= 0; --y)
      for (let x = 0; x < c.width; ++x) {
        const i = (y * c.width + x) * 4;
        if (d[i] === 255 && d[i + 1] === 255 && d[i + 2] === 255) return [x, y];
      }
    return null;
  });
  assert.ok(target);
  const colour = await swatch();
  await page.keyboard.press("KeyA");
  const px = await pixelAt(page, ...target);
  assert.deepEqual(px.slice(0, 3), [colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff]);
  assert.notEqual(await swatch(), colour, "a new random colour for the next key");
  await shot(page, "07-keyboard-fill");
});

test("clearing brings the plain picture back", async () => {
  await tapControl("IClear");
  await page.waitForFunction(() => {
    const d = document.querySelector('canvas[data-name="PB1"]').getContext("2d").getImageData(300, 300, 1, 1).data;
    return d[0] === 255 && d[1] === 255 && d[2] === 255;
  });
  await shot(page, "08-cleared");
});

test("Tisk prints the coloured picture alone on a landscape page", async () => {
  const [ox, oy] = await paintOrigin(page);
  await tapControl("Image3");
  await page.mouse.click(ox + 300, oy + 300);
  await page.evaluate(() => {
    window.__printed = 0;
    window.print = () => ++window.__printed;
  });
  await tapControl("RrnBtn");
  await page.waitForFunction(() => window.__printed === 1);
  await page.emulateMediaType("print");
  const visible = await page.evaluate(() => ({
    book: getComputedStyle(document.getElementById("book")).display,
    picture: getComputedStyle(document.getElementById("print-page")).display,
    width: document.getElementById("print-page").naturalWidth,
  }));
  assert.deepEqual(visible, { book: "none", picture: "block", width: 1064 });
  await shot(page, "09-print-page");
  const pdf = await page.pdf({ format: "A4", landscape: true, preferCSSPageSize: true });
  assert.ok(pdf.length > 1000);
  await page.emulateMediaType(null);
  assert.deepEqual(errors, []);
});
