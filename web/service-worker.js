// Keeps every file of the game in the browser's cache, so that after one
// visit the game opens with no network. The file list and the version come
// from the build: a new build is a new cache, and the old one is dropped
// once the new one is complete.
'use strict';
const VERSION = '@WEB_VERSION@';
const FILES = [@WEB_FILES@];
const CACHE = 'alphabet-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('alphabet-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The game's own files come from the cache (the address's query, such as
// "?autoplay=A", does not matter); anything else (the promotion server) goes
// to the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
