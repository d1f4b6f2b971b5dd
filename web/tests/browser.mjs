// What the page tests share: the page server for one built page and Debian's chromium as a phone.
import { spawn } from "node:child_process";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

export const root = fileURLToPath(new URL("../..", import.meta.url));
export const releasePage = join(root, "build/web");
export const developmentPage = join(root, "build/web-dev");

// Serves `folder` with the project's own page server (compressed copies, MIME types, ETags) on a free
// loopback port, with `options` beyond those (e.g. ["--watch", folder]); resolves to { url, close }.
export async function serve(folder, options = []) {
  const server = spawn("/usr/bin/python3",
                       [join(root, "tools/pageserver/serve.py"), folder, "--port", "0", "--quiet", ...options],
                       { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const found = text.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (found) resolve(found[0]);
    });
    server.on("exit", (code) => reject(new Error(`the page server stopped (${code}) before serving ${folder}`)));
  });
  return {
    url,
    close: () => new Promise((resolve) => {
      if (server.exitCode !== null) return resolve();
      server.on("exit", () => resolve());
      server.kill();
    }),
  };
}

// Debian's chromium, headless, with WebGL 2 drawn in software (no GPU on test machines).
export async function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    // Sound waits for a gesture, as on a phone.
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--no-sandbox",
           "--autoplay-policy=user-gesture-required"],
  });
}

// A phone held upright: 390 x 844 CSS pixels at three device pixels each, with touch.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Collects the page's console errors and uncaught exceptions.
export function watchErrors(page) {
  const errors = [];
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  return errors;
}

// Resolves once the game has shown `frames` frames.
export async function waitForFrames(page, frames, timeout = 60000) {
  await page.waitForFunction((n) => window.Module && Module.velmoraFrameCount >= n, frames, { timeout });
}

// Resolves once the game has shown `count` more frames than now.
export async function nextFrames(page, count = 1) {
  const now = await page.evaluate(() => Module.velmoraFrameCount || 0);
  await page.waitForFunction((n) => Module.velmoraFrameCount >= n, now + count, { polling: "raf" });
}

// The game's analytics lines as they reach the console, parsed.
export function watchAnalytics(page) {
  const events = [];
  page.on("console", (message) => {
    const text = message.text();
    if (!text.startsWith("{\"event\"")) return;
    try {
      events.push(JSON.parse(text));
    } catch {}
  });
  return events;
}

// A finger of the page's touch screen, through the browser's own input pipeline.
export async function touchscreen(page) {
  const session = await page.context().newCDPSession(page);
  const send = (type, points) => session.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  let down = false;
  return {
    async place(finger) {
      const points = [{ x: finger.x, y: finger.y, id: 0, radiusX: 4, radiusY: 4, force: 1 }];
      if (finger.down) {
        await send(down ? "touchMove" : "touchStart", points);
        down = true;
      } else if (down) {
        await send("touchEnd", []);
        down = false;
      }
    },
    async tap(x, y) {
      await this.place({ down: true, x, y });
      await nextFrames(page, 2);
      await this.place({ down: false });
      await nextFrames(page, 2);
    },
    send,
  };
}

// Plays with the game's own bot through the browser's touches until `done()` holds or `frames` frames have
// passed; the finger is lifted at the end.
export async function botPlays(page, done, frames = 6000) {
  const touches = await touchscreen(page);
  for (let frame = 0; frame < frames && !(await done()); ++frame) {
    const finger = await page.evaluate(() => velmoraBotFinger());
    if (finger) await touches.place(finger);
    await nextFrames(page, 1);
  }
  await touches.place({ down: false });
}

// The colours of a PNG (a screenshot), decoded by a page of its own (no image library needed).
export async function pixels(browser, png) {
  const decoder = await browser.newPage();
  try {
    const decoded = await decoder.evaluate(async (base64) => {
      const image = new Image();
      image.src = "data:image/png;base64," + base64;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const data = context.getImageData(0, 0, image.width, image.height).data;
      let text = "";
      for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
      return { width: image.width, height: image.height, rgba: btoa(text) };
    }, png.toString("base64"));
    return { width: decoded.width, height: decoded.height, data: Buffer.from(decoded.rgba, "base64") };
  } finally {
    await decoder.close();
  }
}

// A screenshot of the page in CSS pixels, optionally of one rectangle only, decoded.
export async function screenshot(browser, page, clip) {
  return pixels(browser, await page.screenshot({ scale: "css", ...(clip ? { clip } : {}) }));
}

// The share of pixels in the two same-sized images that differ by more than `tolerance` in some channel.
export function differingShare(a, b, tolerance = 24) {
  let differing = 0;
  for (let i = 0; i < a.data.length; i += 4)
    if (colourDistance([a.data[i], a.data[i + 1], a.data[i + 2]], [b.data[i], b.data[i + 1], b.data[i + 2]]) > tolerance)
      ++differing;
  return differing / (a.data.length / 4);
}

// The RGB colour at (x, y) of decoded pixels.
export function colourAt(image, x, y) {
  const i = (Math.floor(y) * image.width + Math.floor(x)) * 4;
  return [image.data[i], image.data[i + 1], image.data[i + 2]];
}

export function colourDistance(a, b) {
  return Math.max(Math.abs(a[0] - b[0]), Math.abs(a[1] - b[1]), Math.abs(a[2] - b[2]));
}

// The files of the game's data folder as the browser keeps them (IndexedDB), by path.
export async function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("/velmora");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) return resolve({});
      const files = {};
      const cursor = db.transaction("FILE_DATA").objectStore("FILE_DATA").openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) return resolve(files);
        if (at.value.contents) files[at.key] = new TextDecoder().decode(at.value.contents);
        at.continue();
      };
    };
  }));
}

// Resolves once every write-back to browser storage that the game asked for has finished.
export async function storageSettled(page) {
  await page.waitForFunction(() => {
    const storage = Module.velmoraStorage;
    return storage && !storage.syncing && !storage.again;
  });
}

// Interactive: the level has started (its analytics line is out), so the next touch plays. Pages of `context`
// note the time from navigation to then as `window.interactiveAt`; resolves to it for `page`.
export async function recordInteractive(context) {
  await context.addInitScript(() => {
    const log = console.log;
    console.log = function (...args) {
      if (window.interactiveAt === undefined && String(args[0]).includes('"status":"Start"'))
        window.interactiveAt = performance.now();
      return log.apply(this, args);
    };
  });
}

export async function interactiveAt(page) {
  await page.waitForFunction(() => window.interactiveAt !== undefined, null, { timeout: 60000 });
  return page.evaluate(() => window.interactiveAt);
}
