// Runs inside the game's JavaScript before main(): the page's side of saved
// progress, sound and visibility. What the page and its tests may read is on
// window.snackstand.
var snackPage = (window.snackstand = window.snackstand || {});
snackPage.savesStored = 0;

// ?level=N on the address starts that level.
(function () {
  var level = new URLSearchParams(window.location.search).get('level');
  Module['arguments'] = level && /^[0-9]{1,3}$/.test(level) ? ['--level', level] : [];
})();

// Without WebGL the game draws with SDL's software renderer into a 2D canvas,
// which fills only one device pixel per CSS pixel: on a high-density screen
// the picture would cover a corner of the canvas. So the page then reports
// one device pixel per CSS pixel (also four times less to draw).
(function () {
  var probe = document.createElement('canvas');
  var gl = null;
  try {
    gl = probe.getContext('webgl') || probe.getContext('experimental-webgl');
  } catch (e) {}
  snackPage.webgl = !!gl;
  if (gl) {
    var lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
  } else {
    Object.defineProperty(window, 'devicePixelRatio', { get: function () { return 1; }, configurable: true });
  }
})();

// Saved progress: SDL_GetPrefPath gives /libsdl/snackstand/snackstand/. The
// folder lives in memory; IDBFS mirrors it in IndexedDB. Loaded before main()
// starts (the run dependency holds it back), once this tab holds the game
// (one_tab.js: one tab plays at a time), and stored after every saved file.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('snack-saves');
  snackTabs.start(function () {
    FS.syncfs(true, function (err) {
      if (err) {
        console.warn('snackstand: the saved progress could not be read from the browser storage: ' + err);
        snackPage.loadError = String(err);
        snackStorageTrouble(err);
      }
      snackTakeBackUnstored();
      removeRunDependency('snack-saves');
    });
  });
});

// Storage denied (a private window) or full: the game goes on, and the page
// says that its progress will not be kept.
function snackStorageTrouble(err) {
  if (Module['snackStorageTrouble']) Module['snackStorageTrouble'](String(err && err.message || err));
}

// One copy into IndexedDB at a time; saves made meanwhile go in one more copy
// after it. A save counts as stored (savesStored) only when its copy is done.
// A copy is asynchronous, and one started as the page closes may never finish:
// the files not yet copied are then also put into localStorage, which is
// written at once, and taken back from there at the next start.
var snackUnstored = {};  // path -> true: replaced, and not yet in a finished copy
var snackCopying = [];   // the paths the running copy is taking
var snackStoring = false;
var snackStoreAgain = false;
var snackPendingKey = 'snackstand-unstored:';

