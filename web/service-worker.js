// The page's service worker: it keeps every file of one build in a cache of its own, so that the page
// starts with no network after its first visit. Every file but index.html carries a hash of its
// contents in its name; a new build is a new worker (this file changes with every build), which
// fetches the new files, takes over, and removes the caches of all builds but itself and the one
// before (a page of that build still loading finds its files there).
const VERSION = '{{version}}';
const CACHE = `tilepop-${VERSION}`;
const FILES = {{files}};

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      // The page has just fetched these: a file whose name carries its hash may come from the
      // browser's HTTP cache whatever its age; the page itself is asked for anew.
      await Promise.all(
        FILES.map(async (file) => {
          const request = new Request(file, { cache: file === './' ? 'no-cache' : 'force-cache' });
          const response = await fetch(request);
          if (!response.ok) throw new Error(`${file}: ${response.status}`);
          await cache.put(file, response);
        }),
      );
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      const ours = (await caches.keys()).filter((name) => name.startsWith('tilepop-'));
      const others = ours.filter((name) => name !== CACHE);
      // Cache names come in the order they were made: the last other one is the build before.
      await Promise.all(others.slice(0, -1).map((name) => caches.delete(name)));
      await self.clients.claim();
    })(),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope).pathname;
  // The page, under any address settings (?pay=...), is the one page.
  const page = url.pathname === scope || url.pathname === `${scope}index.html`;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      const found = page
        ? await cache.match('./', { ignoreSearch: true })
        : (await cache.match(request)) || (await caches.match(request));
      return found || fetch(request);
    })(),
  );
});
