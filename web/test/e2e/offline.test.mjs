// After one visit the book starts with no network, from the service worker's cache; a new
// version of the site replaces every cached file and keeps the child's colouring.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, test } from "node:test";
import { serve } from "../../serve.mjs";
import { launch, openBook, waitReady } from "./browser.mjs";
import { Pictures, pixelAt, shot, Site } from "./site.mjs";

let browser, server;
after(async () => {
  await browser?.close();
  server?.close();
});

const closeServer = (s) => new Promise((resolve) => s.close(resolve));

async function untilControlled(page) {
  await page.waitForFunction(async () => {
    await navigator.serviceWorker.ready;
    return !!navigator.serviceWorker.controller;
  }, { timeout: 30000 });
}

test("the book starts with the server stopped, and a new version keeps the colouring", async () => {
  server = await serve(Site, 0);
  const port = server.address().port;
  const url = `http://127.0.0.1:${port}/`;
  ({ browser } = await launch());
  const { page } = await openBook(browser, url);
  await untilControlled(page);
  const [ox, oy] = await page.$eval('canvas[data-name="PB1"]', (c) => [c.getBoundingClientRect().left, c.getBoundingClientRect().top]);
  await page.mouse.click(ox + 300, oy + 300);

  // No server: a reload and a fresh visit both come from the cache.
  server.closeAllConnections?.();
  await closeServer(server);
  server = null;
  await page.reload({ waitUntil: "load" });
  await waitReady(page);
  assert.equal(await page.$eval('[data-name="lFile"]', (e) => e.textContent), Pictures[0].label);
  assert.deepEqual((await pixelAt(page, 300, 300)).slice(0, 3), [255, 0, 0]);
  await page.keyboard.press("ArrowRight");
  await page.waitForFunction((name) => document.getElementById("book").dataset.picture === name, {}, Pictures[1].name);
  await waitReady(page);
  await shot(page, "10-offline");

  // A new version: another service worker (its version changed) on the same address.
  const next = fs.mkdtempSync(path.join(os.tmpdir(), "pinxel-site-next-"));
  fs.cpSync(Site, next, { recursive: true });
  const version = fs.readFileSync(path.join(Site, "data/version.txt"), "utf8").trim();
  const sw = path.join(next, "sw.js");
  fs.writeFileSync(sw, fs.readFileSync(sw, "utf8").split(version).join("0123456789abcdef"));
  server = await serve(next, port);
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration())?.update());
  await page.waitForFunction(async () => {
    const keys = await caches.keys();
    return keys.length === 1 && keys[0] === "pinxel-0123456789abcdef";
  }, { timeout: 30000 });
  await page.keyboard.press("ArrowLeft");
  await page.waitForFunction((name) => document.getElementById("book").dataset.picture === name, {}, Pictures[0].name);
  await page.reload({ waitUntil: "load" });
  await waitReady(page);
  assert.deepEqual((await pixelAt(page, 300, 300)).slice(0, 3), [255, 0, 0], "the colouring outlives the new version");
  fs.rmSync(next, { recursive: true, force: true });
});
