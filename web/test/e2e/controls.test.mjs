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
