// Treadfire's service worker: keeps this build's files so the game starts offline. The build
// writes its version and file list in below; a new build is a new cache, filled when the page
// is next opened online, in charge from the visit after, when the old cache is dropped.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'treadfire-' + VERSION;

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache: the files must be this build's, not an older one's.
  const requests = FILES.map((f) => new Request(f, { cache: 'reload' }));
  // No skipWaiting: a page already running keeps the build it started with (its remaining
  // fetches must not come from a newer one); the new build serves the next visit.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('treadfire-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// This build's files come from its cache, the page included, so one visit never mixes two
// builds; the browser still checks for a new service worker on every visit, and a new build
// takes over from the next one. Anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request)));
});
