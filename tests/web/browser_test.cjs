// SPDX-License-Identifier: MIT
// The browser version in headless Chromium, played as a player on a phone
// would: taps on the canvas at the points where the app draws its buttons.
// Run by `make web-test`; screenshots go to build-web/test-output/.
'use strict';
const { chromium } = require('playwright-core');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const net = require('net');
const http = require('http');

const root = path.resolve(__dirname, '../..');
const site = path.join(root, 'build-web');
const shots = path.join(site, 'test-output');
fs.mkdirSync(shots, { recursive: true });

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error('chromium not found on PATH (Debian package chromium)');
}

function freePort() {
  return new Promise((res) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => res(p)); });
  });
}

// The site as a web server serves it; `network.stall` makes it accept every request and
// never answer (the bad network a phone meets), `network.version` is served as sw.js's
// version line (a new build).
const network = { stall: false, requests: 0 };
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
                '.svg': 'image/svg+xml', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
function serve(port) {
  const held = [];
  const server = http.createServer((req, res) => {
    ++network.requests;
    if (network.stall) { held.push(res); return; }
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(site, rel);
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404); res.end(); return;
    }
    let body = fs.readFileSync(file);
    if (rel === 'sw.js' && network.version) body = Buffer.from(body.toString().replace(/^const VERSION = .*$/m, `const VERSION = '${network.version}';`));
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    res.end(body);
  });
  server.listen(port, '127.0.0.1');
  return { close() { held.forEach((r) => r.destroy()); server.close(); }, release() { held.splice(0).forEach((r) => r.destroy()); } };
}

const errors = [];
const results = [];
// WEB_ONLY=regex runs only the checks whose names match (those that open their own page).
async function check(name, fn) {
  if (process.env.WEB_ONLY && !new RegExp(process.env.WEB_ONLY).test(name)) return;
  const t0 = Date.now();
  try {
    await fn();
    results.push(`ok    ${name} (${Date.now() - t0} ms)`);
  } catch (e) {
    results.push(`FAIL  ${name}: ${e.message}`);
  }
  console.log(results[results.length - 1]);
}
function expect(cond, what) { if (!cond) throw new Error(what); }

// Warnings a check provokes on purpose are taken out by that check, as its errors are;
// the browser itself is expected to say nothing (none is listed here).
const expectedWarnings = [];
function watch(page, label) {
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(`${label}: ${m.text()}`);
    else if (m.type() === 'warning' && !expectedWarnings.some((w) => w.test(m.text()))) errors.push(`${label}: warning: ${m.text()}`);
  });
  page.on('pageerror', (e) => errors.push(`${label}: ${e.message}`));
}

async function openApp(page, base, query = '') {
  await page.goto(base + '/index.html' + query);
  await page.waitForFunction(() => window.Module && Module.calledRun && Module.scene && Module.scene() === 'MainScene',
                             null, { timeout: 30000 });
  await settle(page);
}
// Waits until the app has had time to draw what the last input changed.
async function settle(page, ms = 250) { await page.waitForTimeout(ms); }
async function waitScene(page, name) {
  await page.waitForFunction((n) => Module.scene() === n, name, { timeout: 10000 });
  await settle(page, 400);
}
async function tap(page, objPath) {
  const p = await page.evaluate((o) => Module.locate(o), objPath);
  expect(p, `${objPath} is not on the screen`);
  await page.touchscreen.tap(p.x, p.y);
  await settle(page, 120);
}
async function shot(page, name) { await page.screenshot({ path: path.join(shots, name + '.png') }); }
const text = (page, o) => page.evaluate((x) => Module.text(x), o);
const describe = (page, o) => page.evaluate((x) => Module.describe(x) || '', o);
const readData = (page, name) => page.evaluate((n) => {
  try { return new TextDecoder().decode(Module.FS.readFile('/data/' + n)); } catch (e) { return null; }
}, name);

