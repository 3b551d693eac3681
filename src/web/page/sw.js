// Keeps every file of one build, so the game starts and plays with the network off after one
// visit. scripts/web writes the build's name and its file list in; a new build is a new
// worker, which fetches its files on the next visit and drops the old build's.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'lexitiles-' + BUILD;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(c => c.addAll(FILES))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('lexitiles-') && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== location.origin) return;
  // The page's address may carry options (?seed=...); its file is the same.
  const key = req.mode === 'navigate' ? new URL('./', location).href : req;
  event.respondWith(caches.open(CACHE).then(c => c.match(key, {ignoreSearch: true}))
    .then(hit => hit || fetch(req)));
});
