// Keeps a copy of the game so every visit after the first starts from it at once, whatever the
// network does: the copy answers first, and the network is never waited for. Each build has its own
// copy under its own name (`make web` stamps the version below), made whole by a new worker in
// the background and used from the next launch on (once the game's open tabs are gone), so a page
// and its script and wasm always come from one build. The leaderboard's calls are never kept (they have deadlines of their own).
'use strict';
var VERSION = '@TR_VERSION@';
var CACHE = 'tamurun-' + VERSION;
var FILES = ['./', 'shell.js', 'tamurun.js', 'tamurun.wasm', 'manifest.webmanifest', 'turn-phone.png', 'loading.png',
             'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];

self.addEventListener('install', function(e) {
  e.waitUntil(caches.open(CACHE).then(function(c) {
    // The first worker keeps what the page it came with has just downloaded (from the browser's own
    // cache, not fetched twice); an update checks every file with the server.
    var first = !self.registration.active;
    return Promise.all(FILES.map(function(f) {
      return fetch(new Request(f, {cache: first ? 'force-cache' : 'no-cache'})).then(function(res) {
        if (!res.ok) throw new Error(f + ': HTTP ' + res.status);
        return c.put(f, res);
      });
    }));
  }).then(function() {
    // The very first worker takes the page that installed it; an update waits for the next launch.
    if (!self.registration.active) return self.skipWaiting();
  }));
});

self.addEventListener('activate', function(e) {
  e.waitUntil(caches.keys().then(function(keys) {
    return Promise.all(keys.filter(function(k) { return k.indexOf('tamurun-') === 0 && k !== CACHE; }).map(function(k) {
      return caches.delete(k);
    }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(e) {
  var url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== location.origin || url.pathname.indexOf('/functions/') >= 0) return;
  // The page under any parameters (a test run's) is the page; index.html is the page too.
  var scope = new URL(self.registration.scope);
  var rel = url.pathname.indexOf(scope.pathname) === 0 ? url.pathname.slice(scope.pathname.length) : null;
  if (rel === null) return;
  if (rel === '' || rel === 'index.html') rel = './';
  if (FILES.indexOf(rel) < 0) return;  // anything else is the network's
  e.respondWith(caches.open(CACHE).then(function(c) {
    return c.match(rel).then(function(hit) { return hit || fetch(e.request); });
  }));
});
