// The page's service worker: every file of one build in one cache named after the build, so
// that the game starts with no network and a page never mixes the files of two builds.
// scripts/web fills in the build id (a hash of the built files) and the file list.
'use strict';
const BUILD = '@BUILD_ID@';
const CACHE = 'brackenholt-' + BUILD;
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  // addAll stores all of them or none: a half-fetched build never serves.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('brackenholt-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// A page asks for the new build only while nothing it runs would be lost (BrowserLibrary.js).
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
  if (event.data === 'build' && event.source) event.source.postMessage({ build: BUILD });
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // Only this build's cache answers; the page's address may carry options after '?'.
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: request.mode === 'navigate' })
      .then((hit) => hit || fetch(request))));
});
