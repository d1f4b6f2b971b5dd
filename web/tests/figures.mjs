// The web build's figures (not a test: nothing here is asserted): the page's bytes raw and gzip-compressed,
// the time from navigation to the first interactive frame in headless chromium (median of 5 loads), and the
// frame time while the bot licks the first candy (median over 300 frames, by the game's own clock).
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

import {
  developmentPage, interactiveAt, launch, nextFrames, phone, recordInteractive, releasePage, serve, touchscreen,
} from "./browser.mjs";

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

function pageBytes() {
  const rows = [];
  for (const file of ["candy.wasm", "candy.js", "candy.data", "index.html"]) {
    const bytes = readFileSync(join(releasePage, file));
    rows.push({ file, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length });
  }
  rows.push({ file: "total", raw: rows.reduce((s, r) => s + r.raw, 0), gzip: rows.reduce((s, r) => s + r.gzip, 0) });
  return rows;
}

async function timeToInteractive(browser, url) {
  const context = await browser.newContext(phone);
  await recordInteractive(context);
  const page = await context.newPage();
  await page.goto(url);
  const milliseconds = await interactiveAt(page);
  await context.close();
  return milliseconds;
}

async function lickFrameTimes(browser, url, wanted) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.velmoraBotFinger && Module.velmoraFrameCount > 30, null, { timeout: 60000 });
  await page.evaluate(() => {
    window.lickFrames = [];
    window.lickWork = [];
    Module.onVelmoraFrame = (frames, seconds, work) => {
      if (velmoraCandyStage() !== "lick" || !window.fingerDown) return;
      window.lickFrames.push(seconds);
      window.lickWork.push(work);
    };
  });
  const touches = await touchscreen(page);
  for (let i = 0; i < 20000; ++i) {
    const finger = await page.evaluate(() => velmoraBotFinger());
    if (finger) await touches.place(finger);
    const count = await page.evaluate((down) => {
      window.fingerDown = down;
      return window.lickFrames.length;
    }, !!finger?.down);
    if (count >= wanted) break;
    await nextFrames(page, 1);
  }
  const measured = await page.evaluate((n) => ({ seconds: window.lickFrames.slice(0, n),
                                                 work: window.lickWork.slice(0, n) }), wanted);
  await context.close();
  return measured;
}

const browser = await launch();
try {
  console.log("Page bytes (release build):");
  for (const row of pageBytes())
    console.log(`  ${row.file.padEnd(11)} ${String(row.raw).padStart(9)} raw ${String(row.gzip).padStart(9)} gzip`);

  const release = await serve(releasePage);
  const loads = [];
  for (let i = 0; i < 5; ++i) loads.push(await timeToInteractive(browser, release.url));
  await release.close();
  console.log(`Navigation to first interactive frame: median ${median(loads).toFixed(0)} ms ` +
              `(loads: ${loads.map((t) => t.toFixed(0)).join(", ")} ms)`);

  const development = await serve(developmentPage);
  const { seconds, work } = await lickFrameTimes(browser, development.url, 300);
  await development.close();
  const ms = seconds.map((s) => s * 1000);
  console.log(`Frame time while licking (game clock): median ${median(ms).toFixed(2)} ms over ${ms.length} frames ` +
              `(min ${Math.min(...ms).toFixed(2)}, max ${Math.max(...ms).toFixed(2)})`);
  console.log(`Work per frame while licking: median ${median(work).toFixed(2)} ms ` +
              `(max ${Math.max(...work).toFixed(2)})`);
} finally {
  await browser.close();
}
