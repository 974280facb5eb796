// The page around the app: loading screen, persistent data folder, sounds,
// language, scripts, and the hooks the browser tests use.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const script = params.get('script');
  const lang = params.get('lang');
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const bar = document.querySelector('#bar div');
  const notice = document.getElementById('notice');
  const scriptOut = document.getElementById('script');
  const DATA = '/data';

  function showNotice(text) {
    notice.textContent = text;
    notice.style.display = 'block';
    setTimeout(() => { notice.style.display = 'none'; }, 8000);
  }

  // The app's log has "error:" lines on its error stream; those are the page's errors.
  function printErr(line) {
    if (/^error:/.test(line)) console.error(line); else console.log(line);
  }
  const output = [];
  function print(line) {
    if (script !== null) output.push(line);
    console.log(line);
  }

  // Data folder on the browser's persistent storage. Every change under it is
  // written through at once; writes in one frame share one sync.
  const storage = { ok: true, syncing: false, again: false, waiters: [], told: false };
  function storageRefused(err) {
    storage.ok = false;
    if (!storage.told) {
      storage.told = true;
      console.warn('Storage refused: ' + err);
      showNotice('This browser does not let Orvalis keep data here (private mode or no space left): ' +
                 'you can play, but progress is not kept after this visit.');
    }
  }
  function settle() {
    if (storage.syncing || storage.again) return;
    storage.waiters.splice(0).forEach((w) => w());
  }
  function syncNow() {
    if (!storage.ok) { settle(); return; }
    if (storage.syncing) { storage.again = true; return; }
    storage.syncing = true;
    setTimeout(() => FS.syncfs(false, (err) => {
      storage.syncing = false;
      if (err) storageRefused(err);
      if (storage.again) { storage.again = false; syncNow(); } else settle();
    }), 0);
  }
  function underData(path) { return typeof path === 'string' && (path === DATA || path.startsWith(DATA + '/')); }
  function watchWrites() {
    const wrap = (name, pathOf) => {
      const orig = FS[name];
      FS[name] = function () {
        const r = orig.apply(this, arguments);
        if (underData(pathOf.apply(null, arguments))) syncNow();
        return r;
      };
    };
    wrap('write', (stream) => stream && stream.path);
    wrap('rename', (from, to) => underData(from) ? from : to);
    wrap('unlink', (p) => p);
    wrap('rmdir', (p) => p);
  }

  function mountData() {
    FS.mkdir(DATA);
    if (script !== null) return;  // a script runs in a fresh folder of its own
    try {
      if (!window.indexedDB) throw new Error('no indexedDB');
      FS.mount(IDBFS, {}, DATA);
    } catch (e) {
      storageRefused(e.message || e);
      return;
    }
    Module.addRunDependency('data');
    let finished = false;
    const done = (err) => {
      if (finished) return;
      finished = true;
      if (err) storageRefused(err.message || err);
      watchWrites();
      Module.removeRunDependency('data');
    };
    try { FS.syncfs(true, done); } catch (e) { done(e); }
    // A browser that never answers must not keep the game from starting.
    setTimeout(() => done(new Error('storage did not answer')), 4000);
  }

  // The sound files are made in a worker after the first frame.
  let soundsStarted = false;
  function startSounds() {
    if (soundsStarted || script !== null) return;
    soundsStarted = true;
    try { FS.mkdir('/sounds'); } catch (e) { /* already there */ }
    const w = new Worker('sounds-worker.js');
    w.onmessage = (e) => {
      if (e.data.error) console.error(e.data.error);
      else if (e.data.done) { Module.soundsReady = true; w.terminate(); }
      else {
        // Written under a temporary name, so the app never reads half a file.
        FS.writeFile('/sounds/' + e.data.name + '.part', e.data.bytes);
        FS.rename('/sounds/' + e.data.name + '.part', '/sounds/' + e.data.name);
      }
    };
  }

  const args = [];
  if (script !== null) args.push('--script', '/script.txt');
  else args.push('--data-dir', DATA);
  if (lang) args.push('--lang', lang);
  if (params.get('seed')) args.push('--seed', params.get('seed'));
  if (params.get('ads')) args.push('--ads', params.get('ads'));

  window.Module = {
    canvas,
    arguments: args,
    print,
    printErr,
    preRun: [() => {
      ENV.ORVALIS_ASSET_DIR = '/assets';
      if (script !== null) FS.writeFile('/script.txt', script);
      mountData();
    }],
    setStatus(text) {
      const m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) bar.style.width = (100 * Number(m[1]) / Number(m[3])).toFixed(1) + '%';
    },
    monitorRunDependencies() {},
    onRuntimeInitialized() {
      bar.style.width = '100%';
      loading.style.display = 'none';
      if (script === null) requestAnimationFrame(() => requestAnimationFrame(startSounds));
    },
    onScriptDone(code) {
      Module.scriptResult = { code, output: output.join('\n') };
      scriptOut.textContent = output.join('\n') + '\n\nexit code ' + code;
      scriptOut.style.display = 'block';
    },
    // A page cannot close itself: say so, and offer to start again.
    onAppQuit() {
      loading.innerHTML = '';
      const a = document.createElement('a');
      a.href = location.href;
      a.textContent = 'Orvalis has closed. Tap here to play again.';
      a.style.color = '#e8eef4';
      loading.appendChild(a);
      loading.style.display = 'flex';
    },
    // For tests: resolves once every change so far is on the persistent storage.
    whenSynced() { return new Promise((res) => { storage.waiters.push(res); settle(); }); },
    storageOk() { return storage.ok; },
    // For tests: the page point of an object ({x, y} in CSS pixels from the canvas's top left), or null.
    locate(path) {
      const xy = Module._malloc(8);
      const ok = Module.ccall('orv_web_locate', 'number', ['string', 'number'], [path, xy]);
      const out = ok ? { x: Module.HEAPF32[xy >> 2], y: Module.HEAPF32[(xy >> 2) + 1] } : null;
      Module._free(xy);
      return out;
    },
    text(path) { return Module.ccall('orv_web_text', 'string', ['string'], [path]); },
    // For measurements: animation frames seen, engine frames run, pictures drawn, the
    // time in engine frames and the longest frame since the last reading.
    counts() {
      const p = Module._malloc(40);
      Module.ccall('orv_web_counts', null, ['number'], [p]);
      const f = (i) => Module.HEAPF64[(p >> 3) + i];
      const out = { callbacks: f(0), frames: f(1), drawn: f(2), frameMs: f(3), maxFrameMs: f(4) };
      Module._free(p);
      return out;
    },
    onFirstFrame() { Module.firstFrameAt = performance.now(); },
    scene() { return Module.ccall('orv_web_scene', 'string', [], []); },
    describe(path) { return Module.ccall('orv_web_describe', 'string', ['string'], [path]); },
    findCaption(root, caption) { return Module.ccall('orv_web_find_caption', 'string', ['string', 'string'], [root, caption]); },
  };
  // Running a script is a page load of its own: the same page with ?script=.
  Module.runScript = (text) => { location.search = '?script=' + encodeURIComponent(text); };

  window.addEventListener('error', (e) => console.error('page error: ' + e.message));
  // No page scrolling, rubber band or double-tap zoom; the canvas takes the gestures.
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
  document.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('dblclick', (e) => e.preventDefault());
  if ('serviceWorker' in navigator && script === null && !params.has('nosw'))
    window.addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch(() => {}));
})();
