// Page glue, run before the game: loading progress, the data folder over IndexedDB (and the browser
// asked to keep it), sound unlocked by the first touch, the level pictures and the offline copy after the
// first frame, and the few hooks the browser test reads (first frame, frame times, saves).
(function () {
  var bar = document.getElementById('bar');
  var status = document.getElementById('status');
  var loading = document.getElementById('loading');
  var parts = { wasm: { loaded: 0, total: 0 }, data: { loaded: 0, total: 0 } };

  function showProgress() {
    var loaded = parts.wasm.loaded + parts.data.loaded;
    var total = parts.wasm.total + parts.data.total;
    if (!bar || total <= 0) return;
    var percent = Math.min(100, Math.round((100 * loaded) / total));
    bar.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
  }

  function fail(text) {
    if (status) status.textContent = text;
    if (loading) loading.className = 'failed';
  }

  // The resources package reports "Downloading data... (loaded/total)".
  Module.setStatus = function (text) {
    var counts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (counts) {
      parts.data.loaded = +counts[1];
      parts.data.total = +counts[2];
      showProgress();
    }
  };

  // The code streams into the compiler as it arrives; counting the bytes on the way feeds the bar.
  Module.instantiateWasm = function (imports, receiveInstance) {
    fetch('penstroke.wasm', { credentials: 'same-origin' })
      .then(function (response) {
        if (!response.ok) throw new Error('penstroke.wasm: HTTP ' + response.status);
        parts.wasm.total = +response.headers.get('Content-Length') || 0;
        var counting = new TransformStream({
          transform: function (chunk, controller) {
            parts.wasm.loaded += chunk.byteLength;
            showProgress();
            controller.enqueue(chunk);
          },
        });
        var counted = new Response(response.body.pipeThrough(counting), { headers: { 'Content-Type': 'application/wasm' } });
        return WebAssembly.instantiateStreaming(counted, imports);
      })
      .then(function (result) {
        receiveInstance(result.instance, result.module);
      })
      .catch(function (error) {
        console.error('The game could not be loaded: ' + error);
        fail('The game could not be loaded.');
      });
    return {};
  };

  // The level pictures (web/finish-page.py packs them), asked for after the first frame or when the game
  // first waits for them: the game scene waits until they are written into /resources, as it cannot
  // open a level without them. A failed download is tried again, sooner once the browser is back
  // online, while the start screen stays.
  var picturesAskedFor = false;
  var picturesIn = false;
  var picturesRetry = { delayMs: 1000, timer: 0, waiting: false };
  Module.penstrokeResourcesArriving = function () {
    if (!picturesAskedFor) loadLevelPictures();
    return !picturesIn;
  };
  function fetchOk(name, kind) {
    return fetch(name, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
      return response[kind]();
    });
  }
  function loadLevelPictures() {
    picturesAskedFor = true;
    picturesRetry.waiting = false;
    clearTimeout(picturesRetry.timer);
    Promise.all([fetchOk('penstroke-levels.json', 'json'), fetchOk('penstroke-levels.data', 'arrayBuffer')])
      .then(function (parts) {
        var bytes = new Uint8Array(parts[1]);
        parts[0].files.forEach(function (file) {
          FS.mkdirTree(file[0].slice(0, file[0].lastIndexOf('/')));
          FS.writeFile(file[0], bytes.subarray(file[1], file[2]));
        });
        picturesIn = true;
        console.log('Level pictures in: ' + parts[0].files.length + ' files');
      })
      .catch(function (error) {
        var seconds = picturesRetry.delayMs / 1000;
        console.error('The level pictures could not be loaded (trying again in ' + seconds + ' s): ' + error);
        picturesRetry.waiting = true;
        picturesRetry.timer = setTimeout(loadLevelPictures, picturesRetry.delayMs);
        picturesRetry.delayMs = Math.min(2 * picturesRetry.delayMs, 30000);
      });
  }
  window.addEventListener('online', function () {
    if (picturesRetry.waiting) loadLevelPictures();
  });

  // The offline copy (web/service-worker.js). Registered after the first frame, so it never delays it.
  Module.penstrokeFromOfflineCopy = !!(navigator.serviceWorker && navigator.serviceWorker.controller);
  function keepOfflineCopy() {
    if (!navigator.serviceWorker) {
      console.warn('This browser keeps no offline copy of the game (no service workers here)');
      return;
    }
    navigator.serviceWorker.register('service-worker.js').catch(function (error) {
      console.error('The offline copy could not be set up: ' + error);
    });
  }

  Module.onAbort = function () {
    fail('The game stopped with an error.');
  };

  var stamp = document.querySelector('meta[name="penstroke-build"]');
  Module.penstrokeBuild = stamp ? stamp.content : '';

  // The game's log goes to the console; its first-frame line also ends the loading screen and starts
  // what the first frame did not need.
  Module.print = function (text) {
    console.log(text);
    if (Module.penstrokeFirstFrameAt === undefined && text.indexOf('First frame shown') >= 0) {
      Module.penstrokeFirstFrameAt = performance.now();
      if (loading) loading.style.display = 'none';
      if (!picturesAskedFor) loadLevelPictures();
      keepOfflineCopy();
    }
  };
  Module.printErr = function (text) {
    console.warn(text);
  };

  // Progress: /data is kept in IndexedDB. It is read before the game starts, and written back after
  // every durable write of the settings store (penstrokeSaveData) and when the page is hidden.
  var saving = false;
  var saveAgain = false;
  Module.penstrokeSaves = 0;
  Module.penstrokeSavesStarted = 0;
  // Browsers clear the storage of sites they were not asked to keep (some after a week away), and
  // grant the request to a site the player uses: so it is asked once a level is solved.
  function keepStorageOnceSolved() {
    if (Module.penstrokePersisted !== undefined || !(Module._penstroke_levels_solved() > 0)) return;
    Module.penstrokePersisted = null; // asking
    if (!navigator.storage || !navigator.storage.persist) {
      Module.penstrokePersisted = false;
      console.warn("This browser cannot be asked to keep the game's storage");
      return;
    }
    navigator.storage.persist().then(
      function (kept) {
        Module.penstrokePersisted = kept;
        console.log(kept
          ? "Asked the browser to keep the game's storage: it will"
          : "Asked the browser to keep the game's storage: it would not (progress may be cleared when space runs short)");
      },
      function (error) {
        Module.penstrokePersisted = false;
        console.warn("Asking the browser to keep the game's storage failed: " + error);
      });
  }
  Module.penstrokeSaving = function () {
    return saving || saveAgain;
  };
  Module.penstrokeSaveData = function () {
    if (saving) {
      saveAgain = true;
      return;
    }
    saving = true;
    Module.penstrokeSavesStarted++;
    FS.syncfs(false, function (error) {
      saving = false;
      if (error) console.error('Progress could not be written to browser storage: ' + error);
      else {
        Module.penstrokeSaves++;
        keepStorageOnceSolved();
      }
      if (saveAgain) {
        saveAgain = false;
        Module.penstrokeSaveData();
      }
    });
  };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('penstroke-data');
    FS.syncfs(true, function (error) {
      if (error) console.error('Saved progress could not be read from browser storage (starting afresh): ' + error);
      removeRunDependency('penstroke-data');
    });
  });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module.penstrokeSaveData) Module.penstrokeSaveData();
  });

  // Browsers start sound only from a gesture: the first touch (or click, or key) resumes it.
  function resumeSound() {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeSound, { capture: true });
  });

  // Frame times while penstrokeFrameTimes is an array (the browser test measures a stroke with it).
  var frameStart = 0;
  Module.preMainLoop = function () {
    frameStart = performance.now();
  };
  Module.postMainLoop = function () {
    if (Array.isArray(Module.penstrokeFrameTimes)) Module.penstrokeFrameTimes.push(performance.now() - frameStart);
  };
})();
