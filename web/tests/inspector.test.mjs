// The inspector on the development page: F1 opens it over the game (Dear ImGui's panels, drawn by the same
// renderer into the canvas) while the game plays on, F1 closes it again, and three fingers open it.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";

import {
  developmentPage, differingShare, launch, nextFrames, phone, screenshot, serve, touchscreen, watchAnalytics, watchErrors,
} from "./browser.mjs";
import { eventually } from "./collector.mjs";

let browser, server;
before(async () => {
  browser = await launch();
  server = await serve(developmentPage);
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// The share of pixels in the colour of the inspector's active title bars.
function inspectorShare(image) {
  let found = 0;
  for (let i = 0; i < image.data.length; i += 4) {
    const [r, g, b] = [image.data[i], image.data[i + 1], image.data[i + 2]];
    if (Math.abs(r - 41) < 8 && Math.abs(g - 74) < 8 && Math.abs(b - 122) < 8) ++found;
  }
  return found / (image.data.length / 4);
}

test("F1 opens the inspector over the running game and closes it again; three fingers open it", async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const errors = watchErrors(page);
  const analytics = watchAnalytics(page);
  await page.goto(server.url);
  await eventually(() => analytics.some((e) => e.status === "Start"), "the first level's start");
  await nextFrames(page, 10);
  const closed = await screenshot(browser, page);
  await page.focus("#canvas");
  await page.keyboard.press("F1");
  await nextFrames(page, 10);
  const open = await screenshot(browser, page);
  const frames = await page.evaluate(() => Module.velmoraFrameCount);
  await nextFrames(page, 10);
  assert.ok(await page.evaluate(() => Module.velmoraFrameCount) >= frames + 10, "the game runs on with it open");
  await page.keyboard.press("F1");
  await nextFrames(page, 10);
  const closedAgain = await screenshot(browser, page);
  assert.ok(inspectorShare(closed) < 0.001, `no inspector before F1 (${inspectorShare(closed)})`);
  assert.ok(inspectorShare(open) > 0.002, `the inspector's panels after F1 (${inspectorShare(open)})`);
  assert.ok(differingShare(closed, open) > 0.05, "the panels cover part of the game");
  assert.ok(inspectorShare(closedAgain) < 0.001, "closed again by F1");

  // On a touch screen three fingers at once open it.
  const touches = await touchscreen(page);
  const fingers = [[100, 300], [200, 300], [300, 300]].map(([x, y], id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 }));
  await touches.send("touchStart", fingers);
  await nextFrames(page, 2);
  await touches.send("touchEnd", []);
  await nextFrames(page, 10);
  assert.ok(inspectorShare(await screenshot(browser, page)) > 0.002, "three fingers opened it");
  assert.deepEqual(errors, []);
  await context.close();
});
