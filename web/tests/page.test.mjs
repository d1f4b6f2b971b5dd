// The web page in a real browser held like a phone: it loads cleanly and shows the candy, a level is won with
// real touches, progress and settings survive a reload, and a browser without WebGL 2 or without storage is
// handled. The page's files stay within their byte budget, its server sends them compressed, it is
// interactive soon on a slow phone link, plays offline, and a new build replaces the kept one whole.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join, relative } from "node:path";
import { brotliDecompressSync, gunzipSync } from "node:zlib";

import {
  colourAt, colourDistance, developmentPage, differingShare, interactiveAt, launch, nextFrames, phone,
  recordInteractive, releasePage, root, screenshot, serve, storageSettled, storedFiles, touchscreen, waitForFrames, watchAnalytics, watchErrors,
} from "./browser.mjs";

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// Opens `url` in a fresh phone context (its own storage) and waits until the level has started.
async function openGame(url, { context } = {}) {
  context ??= await browser.newContext(phone);
  const page = await context.newPage();
  const errors = watchErrors(page);
  const analytics = watchAnalytics(page);
  await page.goto(url);
  await waitForLevelStart(page, analytics);
  return { context, page, errors, analytics };
}

async function waitForLevelStart(page, analytics, level = null) {
  const started = () =>
    analytics.some((e) => e.event === "progression" && e.status === "Start" &&
                          (level === null || e.progression02 === String(level)));
  for (let i = 0; i < 600 && !started(); ++i) await nextFrames(page, 1);
  assert.ok(started(), `level ${level ?? "any"} started`);
  await nextFrames(page, 10);
}

// Serves `folder` while the enclosing suite runs.
function servePage(folder) {
  const served = {};
  before(async () => {
    Object.assign(served, await serve(folder));
  });
  after(async () => {
    await served.close();
  });
  return served;
}

// Every file a first visit downloads, and its compressed copies as the server sends them.
function pageFiles(folder) {
  const files = [];
  const walk = (at) => {
    for (const name of readdirSync(at)) {
      const path = join(at, name);
      if (statSync(path).isDirectory()) walk(path);
      else if (!name.endsWith(".gz") && !name.endsWith(".br")) files.push(relative(folder, path));
    }
  };
  walk(folder);
  return files.sort();
}

// The page's budget as a phone downloads it: bytes over the wire with each encoding.
const Budget = { gzip: 1_000_000, brotli: 800_000 };

describe("the release page's files", () => {
  test("every file has gzip and brotli copies of its own bytes, and the page stays within its budget", (t) => {
    const rows = pageFiles(releasePage).map((file) => {
      const raw = readFileSync(join(releasePage, file));
      const gzip = readFileSync(join(releasePage, file + ".gz"));
      const brotli = readFileSync(join(releasePage, file + ".br"));
      assert.ok(gunzipSync(gzip).equals(raw), `${file}.gz holds ${file}`);
      assert.ok(brotliDecompressSync(brotli).equals(raw), `${file}.br holds ${file}`);
      return { file, raw: raw.length, gzip: gzip.length, brotli: brotli.length };
    });
    for (const needed of ["index.html", "candy.js", "candy.wasm", "candy.data", "sw.js", "manifest.webmanifest"])
      assert.ok(rows.some((r) => r.file === needed), `the page has ${needed}`);
    const total = { file: "total", raw: 0, gzip: 0, brotli: 0 };
    for (const row of rows) for (const key of ["raw", "gzip", "brotli"]) total[key] += row[key];
    for (const row of [...rows, total])
      t.diagnostic(`${row.file.padEnd(22)} ${String(row.raw).padStart(9)} raw ${String(row.gzip).padStart(9)} gzip ` +
                   `${String(row.brotli).padStart(9)} brotli`);
    assert.ok(total.gzip <= Budget.gzip, `${total.gzip} bytes with gzip, over the budget of ${Budget.gzip}`);
    assert.ok(total.brotli <= Budget.brotli, `${total.brotli} bytes with brotli, over the budget of ${Budget.brotli}`);
  });

  test("the manifest makes the page installable: name, portrait, standalone, theme colour, icons", async () => {
    const manifest = JSON.parse(readFileSync(join(releasePage, "manifest.webmanifest"), "utf8"));
    assert.equal(manifest.display, "standalone");
    assert.equal(manifest.orientation, "portrait");
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.ok(manifest.name && manifest.short_name);
    const sizes = [];
    for (const icon of manifest.icons) {
      const png = readFileSync(join(releasePage, icon.src));
      // A PNG's width and height are the first two fields of its header chunk.
      const [width, height] = [png.readUInt32BE(16), png.readUInt32BE(20)];
      assert.equal(icon.sizes, `${width}x${height}`, icon.src);
      sizes.push(width);
    }
    assert.ok(sizes.includes(192) && sizes.includes(512), `icon sizes ${sizes}`);
  });
});

