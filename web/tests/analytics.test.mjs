// Analytics leaving the page: the events of a level the bot plays reach a local collector, compressed, with
// the schema, exactly as the page logs them; an offline stretch's events stay queued and arrive once the
// network is back; closing the page hands what is still queued to the browser to send after it.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";

import { botPlays, developmentPage, launch, nextFrames, phone, serve, watchAnalytics, watchErrors } from "./browser.mjs";
import { eventually, startCollector } from "./collector.mjs";

let browser, collector, server;
before(async () => {
  browser = await launch();
  collector = await startCollector();
  server = await serve(developmentPage);
});
after(async () => {
  await browser?.close();
  await collector?.stop();
  await server?.close();
});

async function openPointedAtCollector(context) {
  const page = await context.newPage();
  const errors = watchErrors(page);
  const analytics = watchAnalytics(page);
  await page.goto(server.url + "?analytics-url=" + encodeURIComponent(collector.url));
  await eventually(() => analytics.some((e) => e.status === "Start"), "the first level's start");
  return { page, errors, analytics };
}

const arrived = (events) => () => {
  const sent = collector.byId();
  return events.every((e) => sent.has(e.id));
};

test("a level played by the bot reaches the collector, and an offline stretch's events arrive once back online",
     async () => {
  const context = await browser.newContext(phone);
  const { page, errors, analytics } = await openPointedAtCollector(context);
  const levelOf = (status) => analytics.findLast((e) => e.status === status)?.progression02;
  const first = levelOf("Start");
  // The bot wins the level and taps on to the next.
  await botPlays(page, () => levelOf("Start") !== first);
  assert.ok(analytics.some((e) => e.status === "Complete" && e.progression02 === first), "the first level won");
  await eventually(arrived(analytics), "the played level's events at the collector");

  const sent = collector.byId();
  for (const [i, logged] of analytics.entries()) {
    const event = sent.get(logged.id);
    assert.deepEqual(event, logged, "the collector has the very line the page logged");
    for (const field of ["id", "session", "sequence", "version", "player", "time", "event", "frame"])
      assert.ok(field in event, `${field} in ${JSON.stringify(event)}`);
    assert.equal(event.sequence, i + 1);
    assert.equal(event.session, analytics[0].session);
  }
  assert.deepEqual(analytics.slice(0, 3).map((e) => e.event + (e.status ?? "")),
                   ["initialize", "progressionStart", "progressionComplete"]);
  assert.ok(collector.requests.every((r) => r.gzip && r.headers["content-type"] === "application/x-ndjson"),
            "every batch gzip-compressed newline-delimited JSON");

  // Offline (the browser's own network emulation): the next level's events stay queued while frames go on.
  await context.setOffline(true);
  const online = analytics.length;
  const second = levelOf("Start");
  await botPlays(page, () => levelOf("Start") !== second);
  assert.ok(analytics.some((e) => e.status === "Complete" && e.progression02 === second), "the second level won");
  await nextFrames(page, 120);
  const offline = analytics.slice(online);
  assert.ok(offline.length >= 2, "the offline stretch logged events");
  assert.ok(!offline.some((e) => collector.byId().has(e.id)), "nothing arrived while offline");
  const framesBefore = await page.evaluate(() => Module.velmoraFrameCount);
  await context.setOffline(false);
  await eventually(arrived(offline), "the offline events after the network came back", 90000);
  assert.ok(await page.evaluate(() => Module.velmoraFrameCount) > framesBefore, "the game ran on meanwhile");
  // The browser itself reports each refused request; the page reports nothing.
  assert.deepEqual(errors.filter((e) => !e.startsWith("Failed to load resource")), []);
  await context.close();
});

test("closing the page hands the events still queued to the browser, which sends them after the page", async () => {
  const context = await browser.newContext(phone);
  // The collector refuses every compressed batch, the page's sends while it plays, so the events stay queued;
  // the last send, a beacon, carries no encoding of ours.
  collector.refuse = (request) => request.gzip;
  const { page, analytics } = await openPointedAtCollector(context);
  await eventually(() => collector.requests.some((r) => r.gzip), "a refused batch");
  const before = collector.byId().size;
  await page.close({ runBeforeUnload: true });
  await eventually(arrived(analytics), "the queued events sent as the page closed");
  assert.ok(collector.byId().size > before);
  collector.refuse = () => false;
  await context.close();
});
