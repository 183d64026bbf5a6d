// What the end-to-end tests share: the built site served on a free port, screenshots
// under the build folder, the page's pixels read back, the desktop's tools to compare with.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { serve } from "../../serve.mjs";

export const Site = process.env.PINXEL_SITE;
export const Screenshots = process.env.PINXEL_SCREENSHOTS;
export const Pinx = process.env.PINXEL_PINX;
export const Design = JSON.parse(fs.readFileSync(path.join(Site, "data/design.json"), "utf8"));
export const Pictures = JSON.parse(fs.readFileSync(path.join(Site, "data/pictures.json"), "utf8"));

export async function startServer(port = 0) {
  const server = await serve(Site, port);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export async function shot(page, name) {
  fs.mkdirSync(Screenshots, { recursive: true });
  await page.screenshot({ path: path.join(Screenshots, `${name}.png`) });
}

// The desktop's layout rule, written out again here so the page is checked against an
// independent copy (and against the desktop program itself where it is built).
export function scaled([x, y, w, h], [cw, ch]) {
  const [dw, dh] = Design.client;
  const sx = cw / dw, sy = ch / dh;
  const left = Math.floor(x * sx), top = Math.floor(y * sy);
  return [left, top, cw - left - Math.floor((dw - x - w) * sx), ch - top - Math.floor((dh - y - h) * sy)];
}

export async function controlRect(page, name) {
  return page.$eval(`[data-name="${name}"]`, (e) => {
    const r = e.getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
}

export async function paintOrigin(page) {
  const [x, y] = await controlRect(page, "PB1");
  return [x, y];
}

// The paint area's pixels, RGBA, read straight from its canvas.
export async function canvasPixels(page) {
  const base64 = await page.$eval('canvas[data-name="PB1"]', (canvas) => {
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let s = "";
    for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(s);
  });
  return new Uint8Array(Buffer.from(base64, "base64"));
}

export async function pixelAt(page, x, y) {
  return page.$eval('canvas[data-name="PB1"]', (canvas, x, y) => Array.from(canvas.getContext("2d").getImageData(x, y, 1, 1).data), x, y);
}

// A PNG file's pixels, RGBA, decoded by the browser.
export async function pngPixels(page, file) {
  const dataUrl = `data:image/png;base64,${fs.readFileSync(file).toString("base64")}`;
  const base64 = await page.evaluate(async (url) => {
    const image = await createImageBitmap(await (await fetch(url)).blob(), { premultiplyAlpha: "none", colorSpaceConversion: "none" });
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    let s = "";
    for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(s);
  }, dataUrl);
  return new Uint8Array(Buffer.from(base64, "base64"));
}

// The desktop's own result of a fill on the bundled picture at the paint area's size.
export function desktopFill(pictureName, width, height, x, y, rgbHex) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pinxel-web-fill-"));
  const pinxFile = path.join(path.dirname(path.dirname(Site)), "art", "pictures", `${pictureName}.pinx`);
  const run = (...args) => execFileSync(Pinx, args, { stdio: ["ignore", "ignore", "inherit"] });
  run("unpack", pinxFile, path.join(dir, "picture.png"));
  run("scale", path.join(dir, "picture.png"), path.join(dir, "scaled.png"), String(width), String(height), "--keep-lines");
  run("fill", path.join(dir, "scaled.png"), path.join(dir, "filled.png"), String(x), String(y), rgbHex);
  return { scaled: path.join(dir, "scaled.png"), filled: path.join(dir, "filled.png") };
}

export function differingPixels(a, b) {
  if (a.length !== b.length) return -1;
  let n = 0;
  for (let i = 0; i < a.length; i += 4) if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++n;
  return n;
}

// A touch of one or more fingers through the browser's own input (two fingers at once are
// beyond puppeteer's touchscreen helper).
const sessions = new WeakMap();
export async function touch(page, type, points) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  await sessions.get(page).send("Input.dispatchTouchEvent", {
    type,
    touchPoints: points.map(([x, y], id) => ({ x, y, id })),
  });
}
