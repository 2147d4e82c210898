// Snack Stand's service worker: keeps one whole build of the page - the page,
// its .js, .wasm and .data, the manifest and icons - so the game starts with
// the network off and can be put on a phone's home screen.
//  - Installing fetches every file of its build past the browser's HTTP cache
//    and checks each against the content hash the build wrote below; one
//    that does not match (the server changed meanwhile) fails the install,
//    and the page goes on working online, as without a worker.
//  - The page's files are asked for with their hash on the address
//    (snackstand.js?v=HASH): such a file comes from the cache of the build it
//    belongs to, else from the network, checked against its hash, so no page
//    ever starts with files of two builds.
//  - The page itself comes from the network first (a new build is taken at
//    the next visit), and from the cache when the network fails.
//  - Once a build is installed, the caches of older builds are removed.
var BUILD = __SNACK_BUILD__;
var PREFIX = 'snackstand-';
var CACHE = PREFIX + BUILD.id;
var PAGE = 'snackstand.html';
var scope = new URL(self.registration.scope);

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) { return ('0' + b.toString(16)).slice(-2); }).join('');
}

function hashOf(body) {
  return crypto.subtle.digest('SHA-256', body).then(hex).then(function (h) { return h.slice(0, BUILD.hashLength); });
}

function addressOf(name) {
  return new URL(name === PAGE ? name : name + '?v=' + BUILD.files[name], scope).href;
}

function plain(body, like) {
  // A response of the bytes alone: the encoding the network used is undone.
  return new Response(body, { status: 200, headers: { 'Content-Type': like.headers.get('Content-Type') || '' } });
}

self.addEventListener('install', function (event) {
  event.waitUntil((async function () {
    var names = [PAGE].concat(Object.keys(BUILD.files));
    var got = [];
    for (var i = 0; i < names.length; ++i) {
      var name = names[i];
      var response = await fetch(addressOf(name), { cache: 'no-store' });
      if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
      var body = await response.arrayBuffer();
      if (name === PAGE) {
        // The page cannot hold its own hash; it names its build instead.
        if (new TextDecoder().decode(body).indexOf('"id":"' + BUILD.id + '"') < 0)
          throw new Error('the page on the server is not of build ' + BUILD.id);
      } else if ((await hashOf(body)) !== BUILD.files[name]) {
        throw new Error(name + ' on the server is not of build ' + BUILD.id);
      }
      got.push([addressOf(name), plain(body, response)]);
    }
    var cache = await caches.open(CACHE);
    try {
      for (var j = 0; j < got.length; ++j) await cache.put(got[j][0], got[j][1]);
    } catch (e) {
      await caches.delete(CACHE);  // storage full: no half build is kept
      throw e;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf(PREFIX) === 0 && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }));
});

// The newest whole build's page in the caches (this worker's own first).
async function cachedPage() {
  var own = await caches.open(CACHE).then(function (c) { return c.match(addressOf(PAGE)); });
  if (own) return own;
  var keys = (await caches.keys()).filter(function (k) { return k.indexOf(PREFIX) === 0; });
  for (var i = keys.length - 1; i >= 0; --i) {
    var hit = await caches.open(keys[i]).then(function (c) { return c.match(addressOf(PAGE)); });
    if (hit) return hit;
  }
  return null;
}

async function page(request) {
  try {
    var response = await fetch(request);
    if (response.ok) return response;
    var kept = await cachedPage();
    return kept || response;
  } catch (e) {
    var cached = await cachedPage();
    if (cached) return cached;
    throw e;
  }
}

async function versioned(request, hash) {
  var hit = await caches.match(request.url);
  if (hit) return hit;
  var response = await fetch(request);
  if (!response.ok) return response;
  var body = await response.arrayBuffer();
  if ((await hashOf(body)) !== hash)
    return new Response('This file on the server belongs to another build of Snack Stand; reload the page.',
                        { status: 409, statusText: 'Another build', headers: { 'Content-Type': 'text/plain' } });
  return plain(body, response);
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== scope.origin || url.pathname.indexOf(scope.pathname) !== 0) return;
  var name = url.pathname.substring(scope.pathname.length);
  if (request.mode === 'navigate' && (name === PAGE || name === '')) {
    event.respondWith(page(request));
  } else if (BUILD.files[name] && url.searchParams.get('v')) {
    event.respondWith(versioned(request, url.searchParams.get('v')));
  } else if (BUILD.files[name] && !url.search) {
    // The manifest and icons, as the browser asks for them.
    event.respondWith(caches.match(addressOf(name)).then(function (hit) { return hit || fetch(request); }));
  }
});
