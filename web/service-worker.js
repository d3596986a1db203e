// The page's offline copy. Every build writes this file with its own stamp and the digest of each of its
// files, so a new build is a new worker: it fetches the whole new set into a cache of its own (a file
// whose digest differs, from a deploy half done, fails the install, which the browser tries again
// later) while the old worker goes on serving the old set, and takes over only when no tab runs the
// old build any more. A page therefore never mixes code of one build with data of another. Anything
// not in the list (the game's own web requests, other origins) goes to the network untouched, and
// fails as it would without one.
'use strict';

const BUILD = '@PENSTROKE_BUILD@';
const FILES = @PENSTROKE_FILES@; // [name, SHA-256 in hex]
const CACHE = 'penstroke-' + BUILD;
const PREFIX = 'penstroke-';

const scope = new URL(self.registration.scope);
const byPath = new Map(FILES.map(([name]) => [new URL(name, scope).pathname, name]));
// The page's address without a file name opens the page.
byPath.set(scope.pathname, 'penstroke.html');

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// Past the HTTP cache: the file must be the one this build lists, not a copy from before it.
async function fetchChecked(name, digest) {
  const response = await fetch(new Request(name, { cache: 'reload' }));
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const body = await response.arrayBuffer();
  const found = hex(await crypto.subtle.digest('SHA-256', body));
  if (found !== digest) throw new Error(`${name} is not the file of build ${BUILD} (a deploy in progress?)`);
  const headers = { 'Content-Type': response.headers.get('Content-Type') || '', 'Content-Length': String(body.byteLength) };
  return new Response(body, { headers });
}

async function install() {
  const responses = await Promise.all(FILES.map(([name, digest]) => fetchChecked(name, digest)));
  const cache = await caches.open(CACHE);
  await Promise.all(FILES.map(([name], i) => cache.put(name, responses[i])));
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    install().catch((error) => {
      console.error(`The offline copy of build ${BUILD} could not be made: ${error.message}`);
      throw error;
    }),
  );
});

// No tab runs an older build now (and a page loaded before any worker stays with the network).
self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n)))),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const name = url.origin === scope.origin ? byPath.get(url.pathname) : undefined;
  if (!name) return;
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(name))
      .then((cached) => cached || fetch(request)),
  );
});

// The page asks which build this worker serves.
self.addEventListener('message', (event) => {
  if (event.data === 'build' && event.ports[0]) event.ports[0].postMessage(BUILD);
});
