// Keeps the whole site for playing offline. The build writes the list of files, a version that
// changes with their content, and the build of the program they hold.
'use strict';

const Version = '@VERSION@';
const Files = @FILES@;
const Cache = `quorvel-${Version}`;
// The page and the program's script and WebAssembly each carry the build (assemble_site.mjs).
// While a new site is being uploaded the server may send the files of two builds: such a set is
// never kept. The worker then fails to install, the old copy stays, and the browser tries the new
// worker again at the next visit. Each file comes straight from the server, past the browser's
// own cache, and all are checked before any is kept.
const Build = '@BUILD@';
const Stamped = /^(\.\/|index\.html|quorvel-web\.)/;

self.addEventListener('install', (event) => {
  event.waitUntil(Promise.all(Files.map(async (name) => {
    const response = await fetch(name, {cache: 'reload'});
    if (!response.ok || (Stamped.test(name) && !(await response.clone().text()).includes(Build))) throw name;
    return response;
  })).then(async (responses) => {
    const cache = await caches.open(Cache);
    await Promise.all(responses.map((response, i) => cache.put(Files[i], response)));
  }).then(() => self.skipWaiting()));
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
