// Browser-side helpers of src/platform/web, linked with --js-library.
mergeInto(LibraryManager.library, {
  // The save folder on IndexedDB. Write-backs are coalesced: FS.syncfs must not run twice at
  // once, so a request during a write-back runs one more when it ends.
  $BrackenholtSave: {
    folder: null,
    ready: false,
    synced: false,
    lockDecided: false,
    // Whether this tab holds the save: a tab that does not must never write the folder back,
    // or its old copy would overwrite the other tab's progress.
    held: false,
    busy: false,
    again: false,
    flushes: 0,
    failures: 0,
    flush: function() {
      if (!BrackenholtSave.ready || !BrackenholtSave.held) return;
      if (BrackenholtSave.busy) {
        BrackenholtSave.again = true;
        return;
      }
      BrackenholtSave.busy = true;
      FS.syncfs(false, function(error) {
        BrackenholtSave.busy = false;
        if (error) {
          BrackenholtSave.failures++;
          err('brackenholt: saving to the browser storage failed: ' + error);
        } else {
          BrackenholtSave.flushes++;
        }
        if (BrackenholtSave.again) {
          BrackenholtSave.again = false;
          BrackenholtSave.flush();
        }
      });
    }
  },

  brackenholt_save_mount__deps: ['$BrackenholtSave', '$FS', '$IDBFS'],
  brackenholt_save_mount: function(pathPointer) {
    var path = UTF8ToString(pathPointer);
    if (BrackenholtSave.folder !== null) return;
    BrackenholtSave.folder = path;
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    var decide = function() { BrackenholtSave.ready = BrackenholtSave.synced && BrackenholtSave.lockDecided; };
    FS.syncfs(true, function(error) {
      // Without IndexedDB (a private window, say) the game still runs; saves last the session.
      if (error) err('brackenholt: the browser storage cannot be read, saves last this session only: ' + error);
      BrackenholtSave.synced = true;
      decide();
    });
    // One game per save across the tabs of this site: the first takes the lock for its page's
    // life (the browser lets go of it when the tab goes); the others read the save and keep
    // nothing. Without the Web Locks API (an insecure http page) the tab saves as before.
    var settle = function(held) {
      BrackenholtSave.held = held;
      BrackenholtSave.lockDecided = true;
      decide();
    };
    if (typeof navigator !== 'undefined' && navigator.locks && navigator.locks.request) {
      navigator.locks.request('brackenholt-save:' + path, {ifAvailable: true}, function(lock) {
        settle(lock !== null);
        return lock ? new Promise(function() {}) : undefined;
      }).catch(function() { settle(true); });
    } else {
      settle(true);
    }
    // The game keeps what must survive the page first (a run in progress), then it is written back.
    var flushWhenHidden = function() {
      if (typeof Module !== 'undefined' && Module._brackenholt_page_hidden) Module._brackenholt_page_hidden();
      BrackenholtSave.flush();
    };
    window.addEventListener('pagehide', flushWhenHidden);
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState === 'hidden') flushWhenHidden();
    });
  },

  brackenholt_save_ready__deps: ['$BrackenholtSave'],
  brackenholt_save_ready: function() { return BrackenholtSave.ready ? 1 : 0; },

  brackenholt_save_lock_held__deps: ['$BrackenholtSave'],
  brackenholt_save_lock_held: function() { return BrackenholtSave.held ? 1 : 0; },

  brackenholt_save_flush__deps: ['$BrackenholtSave'],
  brackenholt_save_flush: function() { BrackenholtSave.flush(); },

  brackenholt_save_pending__deps: ['$BrackenholtSave'],
  brackenholt_save_pending: function() { return (BrackenholtSave.busy || BrackenholtSave.again) ? 1 : 0; },

  brackenholt_save_completed__deps: ['$BrackenholtSave'],
  brackenholt_save_completed: function() { return BrackenholtSave.flushes; },

  // Values for browser tests, readable as window.brackenholt.state.
  brackenholt_publish_test_value: function(keyPointer, valuePointer) {
    var page = window.brackenholt = window.brackenholt || {};
    page.state = page.state || {};
    page.state[UTF8ToString(keyPointer)] = UTF8ToString(valuePointer);
  },

  // The page's safe-area insets in CSS pixels, read from an element padded by them
  // (index.html) and read again only after a resize, since a style read costs a layout.
  $BrackenholtSafeArea: {
    insets: null,
    read: function() {
      var probe = document.getElementById('safe-area');
      if (!probe) return [0, 0, 0, 0];
      var style = getComputedStyle(probe);
      return [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom].map(function(v) {
        return parseFloat(v) || 0;
      });
    }
  },
  brackenholt_safe_area_inset__deps: ['$BrackenholtSafeArea'],
  brackenholt_safe_area_inset: function(edge) {
    var area = BrackenholtSafeArea;
    if (area.insets === null) {
      area.insets = area.read();
      window.addEventListener('resize', function() { area.insets = null; }, { once: true });
    }
    return area.insets[edge] || 0;
  },

  brackenholt_can_vibrate: function() {
    return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
  },
  brackenholt_vibrate: function(milliseconds) {
    // A page the player has not touched yet may not vibrate: the browser refuses quietly.
    try { if (typeof navigator.vibrate === 'function') navigator.vibrate(milliseconds); } catch (e) {}
  },

  // The Screen Wake Lock, held while the game asks; the browser drops it when the page is
  // hidden, so it is asked for again when the page comes back.
  $BrackenholtWake: {
    wanted: false,
    sentinel: null,
    pending: false,
    watching: false,
    update: function() {
      var wake = BrackenholtWake;
      if (!('wakeLock' in navigator)) return;
      if (wake.wanted && !wake.sentinel && !wake.pending && document.visibilityState === 'visible') {
        wake.pending = true;
        navigator.wakeLock.request('screen').then(function(sentinel) {
          wake.pending = false;
          wake.sentinel = sentinel;
          sentinel.addEventListener('release', function() { if (wake.sentinel === sentinel) wake.sentinel = null; });
          if (!wake.wanted) wake.update();
        }, function() { wake.pending = false; });
      } else if (!wake.wanted && wake.sentinel) {
        var held = wake.sentinel;
        wake.sentinel = null;
        held.release().catch(function() {});
      }
    }
  },
  brackenholt_wake_lock__deps: ['$BrackenholtWake'],
  brackenholt_wake_lock: function(hold) {
    var wake = BrackenholtWake;
    wake.wanted = !!hold;
    if (!wake.watching) {
      wake.watching = true;
      document.addEventListener('visibilitychange', function() { wake.update(); });
    }
    wake.update();
  },

  brackenholt_window_css_width: function() { return window.innerWidth; },
  brackenholt_window_css_height: function() { return window.innerHeight; },

  // SDL sizes the back buffer by this ratio; phones with a ratio of 3 would pay for 2.25
  // times the pixels of ratio 2 with nothing to show for it. Replaces emscripten's version.
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, 2.0);
  }
});
