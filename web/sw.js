// Keeps a copy of the game so a second visit starts without the network. The network comes first
// (a new build is picked up at once, and the script and its wasm never come from two builds); the
// copy answers when there is no network. The leaderboard's calls are never kept.
'use strict';
var CACHE = 'tamurun-v1';
var FILES = ['./', 'index.html', 'shell.js', 'tamurun.js', 'tamurun.wasm', 'manifest.webmanifest', 'turn-phone.png',
             'loading.png', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function(e) {
  e.waitUntil(caches.open(CACHE).then(function(c) { return c.addAll(FILES); }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(e) {
  e.waitUntil(caches.keys().then(function(keys) {
    return Promise.all(keys.filter(function(k) { return k !== CACHE; }).map(function(k) { return caches.delete(k); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(e) {
  var url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== location.origin || url.pathname.indexOf('/functions/') >= 0) return;
  var key = url.search ? new Request(url.origin + url.pathname) : e.request;  // a test run's parameters share the page
  e.respondWith(fetch(e.request).then(function(res) {
    if (res.ok) { var copy = res.clone(); caches.open(CACHE).then(function(c) { c.put(key, copy); }); }
    return res;
  }).catch(function() {
    return caches.match(key).then(function(hit) { return hit || Response.error(); });
  }));
});
