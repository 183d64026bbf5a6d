// The browser edition's figures (measured, never asserted): the first paint from a cold
// local load, a fill at 1920x1080 from the tap to the frame that shows it, and the site's
// size without and with its songs.
//   node --no-experimental-fetch web/bench/figures.mjs SITE_DIR [RUNS]
import fs from "node:fs";
import path from "node:path";
import { serve } from "../serve.mjs";
import { launch } from "../test/e2e/browser.mjs";

const site = process.argv[2];
const runs = Number(process.argv[3] ?? 5);
if (!site) {
  console.error("usage: figures.mjs SITE_DIR [RUNS]");
  process.exit(2);
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => x.toFixed(1);

function size(dir, skip = () => false) {
  let total = 0;
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (skip(full)) continue;
    total += entry.isDirectory() ? size(full, skip) : fs.statSync(full).size;
  }
  return total;
}

const server = await serve(site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;

// Cold: a fresh browser profile each time (no HTTP cache, no service worker).
const paints = [], readies = [], marks = {};
for (let i = 0; i < runs; ++i) {
  const { browser } = await launch({ width: 1280, height: 1024 });
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 1024 });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => document.getElementById("book")?.dataset.ready === "1");
  const t = await page.evaluate(
    () =>
      new Promise((resolve) =>
        requestAnimationFrame((frame) =>
          resolve({ fcp: performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? NaN, book: frame }),
        ),
      ),
  );
  for (const m of await page.evaluate(() => performance.getEntriesByType("mark").map((e) => [e.name, e.startTime])))
    (marks[m[0]] ??= []).push(m[1]);
  paints.push(t.fcp);
  readies.push(t.book);
  await browser.close();
}

// Taps at full HD: each tap into a white area of the picture, in turn with two crayons so
// every tap really fills.
const { browser } = await launch({ width: 1920, height: 1080 });
const page = await browser.newPage();
await page.setViewport({ width: 1920, height: 1080 });
await page.goto(url, { waitUntil: "load" });
await page.waitForFunction(() => document.getElementById("book")?.dataset.ready === "1");
await page.evaluate(() => {
  window.__taps = [];
  const canvas = document.querySelector('canvas[data-name="PB1"]');
  canvas.addEventListener("pointerdown", (e) => {
    const down = e.timeStamp;
    requestAnimationFrame((frame) => window.__taps.push({ down, frame, done: performance.now() }));
  });
});
const rect = await page.$eval('canvas[data-name="PB1"]', (c) => {
  const r = c.getBoundingClientRect();
  return [r.left, r.top, r.width, r.height];
});
const crayon = async (name) => {
  const r = await page.$eval(`[data-name="${name}"]`, (e) => {
    const b = e.getBoundingClientRect();
    return [b.left + b.width / 2, b.top + b.height / 2];
  });
  await page.mouse.click(...r);
};
const taps = 20;
for (let i = 0; i < taps; ++i) {
  await crayon(i % 2 ? "Image3" : "Image4");
  await page.mouse.click(rect[0] + rect[2] * 0.2, rect[1] + rect[3] * 0.95);
  await new Promise((r) => setTimeout(r, 50));
}
const measured = await page.evaluate(() => window.__taps);
await browser.close();
server.close();

const songs = path.join(site, "songs");
console.log(`first_contentful_paint_ms=${ms(median(paints))} (median of ${runs} cold loads at 1280x1024)`);
for (const [name, times] of Object.entries(marks)) console.log(`  ${name}_ms=${ms(median(times))}`);
console.log(`first_picture_shown_ms=${ms(median(readies))} (the first frame with the picture in it)`);
console.log(`tap_to_frame_ms=${ms(median(measured.map((t) => t.done - t.down)))} (median of ${measured.length} fills at 1920x1080; the largest ${ms(Math.max(...measured.map((t) => t.done - t.down)))})`);
console.log(`site_without_songs_bytes=${size(site, (f) => f === songs || f.endsWith(".map"))}`);
console.log(`site_with_songs_bytes=${size(site, (f) => f.endsWith(".map"))}`);
