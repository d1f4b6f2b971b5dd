// Content reload on the development page: the development server (tools/pageserver --watch) pushes a file
// saved under its assets folder over a WebSocket, the page writes it into its own assets and the game's
// reloader applies it while the level plays on; a half-written file keeps the last good content and says so,
// and the next good save applies.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { request } from "node:http";
import { join } from "node:path";

import { developmentPage, launch, nextFrames, phone, root, serve } from "./browser.mjs";
import { eventually } from "./collector.mjs";

let browser, server, assets;
before(async () => {
  browser = await launch();
  assets = mkdtempSync(join(tmpdir(), "velmora-reload-"));
  cpSync(join(root, "assets"), assets, { recursive: true });
  server = await serve(developmentPage, ["--watch", assets]);
});
after(async () => {
  await browser?.close();
  await server?.close();
  if (assets) rmSync(assets, { recursive: true, force: true });
});

test("a level template saved on the server's disk is applied to the running page; a half-written one is not",
     async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const lines = [];
  page.on("console", (message) => lines.push(message.text()));
  await page.goto(server.url + "?watch");
  await eventually(() => lines.some((l) => l.includes("Following the development server")), "the page following");
  await eventually(() => lines.some((l) => l.includes('"status":"Start"')), "the first level's start");
  const starts = () => lines.filter((l) => l.includes('"status":"Start"')).length;
  const startsBefore = starts();

  const file = join(assets, "Resources/Levels/Level0.json");
  const good = readFileSync(file, "utf8");
  const moved = good.replace('"position": [\n    0.0,', '"position": [\n    0.25,');
  assert.notEqual(moved, good);
  const saved = Date.now();
  writeFileSync(file, moved);
  await eventually(() => lines.some((l) => l.includes("Reloaded Resources/Levels/Level0.json")), "the reload line", 10000);
  const took = Date.now() - saved;

  writeFileSync(file, good.slice(0, good.length / 2));
  await eventually(() => lines.some((l) => l.includes("Not reloaded Resources/Levels/Level0.json")),
                   "the half-written file refused", 10000);
  await nextFrames(page, 10);
  assert.ok(await page.evaluate(() => velmoraCandyStage()) !== null, "the game plays on");

  const reloads = () => lines.filter((l) => l.includes("Reloaded Resources/Levels/Level0.json")).length;
  writeFileSync(file, good);
  await eventually(() => reloads() === 2, "the next good save applied", 10000);
  assert.equal(starts(), startsBefore, "the level was reloaded in place, not started again");
  console.log(`# saved to applied on the page: ${took} ms`);
  await context.close();
});

test("only the server's own pages may follow its content", async () => {
  const target = new URL(server.url);
  const status = (origin) => new Promise((resolve, reject) => {
    const headers = { Connection: "Upgrade", Upgrade: "websocket", "Sec-WebSocket-Version": "13",
                      "Sec-WebSocket-Key": "dGhlIHNhbXBsZSBub25jZQ==", Origin: origin };
    const req = request({ host: target.hostname, port: target.port, path: "/dev/content", headers });
    req.on("upgrade", (response, socket) => {
      socket.destroy();
      resolve(response.statusCode);
    });
    req.on("response", (response) => {
      response.resume();
      resolve(response.statusCode);
    });
    req.on("error", reject);
    req.end();
  });
  assert.equal(await status("http://elsewhere.example"), 403);
  assert.equal(await status(server.url.replace(/\/$/, "")), 101);
});
