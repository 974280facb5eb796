// Keeps a copy of the page's files so that, once loaded, the app starts without
// a network. The network comes first while there is one, so a new build is
// never hidden behind an old copy.
const CACHE = 'orvalis-v2';
const FILES = ['./', 'index.html', 'orvalis-page.js', 'orvalis.js', 'orvalis.wasm', 'orvalis.data', 'sounds-worker.js',
               'orvalis-sounds.js', 'orvalis-sounds.wasm', 'manifest.webmanifest', 'orvalis.png', 'orvalis.svg',
               // the app's own pages; their pictures are kept as they are first shown
               'pages/about.html', 'pages/credits.html', 'pages/tressly.html', 'pages/pellow.html',
               'pages/zumbit.html', 'pages/style.css'];
self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (e) => e.waitUntil(self.clients.claim()));
self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET' || new URL(e.request.url).origin !== self.location.origin) return;
  e.respondWith(fetch(e.request).then((r) => {
    if (r.ok) {
      const copy = r.clone();
      caches.open(CACHE).then((c) => c.put(e.request, copy));
    }
    return r;
  }).catch(() => caches.open(CACHE).then((c) => c.match(e.request, { ignoreSearch: true }))
    .then((hit) => hit || Response.error())));
});
