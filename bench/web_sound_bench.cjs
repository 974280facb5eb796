// SPDX-License-Identifier: MIT
// The browser version's sound and the page's thread: the menu at rest before any input
// and with the music playing after the first tap (Chromium's own count of the page's
// main-thread task time, DevTools Performance metrics, as a share of the wall time, and
// how much of it went into page-side audio callbacks: a ScriptProcessorNode's, if the
// build mixes there); then whether the music keeps up through screen changes at 4x CPU
// slowdown. ORVALIS_WEB_BASELINE=DIR measures another build beside this one in
// interleaved rounds; figures are medians. Run by `make web-bench`.
'use strict';
const { chromium } = require('playwright-core');
const { execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');

const root = path.resolve(__dirname, '..');
const sites = [['this build', path.resolve(process.env.ORVALIS_SITE || path.join(root, 'build-web'))]];
if (process.env.ORVALIS_WEB_BASELINE) sites.unshift(['baseline', path.resolve(process.env.ORVALIS_WEB_BASELINE)]);
const rounds = Number(process.env.ORVALIS_WEB_ROUNDS || 5);
const quietMs = Number(process.env.ORVALIS_WEB_QUIET_MS || 10000);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.svg': 'image/svg+xml' };

function serve(dir) {
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, rel);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    res.end(fs.readFileSync(file));
  });
  return new Promise((r) => server.listen(0, '127.0.0.1', () => r({ server, port: server.address().port })));
}

async function rest(browser, port) {
  const ctx = await browser.newContext({ viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  // Time spent in audio callbacks on the page's thread.
  await ctx.addInitScript(() => {
    window.audioCallbackMs = 0;
    const K = window.AudioContext && AudioContext.prototype;
    if (!K || !K.createScriptProcessor) return;
    const make = K.createScriptProcessor;
    K.createScriptProcessor = function () {
      const node = make.apply(this, arguments);
      let handler = null;
      Object.defineProperty(node, 'onaudioprocess', {
        get: () => handler,
        set: (f) => {
          handler = f;
          node.addEventListener('audioprocess', (e) => {
            const t = performance.now();
            if (window.audioCalls) window.audioCalls.push(t);
            f.call(node, e);
            window.audioCallbackMs += performance.now() - t;
          });
          window.audioBufferMs = 1000 * node.bufferSize / this.sampleRate;
        },
      });
      return node;
    };
  });
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.goto(`http://127.0.0.1:${port}/index.html?nosw`);
  await page.waitForFunction(() => window.Module && Module.calledRun && Module.scene && Module.scene() === 'MainScene', null, { timeout: 30000 });
  await page.waitForFunction(() => Module.soundsReady === true, null, { timeout: 30000 });
  const metric = async () => {
    const m = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((x) => [x.name, x.value]));
    return { task: m.TaskDuration * 1000, script: m.ScriptDuration * 1000, at: m.Timestamp * 1000,
             audio: await page.evaluate(() => window.audioCallbackMs) };
  };
  const quiet = async () => {
    const a = await metric();
    await page.waitForTimeout(quietMs);
    const b = await metric();
    const span = b.at - a.at;
    return { task: 100 * (b.task - a.task) / span, script: 100 * (b.script - a.script) / span, audio: 100 * (b.audio - a.audio) / span };
  };
  // Silent first (no input yet: no sound may start), then with the music after a tap.
  await page.waitForTimeout(1000);
  const silent = await quiet();
  await page.touchscreen.tap(200, 40);  // the title: sound starts, nothing else happens
  await page.waitForTimeout(3000);
  const music = await quiet();
  // Screen changes on a phone-speed CPU: menu to Pellow's list and back, twice. A mixer
  // on the page's thread is late when a callback comes more than two buffers after the
  // last; queued music is late when less than nothing is left queued.
  await page.evaluate(() => {
    window.audioCalls = [];
    window.minLead = Infinity;
    window.leadTimer = setInterval(() => {
      const a = Module.orvAudio;
      const v = a && Object.values(a.voices).find((x) => x.file);
      if (v) window.minLead = Math.min(window.minLead, v.next - a.ctx.currentTime);
    }, 20);
  });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const tap = async (o) => { const p = await page.evaluate((x) => Module.locate(x), o); await page.touchscreen.tap(p.x, p.y); };
  for (let i = 0; i < 2; ++i) {
    await tap('ButtonGame2');
    await page.waitForFunction(() => Module.scene() === 'Game2SceneLevels', null, { timeout: 30000 });
    await page.waitForTimeout(1500);
    await tap('PanelUp/ButtonClose');
    await page.waitForFunction(() => Module.scene() === 'MainScene', null, { timeout: 30000 });
    await page.waitForTimeout(1500);
  }
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const late = await page.evaluate(() => {
    clearInterval(window.leadTimer);
    const c = window.audioCalls;
    let gaps = 0, longest = 0;
    for (let i = 1; i < c.length; ++i) {
      longest = Math.max(longest, c[i] - c[i - 1]);
      if (c[i] - c[i - 1] > 2 * window.audioBufferMs) ++gaps;
    }
    return c.length > 1 ? { callbacks: true, gaps, longest, buffer: window.audioBufferMs } : { callbacks: false, lead: window.minLead };
  });
  await ctx.close();
  return { silent, music, late };
}

(async () => {
  const browser = await chromium.launch({ executablePath: execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
                                          args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                                                 '--autoplay-policy=user-gesture-required'] });
  const servers = await Promise.all(sites.map(([, dir]) => serve(dir)));
  const got = sites.map(() => []);
  try {
    for (let r = 0; r < rounds; ++r)
      for (let i = 0; i < sites.length; ++i) got[i].push(await rest(browser, servers[i].port));
  } finally {
    await browser.close();
    servers.forEach((s) => s.server.close());
  }
  const median = (v) => { const s = [...v].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
  const pick = (i, kind, k) => median(got[i].map((x) => x[kind][k]));
  console.log(`Main thread at rest on the menu, ${quietMs / 1000} s, median of ${rounds} rounds (share of wall time)`);
  for (const kind of ['silent', 'music']) {
    const rows = sites.map(([name], i) => ({ name, task: pick(i, kind, 'task'), script: pick(i, kind, 'script'), audio: pick(i, kind, 'audio') }));
    for (const row of rows) {
      const vs = rows.length > 1 && row !== rows[0] ? `  (${(row.task / rows[0].task).toFixed(2)}x the baseline's tasks)` : '';
      console.log(`  ${(kind === 'music' ? 'music on, ' : 'no sound,  ') + row.name.padEnd(11)} tasks ${row.task.toFixed(2)} %, ` +
                  `script ${row.script.toFixed(2)} %, audio callbacks ${row.audio.toFixed(2)} %${vs}`);
    }
  }
  console.log('Music through four screen changes at 4x CPU slowdown, median of the rounds');
  sites.forEach(([name], i) => {
    const l = got[i].map((x) => x.late);
    if (l[0].callbacks)
      console.log(`  ${name.padEnd(11)} audio callbacks on the page's thread: ${median(l.map((x) => x.gaps))} came over two buffers late ` +
                  `(longest gap ${median(l.map((x) => x.longest)).toFixed(0)} ms, buffer ${l[0].buffer.toFixed(1)} ms)`);
    else
      console.log(`  ${name.padEnd(11)} music queued on the audio thread: at least ${median(l.map((x) => x.lead)).toFixed(2)} s ahead ` +
                  `(least of all rounds ${Math.min(...l.map((x) => x.lead)).toFixed(2)} s)`);
  });
})().catch((e) => { console.error(e); process.exit(1); });
