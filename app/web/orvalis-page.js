// SPDX-License-Identifier: MIT
// The page around the app: loading screen, persistent data folder, sounds,
// language, scripts, and the hooks the browser tests use.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const script = params.get('script');
  // A value the app would refuse is left out (with a warning), so a bad link still plays.
  function checked(name, ok) {
    const v = params.get(name);
    if (v === null || ok(v)) return v;
    console.warn(`Ignoring ?${name}=${v}: not a value Orvalis knows; using the default`);
    return null;
  }
  const lang = checked('lang', (v) => ['en', 'de', 'ru'].includes(v));
  const seed = checked('seed', (v) => /^\d{1,20}$/.test(v) && BigInt(v) <= 18446744073709551615n);
  const ads = checked('ads', (v) => ['instant', 'slow', 'empty', 'failing'].includes(v));
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const bar = document.querySelector('#bar div');
  const notice = document.getElementById('notice');
  const scriptOut = document.getElementById('script');
  const DATA = '/data';
  // The page's own words in the player's language (the app's rule: ?lang=, else the browser's).
  const pageLang = (() => {
    const want = (lang || (navigator.languages && navigator.languages[0]) || navigator.language || 'en').toLowerCase();
    return ['en', 'de', 'ru'].find((l) => want.startsWith(l)) || 'en';
  })();
  function say(en, de, ru) { return pageLang === 'de' ? de : pageLang === 'ru' ? ru : en; }

  // A start that cannot finish says why, in the player's language, with a way to try again.
  let failed = false, quitShown = false;
  function fail(kind, detail) {
    if (failed) return;
    failed = true;
    const why = {
      file: say('A part of Orvalis could not be loaded. Check the connection and try again.',
                'Ein Teil von Orvalis konnte nicht geladen werden. Prüfe die Verbindung und versuche es noch einmal.',
                'Не удалось загрузить часть Orvalis. Проверьте соединение и попробуйте ещё раз.'),
      slow: say('Loading takes too long. Check the connection and try again.',
                'Das Laden dauert zu lange. Prüfe die Verbindung und versuche es noch einmal.',
                'Загрузка идёт слишком долго. Проверьте соединение и попробуйте ещё раз.'),
      wasm: say('This browser cannot run Orvalis (it has no WebAssembly). Try a current browser.',
                'Dieser Browser kann Orvalis nicht ausführen (kein WebAssembly). Versuche einen aktuellen Browser.',
                'Этот браузер не может запустить Orvalis (нет WebAssembly). Попробуйте современный браузер.'),
      draw: say('This browser cannot draw Orvalis (no WebGL and no canvas). Try another browser.',
                'Dieser Browser kann Orvalis nicht zeichnen (kein WebGL und kein Canvas). Versuche einen anderen Browser.',
                'Этот браузер не может отобразить Orvalis (нет WebGL и canvas). Попробуйте другой браузер.'),
      stop: say('Orvalis stopped while starting. Try again.',
                'Orvalis ist beim Start stehen geblieben. Versuche es noch einmal.',
                'Orvalis остановилась при запуске. Попробуйте ещё раз.'),
    }[kind];
    console.warn('Orvalis could not start: ' + kind + (detail ? ' (' + detail + ')' : ''));
    showPage(why, say('Try again', 'Noch einmal', 'Повторить'), () => location.reload());
    window.orvLoadFailure = kind;
  }
  // The page over the canvas, in the app's look: a message and one button.
  function showPage(message, button, action) {
    loading.innerHTML = '';
    loading.className = 'page';
    const img = document.createElement('img');
    img.src = 'orvalis.svg';
    img.alt = '';
    const p = document.createElement('p');
    p.id = 'message';
    p.textContent = message;
    const b = document.createElement('button');
    b.id = 'again';
    b.textContent = button;
    b.addEventListener('click', action);
    loading.append(img, p, b);
    loading.style.display = 'flex';
  }
  window.orvLoadFailed = (what) => fail('file', what);
  document.getElementById('turn').textContent = say('Turn your phone upright to play', 'Dreh dein Handy hochkant zum Spielen',
                                                    'Поверните телефон вертикально, чтобы играть');
  document.getElementById('turn').lang = pageLang;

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
  // written through at once; writes in one frame share one sync. A sync counts only
  // when the browser's write transaction completes: one that aborts (a full quota)
  // is reported to the app, which tells the player, and is tried again at the next
  // save and when the page is hidden; the files stay in memory meanwhile.
  const storage = { ok: true, syncing: false, again: false, failed: false, waiters: [], told: false };
  function storageRefused(err) {
    storage.ok = false;
    if (!storage.told) {
      storage.told = true;
      console.warn('Storage refused: ' + err);
      showNotice(say('This browser does not let Orvalis keep data here (private mode or no space left): ' +
                     'you can play, but progress is not kept after this visit.',
                     'Dieser Browser lässt Orvalis hier keine Daten speichern (privater Modus oder kein Platz): ' +
                     'du kannst spielen, aber der Fortschritt bleibt nach diesem Besuch nicht erhalten.',
                     'Этот браузер не даёт Orvalis хранить данные (приватный режим или нет места): ' +
                     'играть можно, но прогресс после этого визита не сохранится.'));
    }
  }
  // Write transactions of the sync under way, each with how it ended.
  let watched = null;
  if (window.IDBDatabase) {
    const open = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (stores, mode) {
      const t = open.apply(this, arguments);
      if (watched && mode === 'readwrite') {
        const w = { t, end: null }, list = watched;
        w.done = new Promise((res) => {
          const over = (how) => { if (!w.end) { w.end = how; res(); if (list.onEnd) list.onEnd(w); } };
          t.addEventListener('complete', () => over('ok'));
          t.addEventListener('abort', () => over((t.error && t.error.name) || 'AbortError'));
          t.addEventListener('error', () => over((t.error && t.error.name) || 'Error'));
        });
        watched.push(w);
      }
      return t;
    };
  }
  function settle() {
    if (storage.syncing || storage.again) return;
    storage.waiters.splice(0).forEach((w) => w());
  }
  function syncFailed(why) {
    // Told once while it keeps failing: the report itself is written to the log, a save.
    if (storage.failed) return;
    storage.failed = true;
    console.warn('Storage did not take the last save: ' + why);
    const full = /quota/i.test(why) ? 1 : 0;
    try { Module.ccall('orv_web_storage_failed', null, ['number', 'string'], [full, String(why)]); } catch (e) { /* not running */ }
  }
  function syncNow() {
    if (!storage.ok) { settle(); return; }
    if (storage.syncing) { storage.again = true; return; }
    storage.syncing = true;
    setTimeout(() => {
      const mine = watched = [];
      let answered = false;
      const end = (bad) => {
        if (answered) return;
        answered = true;
        clearTimeout(timer);
        if (watched === mine) watched = null;
        storage.syncing = false;
        if (bad) syncFailed(bad); else storage.failed = storage.logDirty = false;
        if (storage.again) { storage.again = false; syncNow(); } else settle();
      };
      // A storage that never answers must not hold every later save.
      const timer = setTimeout(() => end('no answer'), 8000);
      // An aborted write ends the sync at once (the file system may never call back then).
      mine.onEnd = (w) => { if (w.end !== 'ok') end(w.end); };
      const judge = (err) => {
        if (err) { end(String(err.message || err)); return; }
        Promise.all(mine.map((w) => w.done)).then(() => end((mine.find((w) => w.end !== 'ok') || {}).end));
      };
      try { FS.syncfs(false, judge); } catch (e) { judge(e); }
    }, 0);
  }
  // Hidden (another tab, the screen off, the app left): what is not stored yet goes now.
  function flush() {
    if (storage.ok && (storage.failed || storage.again || storage.syncing || storage.logDirty)) syncNow();
  }
  // Sound follows the page: still while it is hidden, on again when it is back.
  function holdSound(hold) {
    if (window.Module && Module.orvAudio) Module.orvAudio.hold(hold);
  }
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) flush();
    holdSound(document.hidden);
  });
  window.addEventListener('pagehide', () => { flush(); holdSound(true); });
  window.addEventListener('pageshow', () => { if (!document.hidden) holdSound(false); });
  function underData(path) { return typeof path === 'string' && (path === DATA || path.startsWith(DATA + '/')); }
  function watchWrites() {
    const wrap = (name, pathOf) => {
      const orig = FS[name];
      FS[name] = function () {
        const r = orig.apply(this, arguments);
        const p = pathOf.apply(null, arguments);
        // The log's lines wait for the next save or the page's hiding: the browser's
        // storage keeps whole files, and a sync for every line would write it whole each time.
        if (typeof p === 'string' && /\/orvalis\.log(\.1)?$/.test(p)) storage.logDirty = true;
        else if (underData(p)) syncNow();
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
        if (Module.orvAudio) Module.orvAudio.arrived('/sounds/' + e.data.name);
      }
    };
  }

  // One tab saves at a time (Web Locks): a second tab says so and offers to play
  // there; taking over stops the first tab's saving and brings in what it stored.
  const tabs = { saving: true, release: null };
  const elsewhere = document.getElementById('elsewhere');
  function webCall(name, ...a) { try { Module['_' + name](...a); } catch (e) { /* not running yet */ } }
  function setSaving(on) {
    tabs.saving = on;
    if (Module.calledRun || runtimeUp) webCall('orv_web_set_saving', on ? 1 : 0);
  }
  function showElsewhere(shown) {
    elsewhere.querySelector('p').textContent = say('Orvalis is open in another tab.', 'Orvalis ist in einem anderen Tab geöffnet.',
                                                   'Orvalis открыта в другой вкладке.');
    elsewhere.querySelector('button').textContent = say('Play here', 'Hier spielen', 'Играть здесь');
    elsewhere.style.display = shown ? 'flex' : 'none';
  }
  // Holds the data lock for as long as this tab plays; another tab that takes it over
  // (steal) ends this hold with an AbortError: this tab stops saving and says so.
  function holdLock(options) {
    navigator.locks.request('orvalis-data', options, (lock) => {
      if (!lock) return null;
      return new Promise((res) => { tabs.release = res; });
    }).then(() => {
      if (!tabs.release) { setSaving(false); showElsewhere(true); }
    }, (e) => {
      if (e && e.name === 'AbortError') { tabs.release = null; setSaving(false); showElsewhere(true); }
    });
  }
  function claimData() {
    if (script !== null || !navigator.locks) return;
    holdLock({ ifAvailable: true });
  }
  function playHere() {
    showElsewhere(false);
    tabs.release = null;
    holdLock({ steal: true });
    const resume = () => { webCall('orv_web_data_changed'); setSaving(true); };
    if (storage.ok) FS.syncfs(true, resume); else resume();
  }
  let runtimeUp = false;
  elsewhere.querySelector('button').addEventListener('click', playHere);

  const args = [];
  if (script !== null) args.push('--script', '/script.txt');
  else args.push('--data-dir', DATA);
  if (lang) args.push('--lang', lang);
  if (seed) args.push('--seed', seed);
  if (ads) args.push('--ads', ads);

  if (typeof WebAssembly !== 'object') { fail('wasm'); return; }
  {
    const probe = document.createElement('canvas');
    if (!probe.getContext('webgl') && !probe.getContext('experimental-webgl') && !document.createElement('canvas').getContext('2d'))
      { fail('draw'); return; }
  }
  // The loading bar covers both downloads, the program and its data.
  const loads = { wasm: [0, 0], data: [0, 0] };
  function progress(kind, got, total) {
    lastProgress = performance.now();
    loads[kind] = [Math.min(got, total), total];
    const sum = (i) => loads.wasm[i] + loads.data[i];
    if (sum(1) > 0) bar.style.width = (100 * sum(0) / sum(1)).toFixed(1) + '%';
  }
  // Loading that stops moving for this long is given up (a stalled server).
  const LOAD_LIMIT_MS = 30000;
  let lastProgress = performance.now();
  const watchdog = setInterval(() => {
    if (Module.calledRun || failed) { clearInterval(watchdog); return; }
    if (performance.now() - lastProgress > LOAD_LIMIT_MS) fail('slow');
  }, 1000);

  window.Module = {
    canvas,
    arguments: args,
    print,
    printErr,
    preRun: [() => {
      ENV.ORVALIS_ASSET_DIR = '/assets';
      if (script !== null) ENV.ORVALIS_NO_SOUND_FILES = '1';  // a script's run makes no sounds
      if (script !== null) FS.writeFile('/script.txt', script);
      mountData();
      claimData();
    }],
    setStatus(text) {
      lastProgress = performance.now();
      const m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) progress('data', Number(m[1]), Number(m[3]));
    },
    // The program itself, compiled while it arrives; its bytes count on the loading bar.
    instantiateWasm(imports, done) {
      fetch('orvalis.wasm').then((r) => {
        if (!r.ok) throw new Error('answered ' + r.status);
        const total = Number(r.headers.get('Content-Length')) || 0;
        let body = r.body;
        if (body && total) {
          const [counted, compiled] = body.tee();
          const reader = counted.getReader();
          let got = 0;
          const pump = () => reader.read().then(({ done: end, value }) => {
            if (end) return;
            got += value.length;
            progress('wasm', got, total);
            pump();
          });
          progress('wasm', 0, total);
          pump();
          body = compiled;
        }
        const typed = new Response(body, { headers: { 'Content-Type': 'application/wasm' } });
        return WebAssembly.instantiateStreaming ? WebAssembly.instantiateStreaming(typed, imports)
          : typed.arrayBuffer().then((b) => WebAssembly.instantiate(b, imports));
      }).then((out) => done(out.instance, out.module), (e) => fail('file', 'orvalis.wasm: ' + e));
      return {};
    },
    monitorRunDependencies() {},
    onAbort(what) { if (!Module.calledRun) fail('stop', String(what)); },
    onExit(code) { if (script === null && code !== 0 && !quitShown) fail('stop', 'exit ' + code); },
    onRuntimeInitialized() {
      runtimeUp = true;
      if (!tabs.saving) webCall('orv_web_set_saving', 0);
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
      quitShown = true;
      flush();
      const kept = storage.ok && !storage.failed;
      showPage(kept ? say('Orvalis has closed. Your progress is kept.', 'Orvalis ist beendet. Dein Fortschritt bleibt erhalten.',
                          'Orvalis закрыта. Ваш прогресс сохранён.')
                    : say('Orvalis has closed.', 'Orvalis ist beendet.', 'Orvalis закрыта.'),
               say('Play again', 'Weiterspielen', 'Играть снова'), () => location.reload());
    },
    // For tests: resolves once every change so far is on the persistent storage.
    whenSynced() { return new Promise((res) => { storage.waiters.push(res); settle(); }); },
    storageOk() { return storage.ok; },
    storageFailed() { return storage.failed; },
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
    // time in engine frames and the longest frame since the last reading, the pictures
    // drawn as a region only and their pixels.
    counts() {
      const p = Module._malloc(56);
      Module.ccall('orv_web_counts', null, ['number'], [p]);
      const f = (i) => Module.HEAPF64[(p >> 3) + i];
      const out = { callbacks: f(0), frames: f(1), drawn: f(2), frameMs: f(3), maxFrameMs: f(4), partial: f(5), partialPixels: f(6) };
      Module._free(p);
      return out;
    },
    // For measurements and checks: every picture drawn whole (true) or only what changed;
    // one whole picture at the next frame; the wall clock held still (true) or running.
    wholeFrames(on) { Module.ccall('orv_web_whole_frames', null, ['number'], [on ? 1 : 0]); },
    redrawAll() { Module.ccall('orv_web_redraw_all', null, [], []); },
    holdClock(on) { Module.ccall('orv_web_hold_clock', null, ['number'], [on ? 1 : 0]); },
    onFirstFrame() { Module.firstFrameAt = performance.now(); },
    scene() { return Module.ccall('orv_web_scene', 'string', [], []); },
    describe(path) { return Module.ccall('orv_web_describe', 'string', ['string'], [path]); },
    findCaption(root, caption) { return Module.ccall('orv_web_find_caption', 'string', ['string', 'string'], [root, caption]); },
  };
  // Running a script is a page load of its own: the same page with ?script=.
  Module.runScript = (text) => { location.search = '?script=' + encodeURIComponent(text); };

  window.addEventListener('error', (e) => {
    // Before the start, a file that failed (the data file's loader throws) ends the loading.
    if (!Module.calledRun) fail('file', e.message);
    else console.error('page error: ' + e.message);
  });
  // No page scrolling, rubber band or double-tap zoom; the canvas takes the gestures.
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
  document.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('dblclick', (e) => e.preventDefault());
  if ('serviceWorker' in navigator && script === null && !params.has('nosw'))
    window.addEventListener('load', () => navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch(() => {}));
})();
