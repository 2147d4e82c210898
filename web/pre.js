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

// Saved progress: SDL_GetPrefPath gives /libsdl/snackstand/snackstand/. The
// folder lives in memory; IDBFS mirrors it in IndexedDB. Loaded before main()
// starts (the run dependency holds it back), stored after every saved file.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('snack-saves');
  FS.syncfs(true, function (err) {
    if (err) {
      console.warn('snackstand: the saved progress could not be read from the browser storage: ' + err);
      snackPage.loadError = String(err);
    }
    removeRunDependency('snack-saves');
  });
});

// One copy into IndexedDB at a time; saves made meanwhile go in one more copy
// after it. A save counts as stored (savesStored) only when its copy is done.
var snackStoring = false;
var snackStoreAgain = false;
Module['snackStoreSaves'] = function () {
  if (snackStoring) {
    snackStoreAgain = true;
    return;
  }
  snackStoring = true;
  snackPage.storing = true;
  FS.syncfs(false, function (err) {
    snackStoring = false;
    if (err) {
      snackPage.saveError = String(err);
      console.warn('snackstand: the progress could not be stored in the browser: ' + err);
    } else {
      snackPage.savesStored++;
    }
    if (snackStoreAgain) {
      snackStoreAgain = false;
      Module['snackStoreSaves']();
    } else {
      snackPage.storing = false;
    }
  });
};

// Browsers let a page play sound only after a tap, click or key. SDL resumes
// its audio on those as well; the game starts short sounds only from then on.
Module['snackSoundAllowed'] = false;
(function () {
  var kinds = ['pointerdown', 'touchend', 'mousedown', 'keydown'];
  function allow() {
    Module['snackSoundAllowed'] = true;
    snackPage.soundAllowed = true;
    var ctx = typeof SDL2 !== 'undefined' && SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
    kinds.forEach(function (k) { window.removeEventListener(k, allow, true); });
  }
  kinds.forEach(function (k) { window.addEventListener(k, allow, true); });
})();

// A hidden page gets no frames: tell the game at once so it pauses and saves.
(function () {
  var hidden = false;
  function tell(nowHidden) {
    if (nowHidden === hidden || !Module['_snack_web_page_hidden'] || !runtimeInitialized) return;
    hidden = nowHidden;
    Module['_snack_web_page_hidden'](nowHidden ? 1 : 0);
  }
  document.addEventListener('visibilitychange', function () { tell(document.visibilityState === 'hidden'); });
  window.addEventListener('pagehide', function () { tell(true); });
  window.addEventListener('pageshow', function () { tell(document.visibilityState === 'hidden'); });
})();
