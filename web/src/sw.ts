// The service worker: every file of the site cached under this build's version on install,
// served from the cache first, so after one visit the book starts with no network. A new
// version fills its own cache and then deletes the old ones; the colourings live in
// IndexedDB, which it never touches.
/// <reference lib="webworker" />
declare const PINXEL_VERSION: string;
declare const PINXEL_FILES: string[];

const worker = self as unknown as ServiceWorkerGlobalScope;
const CacheName = `pinxel-${PINXEL_VERSION}`;

worker.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CacheName);
      await cache.addAll(["./", ...PINXEL_FILES.filter((f) => f !== "sw.js")].map((f) => new Request(f, { cache: "reload" })));
      await worker.skipWaiting();
    })(),
  );
});

worker.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) if (name.startsWith("pinxel-") && name !== CacheName) await caches.delete(name);
      await worker.clients.claim();
    })(),
  );
});

worker.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== worker.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CacheName);
      const cached = await cache.match(request, { ignoreSearch: true });
      if (cached) return cached;
      return fetch(request);
    })(),
  );
});
