// Keeps the whole site for playing offline. The build writes the list of files and a version
// that changes with their content, so a new build replaces the old copy.
'use strict';

const Version = '@VERSION@';
const Files = @FILES@;
const Cache = `quorvel-${Version}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(Cache).then((cache) => cache.addAll(Files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('quorvel-') && name !== Cache)
                                        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The site's own files come from the cache (the page whatever its ?start-time); anything else
// goes to the network as usual.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(Cache)
      .then((cache) => cache.match(event.request, {ignoreSearch: true}))
      .then((cached) => cached || fetch(event.request)));
});
