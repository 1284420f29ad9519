// The page's service worker: keeps every file of this build in a cache named
// after the build, so that the game starts without a network once it has
// loaded once. A new build (another name, written in by ./dev web) fetches
// its files anew and drops the old cache when it takes over.
const CACHE = "pairhunt-@BUILD@";
const FILES = ["./", "index.html", "pairhunt.js", "pairhunt.wasm", "pairhunt.data", "manifest.webmanifest",
  "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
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
