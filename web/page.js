// Treadfire's page: loads the game (treadfire.js, .wasm, .data) with a progress bar, mounts the
// save folder on IndexedDB before the game starts, keeps the game to one tab, wakes the sound
// on the first touch, and shows on the page what went wrong when something does.
'use strict';
(function () {
  const SAVE_DIR = '/save';
  const LOCK_NAME = 'treadfire-save';
  const cover = document.getElementById('cover');
  const fill = document.getElementById('fill');
  const message = document.getElementById('message');
  const canvas = document.getElementById('canvas');
  const build = window.TREADFIRE_BUILD || { version: 'dev', sizes: {} };
  const errorLines = [];  // the game's last lines on stderr, shown with a failure
  let failed = false;

  function show(text, kind) {
    cover.className = kind || '';
    message.textContent = text;
  }
  function fail(text) {
    if (failed) return;
    failed = true;
    const detail = errorLines.length ? '\n\n' + errorLines.join('\n') : '';
    show(text + detail, 'error');
  }

  // Progress: bytes of the wasm and of the data file over both sizes (the build writes them in).
  const loaded = { wasm: 0, data: 0 };
  const totalBytes = (build.sizes['treadfire.wasm'] || 0) + (build.sizes['treadfire.data'] || 0);
  function showProgress() {
    if (totalBytes > 0) fill.style.width = Math.min(100, (100 * (loaded.wasm + loaded.data)) / totalBytes) + '%';
  }
  function countWasmBytes(reader) {
    reader.read().then(({ done, value }) => {
      if (done) return;
      loaded.wasm += value.length;
      showProgress();
      countWasmBytes(reader);
    }).catch(() => {});
  }

  // Sound: browsers start audio contexts suspended until a gesture, and iOS counts only some
  // (touchend, click), so every context the game makes is resumed on each of them until it runs.
  const audioContexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    const Tracked = function (options) {
      const ctx = new NativeAudioContext(options);
      audioContexts.push(ctx);
      return ctx;
    };
    Tracked.prototype = NativeAudioContext.prototype;
    window.AudioContext = Tracked;
    if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  }
  function wakeAudio() {
    for (const ctx of audioContexts) if (ctx.state === 'suspended' || ctx.state === 'interrupted') ctx.resume().catch(() => {});
  }
  for (const type of ['touchstart', 'touchend', 'mousedown', 'click', 'keydown'])
    document.addEventListener(type, wakeAudio, { capture: true, passive: true });

  // Saves: the game writes its SQLite file under SAVE_DIR (in memory); after commits the game
  // asks for a copy to IndexedDB. One copy runs at a time, and a commit during a copy asks
  // for one more after it, so the last commit always reaches IndexedDB.
  const saves = {
    ready: false, inFlight: false, again: false, copies: 0,
    changed() {
      if (!this.ready) return;
      if (this.inFlight) { this.again = true; return; }
      this.inFlight = true;
      window.Module.FS.syncfs(false, (err) => {
        this.inFlight = false;
        this.copies++;
        if (err) console.warn('Treadfire: the save could not be copied to IndexedDB', err);
        if (this.again) { this.again = false; this.changed(); }
      });
    },
    get idle() { return this.ready && !this.inFlight && !this.again; },
  };
  function mountSaves(module) {
    const FS = module.FS;
    FS.mkdir(SAVE_DIR);
    try {
      FS.mount(FS.filesystems.IDBFS, {}, SAVE_DIR);
    } catch (e) {
      console.warn('Treadfire: no IndexedDB, progress will not be kept', e);
      return;
    }
    module.addRunDependency('treadfire-saves');
    // main waits for the stored save to be read back.
    FS.syncfs(true, (err) => {
      if (err) console.warn('Treadfire: the stored save could not be read', err);
      saves.ready = true;
      mark('save read back');
      module.removeRunDependency('treadfire-saves');
    });
  }

  function mark(step) {
    (window.Module.treadfireMarks = window.Module.treadfireMarks || []).push([step, performance.now()]);
  }

  window.Module = {
    canvas,
    arguments: ['--save-dir', SAVE_DIR],
    preRun: [mountSaves],
    print: (text) => console.log(text),
    printErr: (text) => {
      console.warn(text);
      errorLines.push(text);
      if (errorLines.length > 6) errorLines.shift();
    },
    setStatus: (text) => {
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m) { loaded.data = Number(m[1]); showProgress(); }
    },
    // The module was compiling since the game started to load (see compileWasm); here it
    // only meets its imports.
    instantiateWasm(imports, receive) {
      wasmModule
        .then((module) => WebAssembly.instantiate(module, imports).then((instance) => {
          mark('wasm compiled');
          receive(instance, module);
        }))
        .catch((e) => fail('Treadfire could not load: ' + (e && e.message ? e.message : e)));
      return {};
    },
    onAbort: (what) => fail('Treadfire stopped: ' + what),
    onExit: (code) => { if (code !== 0) fail('Treadfire could not start (status ' + code + ').'); },
    onFirstFrame: () => {
      window.treadfireFirstFrameMs = performance.now();
      cover.className = 'gone';
    },
    onGameEnded: (code) => {
      if (code === 0) show('Treadfire has closed. Reload the page to play again.', '');
      else fail('Treadfire stopped (status ' + code + ').');
    },
    treadfireSaves: saves,
  };

  // For the page's tests and for curious players in the console.
  window.treadfire = {
    build,
    saves,
    // Start-up steps as [name, milliseconds since navigation], the game's own among them.
    startup: () => (window.Module.treadfireMarks || []).map(([name, ms]) => [name, Math.round(ms)]),
    state: () => JSON.parse(window.Module.UTF8ToString(window.Module._TreadfireDebugState())),
  };

  window.addEventListener('error', (e) => fail('Treadfire stopped: ' + (e.message || 'script error')));
  window.addEventListener('unhandledrejection', (e) => fail('Treadfire stopped: ' + (e.reason && e.reason.message || e.reason)));

  // The wasm is compiled while it streams in, from the moment the game starts to load: the
  // compiler needs no imports, so it does not wait for treadfire.js to arrive and run. A copy
  // of the stream is counted for the progress bar: the compiler reads its own without waiting
  // for this page's script.
  let wasmModule = null;
  function compileWasm() {
    return fetch('treadfire.wasm', { credentials: 'same-origin' }).then((response) => {
      if (!response.ok) throw new Error('treadfire.wasm: HTTP ' + response.status);
      countWasmBytes(response.clone().body.getReader());
      return WebAssembly.compileStreaming(response);
    });
  }

  function startGame() {
    wasmModule = compileWasm();
    wasmModule.catch(() => {});  // reported when the game asks for it
    show('Loading…', '');
    const script = document.createElement('script');
    script.src = 'treadfire.js';
    script.onerror = () => fail('Treadfire could not load: treadfire.js is missing.');
    document.body.appendChild(script);

    // An installed game has no browser back button of its own: the phone's back gesture is
    // the game's back key. In a tab the back button keeps leaving the page.
    if (window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches) {
      history.pushState({ treadfire: true }, '');
      window.addEventListener('popstate', () => {
        if (window.Module._TreadfireBackKey) window.Module._TreadfireBackKey();
        history.pushState({ treadfire: true }, '');
      });
    }
  }

  // One tab at a time: each copies its whole save over the other's, so a second tab would
  // throw away the first one's progress. The second tab waits and starts when the first closes.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => {
      if (!lock) {
        show('Treadfire is already open in another tab or window.\n' +
             'Close it there to play here: two copies would overwrite each other\'s progress.', 'blocked');
        navigator.locks.request(LOCK_NAME, () => { location.reload(); return new Promise(() => {}); });
        return undefined;
      }
      startGame();
      return new Promise(() => {});  // held for the life of the page
    });
  } else {
    startGame();
  }

  // Offline and installable: the service worker keeps this build's files.
  if ('serviceWorker' in navigator && (location.protocol === 'https:' || location.hostname === 'localhost' ||
                                       location.hostname === '127.0.0.1')) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('Treadfire: no offline copy', e));
    });
  }
})();
