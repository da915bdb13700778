// Keeps one build of the game for starting offline. The build writes the version and the file
// list in (cmake/WebStamp.cmake); a new build is a new version, so its files are fetched whole
// before it takes over and the files of older builds are dropped.
'use strict';

const VERSION = '__TAPWAY_VERSION__';
const CACHE = 'tapway-' + VERSION;
const FILES = [
  /* __TAPWAY_FILES__ */
];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // 'reload' skips the HTTP cache, which may still hold the previous build's files.
    await cache.addAll(FILES.map((name) => new Request(name, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('tapway-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page itself, under whatever address it was opened with.
    const key = request.mode === 'navigate' ? 'index.html' : request;
    const hit = await cache.match(key, { ignoreSearch: true });
    return hit || fetch(request);
  })());
});