function snackBytesToText(bytes) {
  var text = '';
  for (var i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  return text;
}

function snackTextToBytes(text) {
  var bytes = new Uint8Array(text.length);
  for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 255;
  return bytes;
}

Module['snackStoreSaves'] = function (path) {
  // A tab that no longer holds the game keeps its hands off the storage:
  // what it has in memory may be older than what the playing tab saved.
  if (!snackTabs.mayWrite()) {
    snackPage.savesRefused = (snackPage.savesRefused || 0) + 1;
    return;
  }
  if (path) snackUnstored[path] = true;
  if (snackStoring) {
    snackStoreAgain = true;
    return;
  }
  snackStoring = true;
  snackPage.storing = true;
  snackCopying = Object.keys(snackUnstored);
  snackUnstored = {};
  FS.syncfs(false, function (err) {
    snackStoring = false;
    if (err) {
      snackPage.saveError = String(err);
      console.warn('snackstand: the progress could not be stored in the browser: ' + err);
      snackStorageTrouble(err);
      snackCopying.forEach(function (p) { snackUnstored[p] = true; });
    } else {
      snackPage.savesStored++;
      snackCopying.forEach(function (p) {
        try { localStorage.removeItem(snackPendingKey + p); } catch (e) {}
      });
    }
    snackCopying = [];
    if (snackStoreAgain) {
      snackStoreAgain = false;
      Module['snackStoreSaves']();
    } else {
      snackPage.storing = false;
    }
  });
};

// The page is going away: what no finished copy holds yet goes to localStorage.
function snackKeepUnstored() {
  if (!snackTabs.mayWrite()) return;
  Object.keys(snackUnstored).concat(snackCopying).forEach(function (p) {
    if (!FS.analyzePath(p).exists) return;  // a removed file: the next copy removes it too
    try {
      localStorage.setItem(snackPendingKey + p, snackBytesToText(FS.readFile(p)));
    } catch (e) {
      console.warn('snackstand: ' + p + ' could not be kept for the next start: ' + e);
    }
  });
}

// At the start, after IndexedDB was read: files kept in localStorage at the
// last close are newer than their copies there, so they win.
function snackTakeBackUnstored() {
  var keys = [];
  try {
    for (var i = 0; i < localStorage.length; ++i) {
      var key = localStorage.key(i);
      if (key && key.indexOf(snackPendingKey) === 0) keys.push(key);
    }
  } catch (e) {
    return;
  }
  keys.forEach(function (key) {
    var p = key.substring(snackPendingKey.length);
    if (p.indexOf('/libsdl/') !== 0 || p.indexOf('/../') >= 0) return;  // only our own folder
    try {
      var text = localStorage.getItem(key);
      FS.mkdirTree(p.substring(0, p.lastIndexOf('/')));
      FS.writeFile(p, snackTextToBytes(text));
      snackUnstored[p] = true;
      snackPage.takenBack = (snackPage.takenBack || 0) + 1;
    } catch (e) {
      console.warn('snackstand: ' + p + ' could not be taken back: ' + e);
    }
  });
  if (Object.keys(snackUnstored).length) Module['snackStoreSaves']();
}

// Browsers let a page play sound only after the player's tap, click or key.
// SDL opens its audio at the start, suspended; each gesture tries to resume
// it until it runs (a touch counts only when the finger lifts, so the first
// touchstart is too early). The game asks Module.snackSoundAllowed() and
// starts short sounds only once the audio runs.
Module['snackSoundAllowed'] = function () {
  var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
  return !!ctx && ctx.state === 'running';
};
(function () {
  var kinds = ['pointerup', 'touchend', 'mousedown', 'keydown', 'click'];
  function stop() {
    snackPage.soundAllowed = true;
    kinds.forEach(function (k) { window.removeEventListener(k, resume, true); });
  }
  function resume() {
    var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!ctx) return;
    if (ctx.state === 'running') return stop();
    ctx.resume().then(function () { if (ctx.state === 'running') stop(); }, function () {});
  }
  kinds.forEach(function (k) { window.addEventListener(k, resume, true); });
})();

// A hidden page gets no frames: tell the game at once so it pauses and saves.
// A card over the game (the phone held upright) pauses it the same way:
// Module.snackCover(name, on) puts one up or takes it away.
(function () {
  var told = false;
  var pageHidden = false;
  var covers = {};
  if (snackPage.turnCard) covers.turn = true;  // put up by the page before the game's script ran
  function tell() {
    var paused = pageHidden || Object.keys(covers).length > 0;
    if (paused === told || !Module['_snack_web_page_hidden'] || !runtimeInitialized) return;
    told = paused;
    Module['_snack_web_page_hidden'](paused ? 1 : 0);
  }
  Module['snackCover'] = function (name, on) {
    if (on) covers[name] = true;
    else delete covers[name];
    tell();
  };
  // The game's first frame: a card that went up before it is told now.
  var first = Module['snackFirstFrame'];
  Module['snackFirstFrame'] = function () {
    if (first) first();
    setTimeout(tell, 0);  // not from inside the frame
  };
  function look() {
    pageHidden = document.visibilityState === 'hidden';
    tell();
  }
  document.addEventListener('visibilitychange', look);
  window.addEventListener('pagehide', function () {
    pageHidden = true;
    tell();
    snackKeepUnstored();
  });
  window.addEventListener('pageshow', look);
})();
