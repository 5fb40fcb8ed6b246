// The page's service worker (sw.js on the site): it keeps the page's files when the page is first
// visited and serves them from then on, with or without the network. The build writes the files'
// names and a cache named after a stamp of their contents into the two constants below
// (web/make_offline.py); a new
// build is a new worker, which the browser installs at the next visit: it keeps the new files and
// drops the old ones, and the visit after that shows the new page.
const files = '{{files}}';
const cacheName = '{{cacheName}}';

self.addEventListener('install', (event) => {
  // Past the browser's own cache, so that the files are those of this build.
  const requests = files.map((file) => new Request(file, { cache: 'no-cache' }));
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(requests))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('kmitavka-') && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The kept files, the folder's own address being the page; anything else goes to the network as
// if there were no worker.
self.addEventListener('fetch', (event) => {
  const { request } = event;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const file = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!files.includes(file)) return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(file))
    .then((kept) => kept ?? fetch(request)));
});