// One GET of `path` with raw headers (no decoding), as a browser sends it.
function get(url, path, headers = {}) {
  return new Promise((resolve, reject) => {
    const target = new URL(url);
    const req = request({ host: target.hostname, port: target.port, path, headers }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers,
                                         body: Buffer.concat(chunks) }));
    });
    req.on("error", reject);
    req.end();
  });
}

describe("the page server", () => {
  const server = servePage(releasePage);

  test("sends the encoding a browser accepts, with the file's MIME type, and 304 while the file is unchanged",
       async () => {
    const wasm = readFileSync(join(releasePage, "candy.wasm"));
    const cases = [
      { accept: "gzip, deflate, br", encoding: "br", decode: brotliDecompressSync },
      { accept: "gzip;q=1, br;q=0", encoding: "gzip", decode: gunzipSync },
      { accept: "", encoding: undefined, decode: (b) => b },
    ];
    for (const { accept, encoding, decode } of cases) {
      const response = await get(server.url, "/candy.wasm?build=x", { "accept-encoding": accept });
      assert.equal(response.status, 200, accept);
      assert.equal(response.headers["content-type"], "application/wasm");
      assert.equal(response.headers["content-encoding"], encoding, accept);
      assert.equal(response.headers.vary, "Accept-Encoding");
      assert.ok(decode(response.body).equals(wasm), `the body with "${accept}" is the wasm`);
      const again = await get(server.url, "/candy.wasm", { "accept-encoding": accept,
                                                           "if-none-match": response.headers.etag });
      assert.equal(again.status, 304, `revalidation with "${accept}"`);
      assert.equal(again.body.length, 0);
    }
    const index = await get(server.url, "/");
    assert.equal(index.headers["content-type"], "text/html; charset=utf-8");
    assert.equal(index.headers["cache-control"], "no-cache");
    assert.equal((await get(server.url, "/manifest.webmanifest")).headers["content-type"],
                 "application/manifest+json");
  });

  test("serves nothing outside the page folder and no compressed copy by its own name", async () => {
    for (const path of ["/../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/icons/../../Makefile", "/candy.js.gz",
                        "/missing.js"])
      assert.equal((await get(server.url, path)).status, 404, path);
  });
});

