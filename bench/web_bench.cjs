// SPDX-License-Identifier: MIT
// The browser version's figures in headless Chromium beside the desktop build's:
// navigation to the first drawn menu frame (files cached), engine frames at rest,
// a Tressly frame while turning the figure, a Pellow hard level's first frame, and
// JS heap + WASM memory at the menu. Run by `make web-bench` after `make web` and
// `make build`; the desktop figures come from build/bench (Google Benchmark).
'use strict';
const { chromium } = require('playwright-core');
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const net = require('net');

const root = path.resolve(__dirname, '..');
// ORVALIS_SITE measures another build of the page (an older one, for before / after).
const site = process.env.ORVALIS_SITE || path.join(root, 'build-web');
const build = process.env.ORVALIS_BUILD || path.join(root, 'build');

function freePort() {
  return new Promise((res) => { const s = net.createServer().listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => res(p)); }); });
}
function desktop(bin, filter) {
  const exe = path.join(build, 'bench', bin);
  if (!fs.existsSync(exe)) return null;
  try {
    const out = execFileSync(exe, ['--benchmark_filter=' + filter, '--benchmark_format=json', '--benchmark_min_time=0.2'],
                             { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, stdio: ['ignore', 'pipe', 'ignore'] });
    const b = JSON.parse(out.toString()).benchmarks[0];
    const scale = { ns: 1e-6, us: 1e-3, ms: 1, s: 1e3 }[b.time_unit];
    return { ms: b.real_time * scale, counters: b };
  } catch (e) { return null; }
}
const fmt = (v, unit) => v === null || v === undefined ? 'n/a' : `${v.toFixed(unit === 'MB' ? 1 : 2)} ${unit}`;

