// The page's service worker: keeps one build of the page in a cache of its own, so the game opens and plays
// with no network, and a new build takes over whole, never a mix of two builds' files.
// The build's name and its files with their SHA-256 are filled in when the page is put together.
const BUILD = "@BUILD@";
const FILES = @FILES@;
const CACHE = "velmora-" + BUILD;
const PAGE = "./";

function hex(buffer) {
  return [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, "0")).join("");
}

// Fetches one file of this build, revalidated with the server (the page has just loaded it, so this is
// usually a 304), and checks that it is this build's: a server that already holds a newer build fails the
// install, and the build cached before stays in use.
async function fetchChecked(path, sha256) {
  const response = await fetch(new Request(path === "index.html" ? PAGE : path, { cache: "no-cache" }));
  if (!response.ok) throw new Error(`${path}: ${response.status}`);
  const digest = hex(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer()));
  if (digest !== sha256) throw new Error(`${path} is not build ${BUILD}'s`);
  return response;
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(Object.entries(FILES).map(async ([path, sha256]) =>
      [path === "index.html" ? PAGE : path, await fetchChecked(path, sha256)]));
    // Only a build that arrived whole is stored.
    const cache = await caches.open(CACHE);
    await Promise.all(responses.map(([path, response]) => cache.put(path, response)));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("velmora-") && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    // Online, the newest page (it names its own build's files); offline, the page of the build kept here.
    event.respondWith(fetch(request).catch(async () => (await caches.match(PAGE, { cacheName: CACHE, ignoreVary: true })) ??
                                                       Response.error()));
    return;
  }
  // The page asks for its files with ?build=<its build>: another build's files come from the network.
  const build = url.searchParams.get("build");
  if (build !== null && build !== BUILD) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(request, { ignoreSearch: true, ignoreVary: true })) ?? fetch(request);
  })());
});