describe("the release page", () => {
  const server = servePage(releasePage);

  test("loads with no console errors and shows the candy on the table", async () => {
    const { context, page, errors } = await openGame(server.url);
    await nextFrames(page, 30);
    const image = await screenshot(browser, page);
    assert.equal(image.width, 390);
    // The table's warm boards fill the corners; the candy, a warm caramel disc, fills the middle.
    const background = colourAt(image, 4, image.height - 4);
    assert.ok(background[0] > background[2] + 20, `the corner is the table's boards: ${background}`);
    let candy = 0;
    let total = 0;
    for (let y = image.height * 0.35; y < image.height * 0.65; y += 3) {
      for (let x = image.width * 0.25; x < image.width * 0.75; x += 3) {
        const [r, g, b] = colourAt(image, x, y);
        ++total;
        if (r > b + 60 && r >= g) ++candy;
      }
    }
    assert.ok(candy / total > 0.6, `candy-coloured share of the middle: ${(candy / total).toFixed(3)}`);
    // The level picker's mint button (top left in development pages) is not there: only the boards.
    for (let y = 20; y < 60; y += 4)
      for (let x = 20; x < 90; x += 4) {
        const [r, g] = colourAt(image, x, y);
        assert.ok(r > g, `the boards, not the picker's button, at ${x}, ${y}: ${colourAt(image, x, y)}`);
      }
    assert.deepEqual(errors, []);
    assert.equal(await page.evaluate(() => typeof window.velmoraBotFinger), "undefined",
                 "the bot's hooks are for development pages only");
    await context.close();
  });

  test("on a 9 Mbit/s, 40 ms phone link the first level is playable within 2 s of navigation", async (t) => {
    const context = await browser.newContext(phone);
    await recordInteractive(context);
    const page = await context.newPage();
    const errors = watchErrors(page);
    const network = await context.newCDPSession(page);
    await network.send("Network.enable");
    await network.send("Network.emulateNetworkConditions", {
      offline: false, latency: 40, downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8,
    });
    await page.goto(server.url);
    const milliseconds = await interactiveAt(page);
    t.diagnostic(`first interactive frame ${milliseconds.toFixed(0)} ms after navigation`);
    assert.ok(milliseconds < 2000, `${milliseconds.toFixed(0)} ms to the first interactive frame`);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("the canvas follows a rotation of the phone", async () => {
    const { context, page, errors } = await openGame(server.url);
    await page.setViewportSize({ width: 844, height: 390 });
    await nextFrames(page, 10);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(size, [844 * 3, 390 * 3]);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("the needle follows the first finger, and a second finger changes nothing", async () => {
    // The needle's red head, as the centre of its red pixels, after the fingers have held still a while.
    const needleWith = async (fingers) => {
      const { context, page, errors } = await openGame(server.url);
      const touches = await touchscreen(page);
      await touches.tap(195, 420); // starts the level
      await nextFrames(page, 20);
      const points = fingers.map(([x, y], id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 }));
      await touches.send("touchStart", points.slice(0, 1));
      await nextFrames(page, 2);
      if (points.length > 1) await touches.send("touchStart", points);
      for (let step = 1; step <= 10; ++step) {
        await touches.send("touchMove", points.map((p) => ({ ...p, y: p.y - step })));
        await nextFrames(page, 2);
      }
      await nextFrames(page, 30);
      const image = await screenshot(browser, page);
      await touches.send("touchEnd", []);
      let sumX = 0, sumY = 0, count = 0;
      for (let y = 0; y < image.height; y += 2) {
        for (let x = 0; x < image.width; x += 2) {
          const [r, g, b] = colourAt(image, x, y);
          if (r > 170 && g < 70 && b < 80) {
            sumX += x;
            sumY += y;
            ++count;
          }
        }
      }
      assert.deepEqual(errors, []);
      await context.close();
      assert.ok(count > 0, `the needle's head is on screen with fingers at ${JSON.stringify(fingers)}`);
      return [sumX / count, sumY / count];
    };
    const first = [150, 520];
    const second = [250, 430];
    const alone = await needleWith([first]);
    const withSecond = await needleWith([first, second]);
    const secondAlone = await needleWith([second]);
    const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1]);
    const apart = distance(secondAlone, alone);
    assert.ok(apart > 60, "the two places put the needle apart");
    // Frames come at the browser's pace, and the needle's lead and the camera's sway glide, so on a busy
    // machine two runs settle up to a few tens of pixels apart. A second finger that counted at all (taking
    // over, or steering with the first) would put the needle at least half of the way towards its place.
    assert.ok(distance(withSecond, alone) < apart / 3,
              `needle at ${withSecond}, with the first finger alone at ${alone}, the second alone at ${secondAlone}`);
  });

  test("a browser without WebGL 2 gets a readable message instead of a blank canvas", async () => {
    const context = await browser.newContext(phone);
    await context.addInitScript(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === "webgl2" ? null : original.call(this, kind, ...rest);
      };
    });
    const page = await context.newPage();
    const requested = [];
    page.on("request", (request) => requested.push(new URL(request.url()).pathname));
    await page.goto(server.url);
    const message = page.locator("#message");
    await message.waitFor({ state: "visible" });
    assert.match(await message.textContent(), /needs WebGL 2/);
    assert.ok(!requested.includes("/candy.wasm"), "the game is not even downloaded");
    await context.close();
  });

  test("unavailable storage keeps the data in memory with a warning, and the game plays", async () => {
    const context = await browser.newContext(phone);
    await context.addInitScript(() => {
      Object.defineProperty(window, "indexedDB", {
        get() {
          throw new DOMException("The user denied permission to access the database.", "SecurityError");
        },
      });
    });
    const warnings = [];
    context.on("console", (message) => {
      if (message.type() === "warning") warnings.push(message.text());
    });
    const { page, errors } = await openGame(server.url, { context });
    assert.equal(await page.evaluate(() => Module.velmoraStorage.kind), "memory");
    assert.ok(warnings.some((w) => w.startsWith("Browser storage is unavailable")), warnings.join("\n"));
    const touches = await touchscreen(page);
    await touches.tap(195, 500); // the first touch starts the level; saving its progress must not fail
    await nextFrames(page, 30);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe("the development page", () => {
  const server = servePage(developmentPage);

  test("the bot wins the first level with browser touches, and a reload keeps the progress, offline too",
       async () => {
    // A server of its own, to be switched off for the offline reload.
    const own = await serve(developmentPage);
    const context = await browser.newContext(phone);
    await context.addInitScript(() => {
      window.vibrations = [];
      navigator.vibrate = (pattern) => {
        window.vibrations.push(pattern);
        return true;
      };
    });
    const { page, errors, analytics } = await openGame(own.url, { context });
    const levelText = await page.evaluate(() => velmoraScreenRect("LevelText"));
    assert.ok(levelText, "the level text is on screen");
    const firstLevelText = await screenshot(browser, page, levelText);

    const touches = await touchscreen(page);
    const first = analytics.find((e) => e.status === "Start").progression02;
    const won = () => analytics.some((e) => e.status === "Complete" && e.progression02 === first);
    const secondStarted = () => analytics.some((e) => e.status === "Start" && e.progression02 !== first);
    for (let frame = 0; frame < 6000 && !secondStarted(); ++frame) {
      const finger = await page.evaluate(() => velmoraBotFinger());
      if (finger) await touches.place(finger);
      await nextFrames(page, 1);
    }
    assert.ok(won(), "the first level was won");
    assert.ok(secondStarted(), "the next level started");
    await touches.place({ down: false });
    await nextFrames(page, 30);
    // The win was felt: the phone's vibration was asked for with on and off milliseconds.
    const vibrations = await page.evaluate(() => window.vibrations);
    assert.ok(vibrations.length > 0, "the phone vibrated");
    for (const pattern of vibrations) assert.ok(pattern.length > 0 && pattern.every((ms) => ms > 0), String(pattern));
    const secondLevelText = await screenshot(browser, page, levelText);
    assert.ok(differingShare(firstLevelText, secondLevelText) > 0.005, "the level text changed");

    const secondLevel = analytics.find((e) => e.status === "Start" && e.progression02 !== first).progression02;
    await storageSettled(page);
    const stored = (await storedFiles(page))["/velmora/analytics.jsonl"];
    assert.match(stored, new RegExp(`"progression02":"${first}","progression03":"","status":"Complete"`));
    analytics.length = 0;
    await page.reload();
    await waitForLevelStart(page, analytics, secondLevel);
    const afterReload = await screenshot(browser, page, levelText);
    assert.ok(differingShare(afterReload, secondLevelText) < 0.002, "the second level's text is shown again");

    // The network off: the kept page opens at the second level, and the bot's touches lick its candy.
    await keptBuild(page);
    await own.close();
    await context.setOffline(true);
    analytics.length = 0;
    await page.reload();
    await waitForLevelStart(page, analytics, secondLevel);
    const offline = await screenshot(browser, page, levelText);
    assert.ok(differingShare(offline, secondLevelText) < 0.002, "offline, the second level's text is shown");
    const offlineTouches = await touchscreen(page);
    const stage = () => page.evaluate(() => velmoraCandyStage());
    for (let frame = 0; frame < 4000 && (await stage()) === "lick"; ++frame) {
      const finger = await page.evaluate(() => velmoraBotFinger());
      if (finger) await offlineTouches.place(finger);
      await nextFrames(page, 1);
    }
    assert.notEqual(await stage(), "lick", "offline, the second candy was licked");
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("the settings switches persist across a reload, and their click sounds after the touch", async () => {
    const context = await browser.newContext(phone);
    await context.addInitScript(() => {
      const Native = window.AudioContext;
      window.audioContextsMade = [];
      window.AudioContext = function (options) {
        const made = new Native(options);
        window.audioContextsMade.push(made);
        return made;
      };
      window.AudioContext.prototype = Native.prototype;
    });
    const { page, errors } = await openGame(server.url, { context });
    const touches = await touchscreen(page);
    const tapOn = async (name) => {
      const rect = await page.evaluate((n) => velmoraScreenRect(n), name);
      assert.ok(rect, `${name} is on screen`);
      await touches.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
      await nextFrames(page, 5);
    };
    await tapOn("Settings");
    const switches = await page.evaluate(() => [velmoraScreenRect("Vibration"), velmoraScreenRect("Sound")]);
    const before = await Promise.all(switches.map((rect) => screenshot(browser, page, rect)));
    await tapOn("Vibration");
    await page.waitForFunction(() => window.audioContextsMade.length > 0 &&
                                     window.audioContextsMade.every((c) => c.state === "running"));
    await tapOn("Sound");
    const toggled = await Promise.all(switches.map((rect) => screenshot(browser, page, rect)));
    for (let i = 0; i < 2; ++i) assert.ok(differingShare(before[i], toggled[i]) > 0.01, `switch ${i} shows off`);
    await tapOn("Close");
    await storageSettled(page);
    const stored = JSON.parse((await storedFiles(page))["/velmora/preferences.json"]);
    assert.equal(stored.ints.HapticsEnabled, 0);
    assert.equal(stored.ints.SoundsEnabled, 0);

    await page.reload();
    await waitForFrames(page, 60);
    await tapOn("Settings");
    const reloaded = await Promise.all(switches.map((rect) => screenshot(browser, page, rect)));
    for (let i = 0; i < 2; ++i) assert.ok(differingShare(toggled[i], reloaded[i]) < 0.002, `switch ${i} still off`);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

// Waits until the page's service worker controls it and keeps a build whole; resolves to that build's name.
async function keptBuild(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const build = document.documentElement.dataset.build;
    for (;;) {
      const names = await caches.keys();
      if (navigator.serviceWorker.controller && names.length === 1 && names[0] === "velmora-" + build) {
        const cache = await caches.open(names[0]);
        if ((await cache.keys()).length > 0) return build;
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  });
}

describe("the page kept for offline play", () => {
  test("after a rebuild with a changed file the next visit runs the new build, and offline the new build plays",
       async () => {
    // A copy of the release page that this test rebuilds.
    const folder = mkdtempSync(join(tmpdir(), "velmora-page-"));
    try {
      cpSync(releasePage, folder, { recursive: true });
      const server = await serve(folder);
      const context = await browser.newContext(phone);
      const first = await openGame(server.url, { context });
      const firstBuild = await keptBuild(first.page);
      assert.deepEqual(first.errors, []);

      // The rebuild: the game's script changes, the page is named and compressed again.
      appendFileSync(join(folder, "candy.js"), '\n;window.velmoraRebuilt = "yes";\n');
      execFileSync("/usr/bin/python3", [join(root, "scripts/web/stamp-build.py"), join(root, "web"), folder]);
      execFileSync("/usr/bin/python3", [join(root, "scripts/web/compress.py"), folder]);
      const secondName = readFileSync(join(folder, "index.html"), "utf8").match(/data-build="(\w+)"/)[1];

      // The worker of the first build, still in charge of the open page: its own files from its cache, another
      // build's from the network, so a newer page never gets older files.
      const script = (build) => first.page.evaluate(async (b) => (await fetch(`candy.js?build=${b}`)).text(), build);
      assert.ok(!(await script(firstBuild)).includes("velmoraRebuilt"), "the kept build's script");
      assert.ok((await script(secondName)).includes("velmoraRebuilt"), "the new build's script");
      await first.page.close();

      const second = await openGame(server.url, { context });
      const secondBuild = await second.page.evaluate(() => document.documentElement.dataset.build);
      assert.equal(secondBuild, secondName);
      assert.notEqual(secondBuild, firstBuild);
      assert.equal(await second.page.evaluate(() => window.velmoraRebuilt), "yes", "the new script runs");
      assert.equal(await keptBuild(second.page), secondBuild, "the new build replaced the kept one");

      // The network off: no server, and the browser offline.
      await server.close();
      await context.setOffline(true);
      second.analytics.length = 0;
      await second.page.reload();
      await waitForLevelStart(second.page, second.analytics);
      assert.equal(await second.page.evaluate(() => document.documentElement.dataset.build), secondBuild);
      assert.equal(await second.page.evaluate(() => window.velmoraRebuilt), "yes", "the kept script is the new one");
      assert.deepEqual(second.errors, []);
      await context.close();
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
});