(async () => {
  // ORVALIS_WEB_BENCH=throttled runs only the figures with the CPU throttled.
  if (process.env.ORVALIS_WEB_BENCH === 'throttled') return throttledFigures();
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1'], { cwd: site, stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}/index.html?nosw&ads=instant`;
  await new Promise((r) => setTimeout(r, 500));
  const browser = await chromium.launch({ executablePath: execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
                                          args: ['--no-sandbox', '--disable-gpu', '--enable-precise-memory-info', '--js-flags=--expose-gc'] });
  const rows = [];
  try {
    const ctx = await browser.newContext({ viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, hasTouch: true });
    const page = await ctx.newPage();
    const menu = () => page.waitForFunction(() => window.Module && Module.firstFrameAt && Module.scene() === 'MainScene', null, { timeout: 30000 });
    await page.goto(base); await menu();  // fills the HTTP cache
    const firsts = [];
    for (let i = 0; i < 5; ++i) {
      await page.goto(base); await menu();
      firsts.push(await page.evaluate(() => Module.firstFrameAt));
    }
    firsts.sort((a, b) => a - b);
    const first = firsts[2];
    await page.waitForTimeout(1500);
    const a = await page.evaluate(() => Module.counts());
    await page.waitForTimeout(3000);
    const b = await page.evaluate(() => Module.counts());
    const fresh = await ctx.newPage();
    await fresh.goto(base);
    await fresh.waitForFunction(() => window.Module && Module.firstFrameAt && Module.scene() === 'MainScene', null, { timeout: 30000 });
    await fresh.waitForTimeout(1500);
    const mem = await fresh.evaluate(() => { if (window.gc) gc(); return { heap: performance.memory ? performance.memory.usedJSHeapSize : 0, wasm: Module.HEAPU8.length }; });
    await fresh.close();

    const tap = async (o) => { const p = await page.evaluate((x) => Module.locate(x), o); await page.touchscreen.tap(p.x, p.y); await page.waitForTimeout(500); };
    await tap('ButtonGame1'); await tap('ButtonLevelTemplate#1');
    await page.waitForFunction(() => Module.scene() === 'Game1SceneGame');
    await page.waitForTimeout(800);
    await page.evaluate(() => Module.counts());
    const c0 = await page.evaluate(() => Module.counts());
    await page.mouse.move(120, 420); await page.mouse.down();
    for (let i = 1; i <= 40; ++i) { await page.mouse.move(120 + 4 * i, 420 + (i % 10)); await page.waitForTimeout(16); }
    await page.mouse.up();
    const c1 = await page.evaluate(() => Module.counts());
    const turnAvg = (c1.frameMs - c0.frameMs) / Math.max(1, c1.frames - c0.frames);

    // A hard Pellow level, opened by the app's own advert.
    await page.goto(base); await menu();
    await tap('ButtonGame2');
    await page.waitForFunction(() => Module.scene() === 'Game2SceneLevels');
    const last = await page.evaluate(() => { let n = 0; while (Module.locate('ButtonLevel' + (n + 1)) !== null) ++n; return n; });
    // The last (hardest) level is below the fold: scroll the list to it.
    for (let i = 0; i < 20; ++i) {
      const p = await page.evaluate((n) => Module.locate('ButtonLevel' + n), last);
      if (!p || p.y < 640) break;
      await page.mouse.move(202, 400);
      await page.mouse.wheel(0, 300);
      await page.waitForTimeout(200);
    }
    let hard = null;
    if (last > 0) {
      const p = await page.evaluate((n) => Module.locate('ButtonLevel' + n), last);
      if (p) {
        await page.touchscreen.tap(p.x, p.y); await page.waitForTimeout(600);
        if (await page.evaluate(() => Module.locate('ButtonOpenByAd') !== null)) {
          await tap('ButtonOpenByAd'); await page.waitForTimeout(800);
          for (let i = 0; i < 5 && await page.evaluate(() => Module.locate('AdvertClose') !== null); ++i) await tap('AdvertClose');
          await page.waitForTimeout(800);
          if (await page.evaluate(() => Module.scene()) !== 'Game2SceneGame') {
            const q = await page.evaluate((n) => Module.locate('ButtonLevel' + n), last);
            if (q) { await page.evaluate(() => Module.counts()); await page.touchscreen.tap(q.x, q.y); }
          }
        } else {
          await page.evaluate(() => Module.counts());
        }
        await page.waitForFunction(() => Module.scene() === 'Game2SceneGame', null, { timeout: 10000 }).catch(() => {});
        await page.waitForTimeout(300);
        const h = await page.evaluate(() => [Module.counts(), Module.describe('GOControllerGame')]);
        hard = { ms: h[0].maxFrameMs, level: (/level=(\S+)/.exec(h[1] || '') || [])[1] };
      }
    }

    const dStart = desktop('bench_shell', 'BM_ProcessStartToFirstFrame');
    const dMem = desktop('bench_shell', 'BM_WindowMenuPeakMemory');
    const dTurn = desktop('bench_game1', 'BM_DrawGame1SceneGameFrame');
    const dHard = desktop('bench_game2', 'BM_Game2SceneGame_BuildStartAndDraw_Hard');
    const ratio = (w, d) => (d && w !== null) ? (w / d).toFixed(2) + 'x' : 'n/a';
    const mb = (mem.heap + mem.wasm) / 1048576;
    const dmb = dMem && dMem.counters && (dMem.counters.rss_MB || dMem.counters.peak_rss_MB || dMem.counters.RSS_MB);
    rows.push(['navigation to first menu frame (cached, median of 5)', fmt(first, 'ms'), dStart ? fmt(dStart.ms, 'ms') + ' (process start)' : 'n/a', ratio(first, dStart && dStart.ms)]);
    rows.push(['at rest, 3 s: engine frames / pictures drawn / time in frames', `${b.frames - a.frames} / ${b.drawn - a.drawn} / ${fmt(b.frameMs - a.frameMs, 'ms')} (of ${b.callbacks - a.callbacks} animation frames)`, '', '']);
    rows.push(['Tressly frame while turning (average / longest)', `${fmt(turnAvg, 'ms')} / ${fmt(c1.maxFrameMs, 'ms')}`, dTurn ? fmt(dTurn.ms, 'ms') + ' (software draw)' : 'n/a', ratio(c1.maxFrameMs, dTurn && dTurn.ms)]);
    rows.push([`Pellow hard level first frame (${hard && hard.level || 'not reached'})`, hard ? fmt(hard.ms, 'ms') : 'n/a', dHard ? fmt(dHard.ms, 'ms') + ' (build, start, draw)' : 'n/a', ratio(hard && hard.ms, dHard && dHard.ms)]);
    rows.push(['JS heap + WASM memory at the menu', `${fmt(mb, 'MB')} (${fmt(mem.heap / 1048576, 'MB')} + ${fmt(mem.wasm / 1048576, 'MB')})`, dmb ? fmt(Number(dmb), 'MB') + ' (resident)' : 'n/a', ratio(mb, dmb && Number(dmb))]);
  } finally {
    await browser.close();
    server.kill();
  }
  // What a player downloads, compressed as a server would send it.
  const files = ['index.html', 'orvalis-page.js', 'orvalis.js', 'orvalis.wasm', 'orvalis.data', 'sounds-worker.js', 'orvalis-sounds.js',
                 'orvalis-sounds.wasm', 'sw.js', 'manifest.webmanifest', 'orvalis.png', 'orvalis.svg'];
  let raw = 0, gz = 0;
  for (const f of files) {
    const p = path.join(site, f);
    raw += fs.statSync(p).size;
    gz += Number(execFileSync('sh', ['-c', `gzip -9 -c "${p}" | wc -c`]).toString().trim());
  }
  rows.push(['download (gzip -9, all files)', `${fmt(gz / 1048576, 'MB')} (${fmt(raw / 1048576, 'MB')} raw)`, '', '']);
  console.log('| figure | browser | desktop | ratio |\n|---|---|---|---|');
  for (const r of rows) console.log('| ' + r.join(' | ') + ' |');
  await throttledFigures();
})().catch((e) => { console.error(e); process.exit(1); });

