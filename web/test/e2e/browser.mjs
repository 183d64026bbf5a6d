// Debian's chromium, headless, driven by puppeteer-core: a fresh profile for every launch,
// nothing fetched from the network by the browser itself.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const Chromium = process.env.PINXEL_CHROMIUM ?? "/usr/bin/chromium";

export async function launch({ width = 1280, height = 1024, profile } = {}) {
  const userDataDir = profile ?? fs.mkdtempSync(path.join(os.tmpdir(), "pinxel-chromium-"));
  const args = [
    "--headless=new",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--autoplay-policy=no-user-gesture-required",
    `--window-size=${width},${height}`,
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: Chromium,
    headless: true,
    userDataDir,
    args,
    defaultViewport: { width, height },
  });
  return { browser, userDataDir };
}

export async function openBook(browser, url, { width = 1280, height = 1024, isMobile = false, hasTouch = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, isMobile, hasTouch });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  await page.goto(url, { waitUntil: "load" });
  await waitReady(page);
  return { page, errors };
}

export async function waitReady(page) {
  await page.waitForFunction(() => document.getElementById("book")?.dataset.ready === "1" && !document.getElementById("book")?.dataset.busy, {
    timeout: 30000,
  });
}
