// A local analytics collector for the page tests: takes POSTs of newline-delimited JSON (gzip-compressed or
// plain) from any origin, as a collector for a page must (CORS, with credentials for beacons), keeps every
// request and event, refuses the requests `refuse(request)` picks with a 503, and can be stopped and started
// on its port.
import { createServer } from "node:http";
import { gunzipSync } from "node:zlib";

export async function startCollector() {
  const collector = { requests: [], events: [], refuse: () => false, port: 0, url: "" };
  let server = null;

  function allow(request, response) {
    response.setHeader("Access-Control-Allow-Origin", request.headers.origin ?? "*");
    response.setHeader("Access-Control-Allow-Credentials", "true");
    response.setHeader("Vary", "Origin");
  }

  function handle(request, response) {
    allow(request, response);
    if (request.method === "OPTIONS") {
      response.setHeader("Access-Control-Allow-Methods", "POST");
      response.setHeader("Access-Control-Allow-Headers", request.headers["access-control-request-headers"] ?? "");
      response.setHeader("Access-Control-Max-Age", "600");
      return response.writeHead(204).end();
    }
    const chunks = [];
    request.on("data", (chunk) => chunks.push(chunk));
    request.on("end", () => {
      const raw = Buffer.concat(chunks);
      const gzip = request.headers["content-encoding"] === "gzip";
      const seen = { headers: request.headers, gzip, bytes: raw.length };
      collector.requests.push(seen);
      if (collector.refuse(seen)) return response.writeHead(503).end();
      const text = (gzip ? gunzipSync(raw) : raw).toString("utf8");
      for (const line of text.split("\n")) if (line) collector.events.push(JSON.parse(line));
      response.writeHead(204).end();
    });
  }

  collector.start = () => new Promise((resolve, reject) => {
    server = createServer(handle);
    server.on("error", reject);
    server.listen(collector.port, "127.0.0.1", () => {
      collector.port = server.address().port;
      collector.url = `http://127.0.0.1:${collector.port}/events`;
      resolve(collector);
    });
  });
  collector.stop = () => new Promise((resolve) => {
    if (!server) return resolve();
    server.close(() => resolve());
    server.closeAllConnections();
    server = null;
  });
  // Each event once, by id (delivery is at least once).
  collector.byId = () => new Map(collector.events.map((event) => [event.id, event]));
  return collector.start();
}

// Resolves once `condition()` holds, polling; rejects after `timeout` milliseconds with `what`.
export async function eventually(condition, what, timeout = 60000) {
  const until = Date.now() + timeout;
  while (!condition()) {
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