(async () => {
  const port = await freePort();
  const server = serve(port);
  const base = `http://127.0.0.1:${port}`;
  const browser = await chromium.launch({ executablePath: findChromium(),
                                          // WebGL on SwiftShader composited as if on a GPU: without it the browser reads
                                          // every frame back itself and warns of stalls the page did not cause.
                                          args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                                                 '--autoplay-policy=user-gesture-required'] });
  const phone = { viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true, locale: 'en-US' };
  try {
    const ctx = await browser.newContext(phone);
    // Every read-back from the GPU stalls it: normal play makes none. So does asking
    // whether a render target is complete: once per framebuffer at most.
    await ctx.addInitScript(() => {
      window.readBacks = 0;
      window.targetWaits = 0;
      for (const K of [window.WebGLRenderingContext, window.WebGL2RenderingContext].filter(Boolean)) {
        const read = K.prototype.readPixels;
        K.prototype.readPixels = function () { ++window.readBacks; return read.apply(this, arguments); };
        const status = K.prototype.checkFramebufferStatus;
        K.prototype.checkFramebufferStatus = function () { ++window.targetWaits; return status.apply(this, arguments); };
      }
    });
    const page = await ctx.newPage();
    watch(page, 'main');

    await check('the menu appears with its texts', async () => {
      await openApp(page, base);
      expect(await text(page, 'ButtonGame1') === 'Tressly', 'Tressly button');
      expect(await text(page, 'ButtonGame2') === 'Pellow', 'Pellow button');
      expect(await text(page, 'ButtonGame3') === 'Zumbit', 'Zumbit button');
      expect(await text(page, 'ButtonSettings') === 'Settings', 'Settings button');
      await shot(page, 'menu');
    });

    // The sound goes through Web Audio (Module.orvAudio); level(bus) is the loudness now
    // on the music or the effects bus. listen() keeps the loudest level from then on (a
    // click is over in a fifth of a second), so a check hears what the player would.
    const audio = (f) => page.evaluate(f);
    const listen = (bus) => page.evaluate((b) => {
      window.peak = window.peak || {};
      window.peak[b] = 0;
      const f = () => {
        if (Module.orvAudio.ctx) window.peak[b] = Math.max(window.peak[b], Module.orvAudio.level(b));
        if (window.peak[b] <= 0.001) requestAnimationFrame(f);
      };
      requestAnimationFrame(f);
    }, bus);
    const heard = (bus) => page.waitForFunction((b) => window.peak[b] > 0.001, bus, { timeout: 5000 }).then(() => true, () => false);
    await check('audio starts with the first tap and the music is heard', async () => {
      expect(await audio(() => Module.orvAudio.ctx === null), 'no audio before the first input');
      await page.waitForFunction(() => Module.soundsReady === true, null, { timeout: 20000 });
      const music = await page.evaluate(() => Module.FS.stat('/sounds/music_1.wav').size);
      expect(music > 1000000, 'music synthesized: ' + music + ' bytes');
      await listen('music');
      await page.touchscreen.tap(200, 40);  // on the title: no button there
      await settle(page, 300);
      const state = await audio(() => Module.orvAudio.ctx && Module.orvAudio.ctx.state);
      expect(state === 'running', 'audio after the first tap: ' + state);
      expect(await heard('music'), 'the music is heard');
      // The sixteen effects, each decoded by the browser.
      const decoded = () => audio(() => Object.values(Module.orvAudio.clips).filter((c) => c.buffer).map((c) => c.path));
      await page.waitForFunction(() => Object.values(Module.orvAudio.clips).filter((c) => c.buffer).length >= 16, null, { timeout: 5000 })
        .catch(async () => { throw new Error('effects decoded: ' + (await decoded()).join(' ')); });
    });

    await check('sound holds while the page is hidden and goes on when it is shown', async () => {
      const hide = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await hide(true);
      await page.waitForFunction(() => Module.orvAudio.ctx.state === 'suspended', null, { timeout: 5000 });
      await hide(false);
      await page.waitForFunction(() => Module.orvAudio.ctx.state === 'running', null, { timeout: 5000 });
    });

    await check('with the music off the sound sleeps when quiet, and a tap\'s click wakes it and is heard', async () => {
      await tap(page, 'ButtonSettings');
      await settle(page, 400);
      await tap(page, 'GOControllerSettings/ButtonMusic');  // track 2
      await tap(page, 'GOControllerSettings/ButtonMusic');  // silence
      await page.waitForFunction(() => Module.orvAudio.ctx.state === 'suspended', null, { timeout: 6000 });
      const before = await audio(() => ({ ...Module.orvAudio.started }));
      await listen('fx');
      await listen('music');
      await tap(page, 'GOControllerSettings/ButtonMusic');  // track 1 again, with its click
      expect(await heard('fx'), 'the click is heard');
      expect(await heard('music'), 'the music is heard again');
      const after = await audio(() => ({ ...Module.orvAudio.started }));
      expect(after.effects > before.effects && after.music > before.music, 'sources started: ' + JSON.stringify([before, after]));
      await tap(page, 'GOControllerSettings/ButtonClose');
      await settle(page, 300);
    });

    await check('the canvas is sharp and letterboxed like the window', async () => {
      const c = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height,
                                             cw: Module.canvas.clientWidth, ch: Module.canvas.clientHeight,
                                             sx: scrollX, sy: scrollY, bh: document.body.scrollHeight }));
      expect(c.w === c.cw * 2 && c.h === c.ch * 2, `drawing buffer ${c.w}x${c.h} for ${c.cw}x${c.ch} CSS pixels at ratio 2`);
      expect(c.cw === 405 && c.ch === 720, `canvas fills the viewport, got ${c.cw}x${c.ch}`);
      await page.touchscreen.tap(200, 700);
      await page.mouse.wheel(0, 400);
      const after = await page.evaluate(() => [scrollX, scrollY]);
      expect(after[0] === 0 && after[1] === 0, 'the page does not scroll');
    });

    await check('Tressly: a task solved by taps is recorded', async () => {
      await tap(page, 'ButtonGame1');
      await waitScene(page, 'Game1SceneLevels');
      await shot(page, 'tressly-tasks');
      await tap(page, 'ButtonLevelTemplate#1');
      await waitScene(page, 'Game1SceneGame');
      for (const p of ['A7', 'B5', 'C3']) { await tap(page, 'GOCube/' + p); await settle(page, 600); }
      await shot(page, 'tressly-play-solved');
      expect(await page.evaluate(() => window.readBacks) === 0, 'pixels read back from the GPU: ' + await page.evaluate(() => window.readBacks));
      // The list's thumbnails switch targets many times; the answer of each framebuffer is kept.
      const waits = await page.evaluate(() => window.targetWaits);
      expect(waits <= 6, 'waits for the GPU on a switch of target: ' + waits);
      await tap(page, 'PanelUp/ButtonClose');
      await waitScene(page, 'Game1SceneLevels');
      await page.evaluate(() => Module.whenSynced());
      const saved = await readData(page, 'tasks_states.dat');
      expect(saved && /Tressly_01/i.test(saved), 'tasks_states.dat records Tressly_01: ' + saved);
      await tap(page, 'PanelUp/ButtonClose');
      await waitScene(page, 'MainScene');
    });

    await check('Tressly: two fingers pinch the figure', async () => {
      await tap(page, 'ButtonGame1');
      await waitScene(page, 'Game1SceneLevels');
      await tap(page, 'ButtonLevelTemplate#2');
      await waitScene(page, 'Game1SceneGame');
      const cdp = await ctx.newCDPSession(page);
      const touch = (type, pts) => cdp.send('Input.dispatchTouchEvent',
        { type, touchPoints: pts.map(([x, y], i) => ({ x, y, id: i })) });
      const before = await page.screenshot();
      await touch('touchStart', [[170, 400], [236, 400]]);
      for (let i = 1; i <= 8; ++i) {
        await touch('touchMove', [[170 - 10 * i, 400], [236 + 10 * i, 400]]);
        await settle(page, 30);
      }
      await touch('touchEnd', []);
      await settle(page, 400);
      await shot(page, 'tressly-pinched');
      const after = await page.screenshot();
      expect(!before.equals(after), 'the picture changes under a pinch');
      await tap(page, 'PanelUp/ButtonClose');
      await waitScene(page, 'Game1SceneLevels');
      await tap(page, 'PanelUp/ButtonClose');
      await waitScene(page, 'MainScene');
    });

    await check('Pellow: a level won by taps is saved', async () => {
      await tap(page, 'ButtonGame2');
      await waitScene(page, 'Game2SceneLevels');
      await shot(page, 'pellow-levels');
      await tap(page, 'ButtonLevel1');
      await waitScene(page, 'Game2SceneGame');
      await shot(page, 'pellow-play');
      const state = async () => {
        const d = await describe(page, 'GOControllerGame');
        const m = /question=(\d+) errors=(\d+) answers=\d+ right=(\d+)/.exec(d);
        expect(m, 'no answer state: ' + d);
        return { question: Number(m[1]), errors: Number(m[2]), right: m[3] };
      };
      for (let q = 1; q <= 6; ++q) {
        // Between questions the screen takes no taps for a moment: wait for the next one.
        for (let i = 0; i < 50 && (await state()).question < q; ++i) await settle(page, 100);
        await settle(page, 1300);
        const s = await state();
        expect(s.question === q, `question ${q} expected, at ${s.question}`);
        await tap(page, 'ButtonAnswer' + s.right);
        await tap(page, 'ButtonAnswer' + s.right);
        for (let i = 0; i < 50 && (await state()).question === q; ++i) await settle(page, 100);
        expect((await state()).errors === 0, 'no error counted');
      }
      await page.waitForFunction(() => Module.locate('ImageEndGameStateWon') !== null, null, { timeout: 8000 });
      await shot(page, 'pellow-won');
      await page.evaluate(() => Module.whenSynced());
      const saved = await readData(page, 'game2_levels_states.dat');
      expect(saved && saved.length > 0, 'game2_levels_states.dat written');
      // The won panel is followed by a full-screen advert (the app's own): close it, then leave.
      for (let i = 0; i < 40 && await page.evaluate(() => Module.scene()) === 'Game2SceneGame'; ++i) {
        if (await page.evaluate(() => Module.locate('AdvertClose') !== null)) await tap(page, 'AdvertClose');
        else if (i > 10 && await page.evaluate(() => Module.locate('ButtonEndGameToMenu') !== null)) await tap(page, 'ButtonEndGameToMenu');
        await settle(page, 250);
      }
      expect(await page.evaluate(() => Module.scene()) !== 'Game2SceneGame', 'To Menu leaves the play screen');
    });

    await check('Pellow: the running clock redraws only its chip, and the picture is a whole redraw\'s', async () => {
      await openApp(page, base);
      await tap(page, 'ButtonGame2');
      await waitScene(page, 'Game2SceneLevels');
      await tap(page, 'ButtonLevel1');
      await waitScene(page, 'Game2SceneGame');
      await settle(page, 1500);
      const a = await page.evaluate(() => Module.counts());
      await settle(page, 1000);
      const b = await page.evaluate(() => Module.counts());
      const drawn = b.drawn - a.drawn, partial = b.partial - a.partial;
      expect(drawn >= 10 && partial === drawn, `each picture of the ticking clock drawn as a region: ${partial} of ${drawn}`);
      const screen = await page.evaluate(() => Module.canvas.width * Module.canvas.height);
      const share = (b.partialPixels - a.partialPixels) / partial / screen;
      expect(share < 0.05, `a region is the chip, not the screen: ${(100 * share).toFixed(1)} % of it`);
      // The clock held, what the regions left on the canvas against a picture drawn whole.
      await page.evaluate(() => Module.holdClock(true));
      try {
        await settle(page, 300);
        const kept = await page.screenshot();
        const c = await page.evaluate(() => Module.counts());
        await page.evaluate(() => Module.redrawAll());
        await settle(page, 300);
        const d = await page.evaluate(() => Module.counts());
        expect(d.drawn - c.drawn === 1 && d.partial === c.partial, `one whole picture drawn: ${d.drawn - c.drawn} pictures, ${d.partial - c.partial} regions`);
        const whole = await page.screenshot();
        if (!kept.equals(whole)) {
          fs.writeFileSync(path.join(shots, 'pellow-clock-regions.png'), kept);
          fs.writeFileSync(path.join(shots, 'pellow-clock-whole.png'), whole);
        }
        expect(kept.equals(whole), 'the canvas after the clock\'s regions equals a whole redraw (pellow-clock-*.png)');
        // A resize clears the canvas: what is drawn after it is the whole picture at the new size.
        await page.setViewportSize({ width: phone.viewport.width, height: phone.viewport.height + 40 });
        await settle(page, 500);
        const resized = await page.screenshot();
        await page.evaluate(() => Module.redrawAll());
        await settle(page, 300);
        const resizedWhole = await page.screenshot();
        if (!resized.equals(resizedWhole)) fs.writeFileSync(path.join(shots, 'pellow-clock-resized.png'), resized);
        expect(resized.equals(resizedWhole), 'after a resize the canvas is drawn whole (pellow-clock-resized.png)');
      } finally {
        await page.evaluate(() => Module.holdClock(false));
        await page.setViewportSize(phone.viewport);
      }
    });

    await check('Zumbit: the first level won by taps unlocks the next', async () => {
      await openApp(page, base);
      await tap(page, 'ButtonGame3');
      await waitScene(page, 'Game3SceneLevels');
      await shot(page, 'zumbit-levels');
      await tap(page, 'ButtonLevelTemplate#1');
      await waitScene(page, 'Game3SceneGame');
      for (let task = 1; task <= 7; ++task) {
        // Each task starts 2.5 s after the last answer (game time; slower on a busy machine).
        await page.waitForFunction(() => Module.locate('ButtonStartGame') !== null, null, { timeout: 15000 });
        await settle(page, 200);
        await tap(page, 'ButtonStartGame');
        for (let i = 0; i < 60 && /playing=yes/.test(await describe(page, 'GOControllerGame')); ++i) {
          // Found and tapped in one step: the card goes when the last move ends, maybe in between.
          const card = await page.evaluate(() => Module.locate('ButtonSteps'));
          if (card) { await page.touchscreen.tap(card.x, card.y); await settle(page, 120); }
          else await settle(page, 100);
        }
        if (task === 1) await shot(page, 'zumbit-play');
        const end = /end=(\d+),(\d+)/.exec(await describe(page, 'GOControllerGame'));
        const cell = await page.evaluate((c) => Module.findCaption('PanelMainGrid', c), `${end[1] - 1},${end[2] - 1}`);
        expect(cell, 'no cell for the end ' + end[0]);
        await tap(page, cell);
        await settle(page, 500);
      }
      await page.waitForFunction(() => Module.locate('ImageEndGameStateLevel') !== null, null, { timeout: 15000 });
      await shot(page, 'zumbit-level-won');
      await page.evaluate(() => Module.whenSynced());
      const saved = await readData(page, 'game3_levels_states.dat');
      expect(saved && saved.length > 0, 'game3_levels_states.dat written');
    });

    await check('a reload keeps the progress', async () => {
      await page.reload();
      await page.waitForFunction(() => window.Module && Module.calledRun && Module.scene() === 'MainScene', null, { timeout: 30000 });
      for (const f of ['tasks_states.dat', 'game2_levels_states.dat', 'game3_levels_states.dat'])
        expect(await readData(page, f), f + ' survives the reload');
      expect(/Tressly_01/i.test(await readData(page, 'tasks_states.dat')), 'the solved task survives');
      await tap(page, 'ButtonGame1');
      await waitScene(page, 'Game1SceneLevels');
      await shot(page, 'tressly-tasks-after-reload');
    });

    await check('a damaged stored file is kept aside', async () => {
      await page.evaluate(() => { Module.FS.writeFile('/data/tasks_states.dat', '<<< not xml'); return Module.whenSynced(); });
      await page.reload();
      await page.waitForFunction(() => window.Module && Module.calledRun && Module.scene() === 'MainScene', null, { timeout: 30000 });
      await tap(page, 'ButtonGame1');
      await waitScene(page, 'Game1SceneLevels');
      const names = await page.evaluate(() => Module.FS.readdir('/data'));
      expect(names.some((n) => n.startsWith('tasks_states.dat.corrupt')), 'kept aside: ' + names.join(' '));
      errors.splice(0);  // the damaged file is logged as an error on purpose
    });

    await check('once loaded, it starts without a network', async () => {
      await page.evaluate(() => navigator.serviceWorker.ready);
      await ctx.setOffline(true);
      await page.reload();
      await page.waitForFunction(() => window.Module && Module.calledRun && Module.scene() === 'MainScene', null, { timeout: 30000 });
      await ctx.setOffline(false);
    });

    await check('a server that never answers does not hold the start: the offline copy answers at once', async () => {
      network.stall = true;
      try {
        const t0 = Date.now();
        await page.reload({ waitUntil: 'commit', timeout: 10000 });
        await page.waitForFunction(() => window.Module && Module.calledRun && Module.scene() === 'MainScene', null, { timeout: 15000 });
        expect(Date.now() - t0 < 15000, 'started in ' + (Date.now() - t0) + ' ms');
        expect(await text(page, 'ButtonGame1') === 'Tressly', 'the menu is drawn');
      } finally {
        network.stall = false;
        server.release();
      }
    });

    await check('a new version is fetched in the background and takes over only on the next visit', async () => {
      const old = await page.evaluate(() => caches.keys());
      network.version = 'next-build';
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => !!r.waiting), null,
                                 { timeout: 20000, polling: 200 });
      expect(await page.evaluate(() => Module.scene()) === 'MainScene', 'the running game goes on');
      const now = await page.evaluate(() => caches.keys());
      expect(now.includes('orvalis-next-build') && old.every((k) => now.includes(k)),
             'both versions kept while the old one runs: ' + now.join(' '));
      delete network.version;
    });
    await ctx.close();

    await check('the credit line and the Tressly help open our own pages in a new tab', async () => {
      const c = await browser.newContext(phone);
      const p = await c.newPage();
      watch(p, 'pages');
      const status = {};
      c.on('response', (r) => { const m = /\/pages\/([^/?]+)$/.exec(r.url()); if (m) status[m[1]] = r.status(); });
      await openApp(p, base);
      const follow = async (objPath, file, pictures) => {
        const [tab] = await Promise.all([c.waitForEvent('page', { timeout: 10000 }), tap(p, objPath)]);
        await tab.waitForLoadState('load');
        expect(tab.url() === base + '/pages/' + file, 'opened ' + tab.url());
        expect(status[file] === 200, file + ' answered ' + status[file]);
        const imgs = await tab.evaluate(() => [...document.images].map((i) => i.complete && i.naturalWidth > 0));
        expect(imgs.length >= pictures && imgs.every(Boolean), file + ' pictures shown: ' + JSON.stringify(imgs));
        await tab.close();
      };
      await tap(p, 'ButtonSettings');
      await settle(p, 500);
      await follow('GOControllerSettings/TextZapsplat', 'credits.html', 0);
      expect(await p.evaluate(() => Module.scene()) === 'MainScene', 'the app stays where it was');
      await openApp(p, base);
      await tap(p, 'ButtonGame1');
      await waitScene(p, 'Game1SceneLevels');
      await tap(p, 'ButtonHowToPlay');
      await settle(p, 500);
      await follow('GOControllerGameRules/ButtonWatchOnYoutube', 'tressly.html', 2);
      expect(status['style.css'] === 200, 'the style sheet answered ' + status['style.css']);
      await c.close();
    });

    await check('?lang=ru shows Russian, the browser language German', async () => {
      const ru = await browser.newContext(phone);
      const p1 = await ru.newPage();
      watch(p1, 'ru');
      await openApp(p1, base, '?lang=ru');
      const s = await text(p1, 'ButtonSettings');
      expect(/[А-Яа-яЁё]/.test(s), 'Russian settings caption: ' + s);
      await shot(p1, 'menu-ru');
      await ru.close();
      const de = await browser.newContext({ ...phone, locale: 'de-DE' });
      const p2 = await de.newPage();
      watch(p2, 'de');
      await openApp(p2, base);
      const g = await text(p2, 'ButtonSettings');
      expect(g === 'Einstellungen', 'German settings caption: ' + g);
      await de.close();
    });

    await check('storage the browser refuses: one message, the game goes on', async () => {
      const c = await browser.newContext(phone);
      await c.addInitScript(() => { Object.defineProperty(window, 'indexedDB', { get() { return undefined; } }); });
      const p = await c.newPage();
      watch(p, 'nostorage');
      await openApp(p, base);
      const notice = await p.evaluate(() => { const n = document.getElementById('notice'); return n.style.display + '|' + n.textContent; });
      expect(/^block\|.*progress/.test(notice), 'the message shows: ' + notice);
      errors.splice(0, errors.length, ...errors.filter((e) => !(e.startsWith('nostorage:') && /Storage refused/.test(e))));
      await tap(p, 'ButtonGame3');
      await waitScene(p, 'Game3SceneLevels');
      await c.close();
    });

    await check('a save the storage aborts is told, kept for the visit and stored when the page hides', async () => {
      const c = await browser.newContext(phone);
      // What a full quota looks like to the page: the write transaction aborts in its
      // request's success event.
      await c.addInitScript(() => {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function () {
          const r = put.apply(this, arguments);
          if (window.abortWrites) r.addEventListener('success', () => { try { r.transaction.abort(); } catch (e) { /* over */ } });
          return r;
        };
      });
      const p = await c.newPage();
      watch(p, 'abort');
      await openApp(p, base);
      await p.evaluate(() => { window.abortWrites = true; });
      await tap(p, 'ButtonSettings');
      await settle(p, 400);
      await tap(p, 'GOControllerSettings/ButtonMusic');
      await p.evaluate(() => Module.whenSynced());
      expect(await p.evaluate(() => Module.storageFailed()), 'the aborted sync is seen');
      await settle(p, 300);
      const told = await text(p, 'TextSaveNotice');
      expect(/Progress could not be saved/.test(told), 'the player is told: ' + told);
      const kept = await readData(p, 'prefs.xml');
      expect(kept && /PlayMusicInt/.test(kept), 'the change is kept in memory: ' + kept);
      await tap(p, 'GOControllerSettings/ButtonMusic');  // the next save tries again, and fails again
      await p.evaluate(() => Module.whenSynced());
      expect(await p.evaluate(() => Module.storageFailed()), 'still failing while the storage refuses');
      await p.evaluate(() => { window.abortWrites = false; });
      const wanted = await readData(p, 'prefs.xml');
      await p.evaluate(() => { window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false })); return Module.whenSynced(); });
      expect(!(await p.evaluate(() => Module.storageFailed())), 'stored when the page hides');
      await p.reload();
      await p.waitForFunction(() => window.Module && Module.calledRun && Module.scene() === 'MainScene', null, { timeout: 30000 });
      const after = await readData(p, 'prefs.xml');
      expect(after === wanted, 'the settings survive the reload: ' + after + ' / ' + wanted);
      errors.splice(0, errors.length, ...errors.filter((e) => !(e.startsWith('abort:') && /could not be saved|Cannot save|Storage did not take/.test(e))));
      await c.close();
    });

    await check('bad link values are ignored with a warning: the game starts with the defaults', async () => {
      const c = await browser.newContext(phone);
      const p = await c.newPage();
      watch(p, 'badurl');
      const warned = [];
      p.on('console', (m) => { if (m.type() === 'warning' && /Ignoring \?/.test(m.text())) warned.push(m.text()); });
      await openApp(p, base, '?lang=xx&seed=abc&ads=bogus&nosw');
      expect(await text(p, 'ButtonGame1') === 'Tressly', 'the menu in English');
      expect(warned.length === 3, 'one warning per bad value: ' + warned.join(' | '));
      errors.splice(0, errors.length, ...errors.filter((e) => !(e.startsWith('badurl:') && /Ignoring \?/.test(e))));
      await c.close();
    });

    await check('a start that cannot finish says why in the player\'s language and offers Retry', async () => {
      const message = (p) => p.waitForFunction(() => {
        const m = document.getElementById('message');
        return m && getComputedStyle(document.getElementById('loading')).display !== 'none' && m.textContent;
      }, null, { timeout: 40000 }).then((h) => h.jsonValue());
      // The data file refused, then served: Retry starts the game.
      const c = await browser.newContext({ ...phone, locale: 'de-DE' });
      const p = await c.newPage();
      watch(p, 'loadfail');
      await p.route('**/orvalis.data', (r) => r.abort());
      await p.goto(base + '/index.html?nosw');
      const said = await message(p);
      expect(/konnte nicht geladen werden/.test(said), 'German message: ' + said);
      await p.unroute('**/orvalis.data');
      await p.click('#again');
      await p.waitForFunction(() => window.Module && Module.calledRun && Module.scene && Module.scene() === 'MainScene', null, { timeout: 30000 });
      await c.close();
      // A browser without WebAssembly.
      const c2 = await browser.newContext(phone);
      await c2.addInitScript(() => { delete window.WebAssembly; });
      const p2 = await c2.newPage();
      watch(p2, 'loadfail');
      await p2.goto(base + '/index.html?nosw');
      expect(/WebAssembly/.test(await message(p2)), 'no WebAssembly is named');
      await c2.close();
      // JavaScript off.
      const c3 = await browser.newContext({ ...phone, javaScriptEnabled: false });
      const p3 = await c3.newPage();
      await p3.goto(base + '/index.html');
      const shown = await p3.evaluate(() => document.body.innerText);
      expect(/needs JavaScript/.test(shown) && /braucht JavaScript/.test(shown), 'the noscript text: ' + shown);
      await c3.close();
      errors.splice(0, errors.length, ...errors.filter((e) => !e.startsWith('loadfail:')));
    });

    await check('Exit asks first; the closed page offers Play again', async () => {
      const c = await browser.newContext(phone);
      const p = await c.newPage();
      watch(p, 'exit');
      await openApp(p, base, '?nosw');
      await tap(p, 'ButtonExit');
      await settle(p, 400);
      expect(/Exit the game/.test(await text(p, 'GOControllerExitQuestion/TextMessage')), 'the question is asked');
      expect(await p.evaluate(() => Module.scene()) === 'MainScene', 'still playing');
      await tap(p, 'ButtonExitYes');
      await p.waitForSelector('#again', { timeout: 10000 });
      expect(/closed/.test(await p.textContent('#message')), 'the closed page');
      await shot(p, 'closed');
      await p.click('#again');
      await p.waitForFunction(() => window.Module && Module.calledRun && Module.scene && Module.scene() === 'MainScene', null, { timeout: 30000 });
      await c.close();
    });

    await check('without WebGL the picture fills the canvas and taps land right at density 1, 2 and 3', async () => {
      for (const density of [1, 2, 3]) {
        const c = await browser.newContext({ ...phone, viewport: { width: 390, height: 844 }, deviceScaleFactor: density });
        await c.addInitScript(() => {
          const get = HTMLCanvasElement.prototype.getContext;
          HTMLCanvasElement.prototype.getContext = function (kind) {
            return /webgl/.test(kind) ? null : get.apply(this, arguments);
          };
        });
        const p = await c.newPage();
        watch(p, 'nowebgl');
        await openApp(p, base, '?nosw');
        const look = await p.evaluate(() => {
          const cv = Module.canvas, ctx = cv.getContext('2d');
          const at = (x, y) => { const d = ctx.getImageData(x, y, 1, 1).data; return (d[0] << 16) | (d[1] << 8) | d[2]; };
          return { w: cv.width, h: cv.height, cw: cv.clientWidth, left: at(2, 4), right: at(cv.width - 3, 4),
                   bottom: at(cv.width - 3, cv.height - 3) };
        });
        expect(look.w === look.cw * density, `density ${density}: drawing buffer ${look.w} for ${look.cw} CSS px`);
        expect(look.left === 0x34508c && look.right === 0x34508c, `density ${density}: the title bar spans the width: ` +
               look.left.toString(16) + ' ' + look.right.toString(16));
        expect(look.bottom !== 0, `density ${density}: the bottom right corner is drawn`);
        await tap(p, 'ButtonGame3');
        await waitScene(p, 'Game3SceneLevels');
        await shot(p, 'nowebgl-' + density);
        await c.close();
      }
      // (The check's own pixel reads make the browser suggest a faster way to read.)
      errors.splice(0, errors.length, ...errors.filter((e) => !(e.startsWith('nowebgl:') && /willReadFrequently/.test(e))));
    });

    await check('a second tab says Orvalis is open in another tab and takes over on Play here', async () => {
      const c = await browser.newContext(phone);
      const first = await c.newPage();
      watch(first, 'tabs');
      await openApp(first, base, '?nosw');
      const second = await c.newPage();
      watch(second, 'tabs');
      await openApp(second, base, '?nosw');
      const shown = (p) => p.evaluate(() => getComputedStyle(document.getElementById('elsewhere')).display !== 'none' &&
                                            document.querySelector('#elsewhere p').textContent);
      expect(/open in another tab/.test(await shown(second)), 'the second tab says so');
      expect(!(await shown(first)), 'the first tab plays on');
      // The second tab's saves stop before they touch the stored files.
      const before = await readData(first, 'prefs.xml');
      await second.click('#elsewhere button');
      await first.waitForFunction(() => getComputedStyle(document.getElementById('elsewhere')).display !== 'none', null, { timeout: 5000 });
      expect(!(await shown(second)), 'the second tab plays now');
      await tap(second, 'ButtonSettings');
      await settle(second, 400);
      await tap(second, 'GOControllerSettings/ButtonMusic');
      await second.evaluate(() => Module.whenSynced());
      expect(await readData(second, 'prefs.xml') !== before, 'the tab that plays saves');
      errors.splice(0, errors.length, ...errors.filter((e) => !(e.startsWith('tabs:') && /another tab/.test(e))));
      await c.close();
    });

    await check('a phone on its side shows the column and asks, in its language, to be turned', async () => {
      const c = await browser.newContext({ ...phone, viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, locale: 'de-DE' });
      const p = await c.newPage();
      watch(p, 'landscape');
      await openApp(p, base, '?nosw');
      const hint = await p.evaluate(() => { const t = document.getElementById('turn'); return getComputedStyle(t).display + '|' + t.textContent; });
      expect(/^block\|.*hochkant/.test(hint), 'the hint: ' + hint);
      await shot(p, 'landscape');
      await c.close();
      const upright = await browser.newContext(phone);
      const q = await upright.newPage();
      await q.goto(base + '/index.html?nosw');
      expect(await q.evaluate(() => getComputedStyle(document.getElementById('turn')).display) === 'none', 'no hint upright');
      await upright.close();
    });

    await check('a script runs in the page and reports its result', async () => {
      const c = await browser.newContext(phone);
      const p = await c.newPage();
      watch(p, 'script');
      const good = 'scene MainScene\nexpect text ButtonGame1 Tressly\nclick ButtonGame2\nexpect scene Game2SceneLevels\n';
      await p.goto(base + '/index.html?script=' + encodeURIComponent(good));
      await p.waitForFunction(() => window.Module && Module.scriptResult, null, { timeout: 30000 });
      const r = await p.evaluate(() => Module.scriptResult);
      expect(r.code === 0, 'exit code 0: ' + JSON.stringify(r));
      const bad = 'scene MainScene\nclick\n';
      await p.goto(base + '/index.html?script=' + encodeURIComponent(bad));
      await p.waitForFunction(() => window.Module && Module.scriptResult, null, { timeout: 30000 });
      const b = await p.evaluate(() => Module.scriptResult);
      expect(b.code !== 0 && /line 2/.test(b.output), 'the bad line is named: ' + JSON.stringify(b));
      expect(!errors.some((e) => /Missing sound/.test(e)), 'no missing sounds: ' + errors.filter((e) => /Missing sound/.test(e))[0]);
      // The malformed line is reported as an error on purpose.
      errors.splice(0, errors.length, ...errors.filter((e) => !e.startsWith('script:')));
      await c.close();
    });

    await check('the console shows no error and no warning it was not told to expect', async () => {
      expect(errors.length === 0, errors.join('\n'));
    });
  } finally {
    await browser.close();
    server.close();
  }
  const failed = results.filter((r) => r.startsWith('FAIL'));
  console.log(`${results.length - failed.length} of ${results.length} browser checks passed; screenshots in ${shots}`);
  process.exit(failed.length ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(1); });
