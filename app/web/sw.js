// SPDX-License-Identifier: MIT
// The offline copy: every file of one version is kept together, so the app starts
// from it at once whatever the network does. A new version (a changed build) is
// fetched whole in the background and takes over on the next visit, never under a
// running game; files not in the list (none today) are fetched with a time limit.
// The build fills in VERSION and FILES (tools/web/offline_copy.py).
const VERSION = '@VERSION@';
const CACHE = 'orvalis-' + VERSION;
const FILES = ['./',
  '@FILES@'];
const NETWORK_LIMIT_MS = 3000;

self.addEventListener('install', (e) => {
  // No skipWaiting: a page open now keeps the version it started with.
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith('orvalis-') && k !== CACHE).map((k) => caches.delete(k)))));
});

function limited(request) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('no answer in time')), NETWORK_LIMIT_MS);
    fetch(request).then((r) => { clearTimeout(timer); resolve(r); }, (err) => { clearTimeout(timer); reject(err); });
  });
}

self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== self.location.origin) return;
  e.respondWith(caches.open(CACHE).then((c) =>
    // The page with its ?lang= and ?seed= is the same file.
    c.match(e.request, { ignoreSearch: e.request.mode === 'navigate' }).then((hit) => hit || limited(e.request).then((r) => {
      if (r.ok) c.put(e.request, r.clone());
      return r;
    }))).catch(() => Response.error()));
});
