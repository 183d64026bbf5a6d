// The book's other controls: sound starting at the first touch, the music buttons, the
// about window, the settings switch that hides print and save, and saving the picture.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { launch, openBook, waitReady } from "./browser.mjs";
import { controlRect, Pictures, shot, startServer } from "./site.mjs";

let browser, server, url, page, errors;
before(async () => {
  ({ server, url } = await startServer());
  ({ browser } = await launch());
  ({ page, errors } = await openBook(browser, url));
});
after(async () => {
  await browser?.close();
  server?.close();
});

async function click(name) {
  const [x, y, w, h] = await controlRect(page, name);
  await page.mouse.click(x + w / 2, y + h / 2);
}
const dataset = () => page.$eval("#book", (e) => ({ ...e.dataset }));

test("sound starts with the first click; the music buttons switch and skip songs", async () => {
  const media = JSON.parse(fs.readFileSync(path.join(process.env.PINXEL_SITE, "data/media.json"), "utf8"));
  assert.equal(media.names.length, 19);
  assert.equal((await dataset()).audio, undefined, "no audio before the child touches the page");
  await click("Image3");
  await page.waitForFunction(() => document.getElementById("book").dataset.audio === "running");
  if (!media.songs.length) return;
  await page.waitForFunction(() => !!document.getElementById("book").dataset.song);
  const first = (await dataset()).song;
  await click("IZvukNext");
  const next = media.songs[(media.songs.indexOf(first) + 1) % media.songs.length];
  assert.equal((await dataset()).song, next);
  const musicPicture = () => page.$eval('[data-name="IZvuk"] img[data-state="N"]', (i) => i.getAttribute("src"));
  assert.match(await musicPicture(), /lZvukYes_N/);
  await click("IZvuk");
  assert.match(await musicPicture(), /lZvukNo_N/);
  await click("IZvuk");
  assert.match(await musicPicture(), /lZvukYes_N/);
});

test("the about window says where own pictures are added, and closes on a click", async () => {
  await click("IInfo");
  const text = await page.$eval(".about", (e) => e.textContent);
  assert.match(text, /Vlastní obrázky zatím přidáte jen v programu Pinxel pro počítač/);
  await shot(page, "11-about");
  await page.mouse.click(640, 512);
  assert.equal(await page.$(".about"), null);
});

test("the settings switch hides print and save, also after a reload", async () => {
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyP");
  await page.keyboard.up("Control");
  await page.waitForSelector(".settings");
  await shot(page, "12-settings");
  await page.click(".settings-check");
  await page.click(".settings-ok");
  const hidden = () =>
    page.evaluate(() => ["RrnBtn", "ISave"].map((n) => document.querySelector(`[data-name="${n}"]`).hidden));
  assert.deepEqual(await hidden(), [true, true]);
  await page.reload({ waitUntil: "load" });
  await waitReady(page);
  assert.deepEqual(await hidden(), [true, true]);
  await shot(page, "13-no-print");
  await page.keyboard.down("Control");
  await page.keyboard.press("F1");
  await page.keyboard.up("Control");
  await page.click(".settings-check");
  await page.click(".settings-ok");
  assert.deepEqual(await hidden(), [false, false]);
});

test("saving downloads a JPEG named after the picture", async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "pinxel-download-"));
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
  const sharing = await page.evaluate(() => typeof navigator.share === "function" && !!navigator.canShare);
  await click("ISave");
  if (sharing) await page.click(".menu-item");
  const file = path.join(folder, `${Pictures[0].name}.jpg`);
  for (let i = 0; i < 100 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 100));
  const bytes = fs.readFileSync(file);
  assert.deepEqual([...bytes.subarray(0, 3)], [0xff, 0xd8, 0xff]);
  assert.deepEqual(errors, []);
});

test("a button shows its hot and pressed pictures; the slider picks shades and stays on the scale", async () => {
  const shown = (name) => page.$eval(`[data-name="${name}"] img:not([hidden])`, (i) => i.dataset.state);
  const [x, y, w, h] = await controlRect(page, "Image5");
  await page.mouse.move(x + w / 2, y + h / 2);
  assert.equal(await shown("Image5"), "H");
  await page.mouse.down();
  assert.equal(await shown("Image5"), "D");
  await shot(page, "14-crayon-pressed");
  await page.mouse.up();
  assert.equal(await shown("Image5"), "H");
  await page.mouse.move(640, 500);
  assert.equal(await shown("Image5"), "N");

  // purple: scale from (119, 35, 119) to white
  const [sx, sy, , sh] = await controlRect(page, "Posuvka");
  const [, scaleTop, , scaleHeight] = await controlRect(page, "SkalaGrad");
  await page.mouse.move(sx + 10, sy + sh / 2);
  await page.mouse.down();
  await page.mouse.move(sx + 10, sy + sh / 2 + 200, { steps: 4 });
  const row = 200;
  const band = Math.floor((row * 256) / scaleHeight);
  const c = (a) => a + Math.trunc((band * (255 - a)) / 255);
  assert.equal(Number((await dataset()).colour), c(119) | (c(35) << 8) | (c(119) << 16));
  await page.mouse.move(sx + 10, 5, { steps: 4 });
  assert.equal(Number((await dataset()).colour), 119 | (35 << 8) | (119 << 16), "above the scale: its top row");
  const [, top] = await controlRect(page, "Posuvka");
  assert.equal(top + Math.trunc(sh / 2), scaleTop);
  await page.mouse.up();
});