// ---- A mid-range phone: the page's CPU throttled 4x ----
// Chromium's compositor counts as accelerated with --use-angle=swiftshader (without it,
// every WebGL frame is read back in software and even a blank page misses frames). Each
// figure gives the engine's own time per frame and the animation frames' intervals
// (median / p95 / longest), beside a blank WebGL page of the same size in the same run.
async function throttledFigures() {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1'], { cwd: site, stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}/index.html?nosw&ads=instant`;
  await new Promise((r) => setTimeout(r, 500));
  const browser = await chromium.launch({ executablePath: execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
                                          args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });
  const rows = [];
  const stats = (v) => {
    if (!v.length) return 'n/a';
    const s = [...v].sort((a, b) => a - b);
    const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
    return `${at(0.5).toFixed(1)} / ${at(0.95).toFixed(1)} / ${s[s.length - 1].toFixed(1)}`;
  };
  try {
    const ctx = await browser.newContext({ viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, hasTouch: true });
    const page = await ctx.newPage();
    const cdp = await ctx.newCDPSession(page);
    // Intervals between animation frames, recorded by the page itself.
    const record = () => page.evaluate(() => {
      window.__iv = []; window.__ivOn = true; let last = 0;
      const f = (t) => { if (last) window.__iv.push(t - last); last = t; if (window.__ivOn) requestAnimationFrame(f); };
      requestAnimationFrame(f);
    });
    const stop = () => page.evaluate(() => { window.__ivOn = false; return window.__iv; });
    // The blank WebGL page, cleared every frame.
    await page.setContent('<canvas id="c" style="width:100vw;height:100vh;display:block"></canvas><script>' +
      'const c = document.getElementById("c"); c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;' +
      'const g = c.getContext("webgl2") || c.getContext("webgl"); let k = 0;' +
      '(function f() { g.clearColor((k++ % 60) / 60, 0.1, 0.2, 1); g.clear(g.COLOR_BUFFER_BIT); requestAnimationFrame(f); })();</script>');
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await record(); await page.waitForTimeout(3000);
    rows.push(['blank WebGL page, 3 s', '-', stats(await stop())]);

    const menu = () => page.waitForFunction(() => window.Module && Module.firstFrameAt && Module.scene() === 'MainScene', null, { timeout: 60000 });
    await page.goto(base); await menu();
    await page.waitForTimeout(1500);
    const counts = () => page.evaluate(() => Module.counts());
    const engine = (a, b) => `${((b.frameMs - a.frameMs) / Math.max(1, b.frames - a.frames)).toFixed(1)} avg, ${b.maxFrameMs.toFixed(1)} longest`;
    const scene = () => page.evaluate(() => Module.scene());
    // One screen change: the tap (or key) to the new screen, and a second after it.
    const change = async (label, act, want) => {
      const from = await scene();
      await counts();
      const a = await counts();
      await record();
      await act();
      await page.waitForFunction((w) => Module.scene() === w, want, { timeout: 15000 }).catch(() => {});
      await page.waitForTimeout(1000);
      const iv = await stop();
      const b = await counts();
      const got = await scene();
      rows.push([`screen change ${label}` + (got === want ? '' : ` (reached ${got}, from ${from})`), engine(a, b), stats(iv)]);
      return got === want;
    };
    const tap = (o) => async () => {
      const p = await page.evaluate((x) => Module.locate(x), o);
      if (p) await page.touchscreen.tap(p.x, p.y);
    };
    const back = () => page.keyboard.press('Escape');
    await change('menu > Tressly list', tap('ButtonGame1'), 'Game1SceneLevels');
    await change('Tressly list > play', tap('ButtonLevelTemplate#1'), 'Game1SceneGame');
    if (await scene() === 'Game1SceneGame') {
      await page.waitForTimeout(800);
      await counts();
      const a = await counts();
      await record();
      await page.mouse.move(120, 420); await page.mouse.down();
      for (let i = 1; i <= 60; ++i) { await page.mouse.move(120 + 3 * (i % 30), 420 + (i % 10)); await page.waitForTimeout(16); }
      await page.mouse.up();
      const iv = await stop();
      rows.push(['Tressly drag, 60 steps', engine(a, await counts()), stats(iv)]);
    }
    await change('Tressly play > list', back, 'Game1SceneLevels');
    await change('Tressly list > menu', back, 'MainScene');
    await change('menu > Pellow list', tap('ButtonGame2'), 'Game2SceneLevels');
    await change('Pellow list > play', tap('ButtonLevel1'), 'Game2SceneGame');
    if (await scene() === 'Game2SceneGame') {
      await page.waitForTimeout(1500);
      await counts();
      const a = await counts();
      await record(); await page.waitForTimeout(3000);
      const iv = await stop();
      rows.push(['Pellow clock running, 3 s', engine(a, await counts()), stats(iv)]);
      // The same with every picture drawn whole (a build that draws regions can say so).
      if (await page.evaluate(() => typeof Module.wholeFrames === 'function')) {
        await page.evaluate(() => Module.wholeFrames(true));
        await page.waitForTimeout(300);
        await counts();
        const w = await counts();
        await record(); await page.waitForTimeout(3000);
        const wiv = await stop();
        rows.push(['Pellow clock running, every picture whole, 3 s', engine(w, await counts()), stats(wiv)]);
        await page.evaluate(() => Module.wholeFrames(false));
      }
    }
    await change('Pellow play > list', back, 'Game2SceneLevels');
    await change('Pellow list > menu', back, 'MainScene');
    await change('menu > Zumbit list', tap('ButtonGame3'), 'Game3SceneLevels');
    if (!await change('Zumbit list > play', tap('ButtonLevelTemplate#1'), 'Game3SceneGame'))
      await change('Zumbit list > play', tap('ButtonLevelTemplate#2'), 'Game3SceneGame');
    await change('Zumbit play > list', back, 'Game3SceneLevels');
    await change('Zumbit list > menu', back, 'MainScene');
  } finally {
    await browser.close();
    server.kill();
  }
  console.log('\nCPU throttled 4x, compositor through SwiftShader, 405x720 at 2x:\n');
  console.log('| figure | engine time a frame (ms) | animation frame interval median / p95 / longest (ms) |\n|---|---|---|');
  for (const r of rows) console.log('| ' + r.join(' | ') + ' |');
}
