// The page's service worker: keeps every file of this build in a cache named
// after the build, so that the game starts without a network once it has
// loaded once. A new build (another name, written in by ./dev web) fetches
// its files anew and drops the old cache when it takes over.
//
// The files of a new build are fetched past the browser's HTTP cache: a
// server that sends them with a long cache lifetime would otherwise hand the
// new worker the previous build's copies, which it would then keep for good.
// The page registers the worker with updateViaCache "none", so that sw.js
// itself is always asked of the server: a deployment reaches a returning
// player on the next load (the new worker installs beside the page) or the
// one after (the page comes from the new cache).
const CACHE = "pairhunt-@BUILD@";
const FILES = ["./", "index.html", "pairhunt.js", "pairhunt.wasm", "pairhunt.data", "manifest.webmanifest",
  "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, {cache: "reload"}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("pairhunt-") && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The cached copy first; anything else (a query such as ?seed=7 is ignored
// for the match) from the network.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, {ignoreSearch: true}))
    .then((hit) => hit || fetch(event.request)));
});
