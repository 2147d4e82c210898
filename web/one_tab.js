// One tab plays at a time. Each tab keeps the progress in memory and writes
// all of it when it saves, so two tabs playing at once would overwrite each
// other's progress with what they loaded. The playing tab holds a lock (the
// Web Locks API; where a browser lacks it, the tabs ask each other over a
// BroadcastChannel). Another tab shows "Snack Stand is open in another tab"
// and waits until the player presses "Play here": the playing tab then saves,
// stops, and lets go of the lock once its save is in IndexedDB; the new tab
// loads the progress only after that. A lock dies with its page, so a
// crashed tab holds nothing; a tab that hangs is taken over after a while.
// Every write into the storage also checks the owner's name in localStorage:
// a tab that lost the game (however it happened) never writes again.
var snackTabs = (function () {
  var lockName = 'snackstand-game';
  var ownerKey = 'snackstand-owner';
  var playHereKey = 'snackstand-play-here';
  var me = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
  var locks = typeof navigator !== 'undefined' && navigator.locks && navigator.locks.request ? navigator.locks : null;
  var channel = null;
  try {
    channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('snackstand') : null;
  } catch (e) {}
  var state = 'waiting';  // waiting | taking | playing | stopping | stopped
  var loadProgress = null;  // the first grant loads the progress and starts the game
  var started = false;
  var letGo = null;  // resolves the held lock's promise
  var granted = false;
  var answered = false;  // fallback: another tab said it plays
  var released = null;   // fallback: what the taker does when the player lets go
  snackPage.tabLock = locks ? 'web locks' : channel ? 'broadcast channel' : 'none';

  function say(what) {
    state = what;
    snackPage.tab = what;
  }

  function owner() {
    try { return localStorage.getItem(ownerKey); } catch (e) { return null; }
  }

  function play() {
    say('playing');
    try { localStorage.setItem(ownerKey, me); } catch (e) {}
    if (Module['snackOtherTab']) Module['snackOtherTab'](false);
    if (!started) {
      started = true;
      var go = loadProgress;
      loadProgress = null;
      if (go) go();
    }
  }

  function hold() {
    if (granted) return undefined;  // an older request granted late: let go at once
    granted = true;
    return new Promise(function (resolve) {
      letGo = resolve;
      play();
    });
  }

  function showCard() {
    if (Module['snackOtherTab']) Module['snackOtherTab'](true);
  }

  // The lock was taken from this tab (it did not answer in time): stop
  // without saving; what it holds in memory is not the latest.
  function lost(err) {
    if (err && err.name !== 'AbortError') console.warn('snackstand: the game lock failed: ' + err);
    if (state === 'playing' || state === 'stopping') {
      say('stopped');
      if (Module['_snack_web_stop'] && runtimeInitialized) {
        snackLocked = true;
        Module['_snack_web_stop']();
      }
      showCard();
    }
  }
  var snackLocked = false;  // set while the game's last save must not reach the storage

  // The player asked for the game in another tab: save, stop, let go.
  function giveUp() {
    if (state !== 'playing') return;
    say('stopping');
    if (Module['_snack_web_stop'] && runtimeInitialized) Module['_snack_web_stop']();
    var audio = Module['SDL2'] && Module['SDL2'].audioContext;
    if (audio && audio.suspend) audio.suspend().catch(function () {});
    (function whenStored() {
      if (snackStoring || Object.keys(snackUnstored).length) return setTimeout(whenStored, 20);
      say('stopped');
      granted = false;
      showCard();
      if (letGo) {
        var done = letGo;
        letGo = null;
        done();
      }
      if (channel) channel.postMessage({ type: 'released', from: me });
    })();
  }

  if (channel) {
    channel.onmessage = function (e) {
      var m = e.data || {};
      if (m.from === me) return;
      if (m.type === 'who' && state === 'playing') channel.postMessage({ type: 'playing', from: me });
      else if (m.type === 'playing') answered = true;
      else if (m.type === 'take') giveUp();
      else if (m.type === 'released' && released) {
        var r = released;
        released = null;
        r();
      }
    };
  }

  // "Play here": take the game from the other tab.
  function take() {
    if (state === 'taking' || state === 'playing') return;
    if (started) {
      // This tab played before: what it has in memory is old. A fresh load
      // takes the game at once.
      try { sessionStorage.setItem(playHereKey, '1'); } catch (e) {}
      location.reload();
      return;
    }
    say('taking');
    if (channel) channel.postMessage({ type: 'take', from: me });
    if (locks) {
      locks.request(lockName, hold).catch(lost);
      // A tab that does not let go within a few seconds hangs: take the lock
      // from it (its own checks keep it from writing afterwards).
      setTimeout(function () {
        if (state === 'taking') locks.request(lockName, { steal: true }, hold).catch(lost);
      }, 5000);
    } else {
      var timer = setTimeout(function () { released = null; play(); }, 3000);
      released = function () { clearTimeout(timer); play(); };
    }
  }

  function start(load) {
    loadProgress = load;
    var playHere = false;
    try {
      playHere = sessionStorage.getItem(playHereKey) === '1';
      sessionStorage.removeItem(playHereKey);
    } catch (e) {}
    if (playHere) return take();
    if (locks) {
      locks.request(lockName, { ifAvailable: true }, function (lock) {
        if (lock) return hold();
        // Held: by a tab that plays (it answers), or by a page on its way out
        // (this very tab reloading) or one that hangs, which do not: then
        // this tab waits for the lock as "Play here" does.
        if (!channel) {
          say('waiting');
          showCard();
          return undefined;
        }
        answered = false;
        channel.postMessage({ type: 'who', from: me });
        setTimeout(function () {
          if (answered) {
            say('waiting');
            showCard();
          } else {
            take();
          }
        }, 500);
        return undefined;
      }).catch(lost);
    } else if (channel) {
      channel.postMessage({ type: 'who', from: me });
      setTimeout(function () {
        if (answered) {
          say('waiting');
          showCard();
        } else {
          play();
        }
      }, 400);
    } else {
      play();
    }
  }

  return {
    start: start,
    take: take,
    // The game may start: this tab holds it.
    mayStart: function () { return state === 'playing'; },
    // The storage may be written: this tab holds the game (or is saving on
    // its way out), and no other tab took it since.
    mayWrite: function () {
      if (snackLocked) return false;
      if (state !== 'playing' && state !== 'stopping') return false;
      var o = owner();
      if (o === null || o === me) return true;
      setTimeout(lost, 0);  // two tabs started at once; the later one plays
      return false;
    }
  };
})();
Module['snackTakeHere'] = snackTabs.take;
Module['snackMayStart'] = snackTabs.mayStart;
