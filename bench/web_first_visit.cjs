// SPDX-License-Identifier: MIT
// A first visit to the browser version over a phone's slow link: the bytes sent before
// the first menu frame (served gzipped, as a web server would) and the time from the
// navigation to that frame, cold (empty cache) at 1.44 Mbit/s and unthrottled, and warm;
// then the engine's time per frame on Pellow's play screen while its clock runs (WebGL
// on SwiftShader, composited as on a GPU), drawing only what changed and, in the same
// page in turns, every picture whole; with the pictures shown a second and the GPU
// process's processor time per picture.
// ORVALIS_WEB_BASELINE=DIR measures another build beside this one (say the same page
// without the fonts cut down), in interleaved rounds; the figures are medians.
// Run by `make web-bench` after `make web`.
'use strict';
const { chromium } = require('playwright-core');
const { execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(__dirname, '..');
const sites = [['this build', path.join(root, 'build-web')]];
if (process.env.ORVALIS_WEB_BASELINE) sites.unshift(['baseline', path.resolve(process.env.ORVALIS_WEB_BASELINE)]);
const rounds = Number(process.env.ORVALIS_WEB_ROUNDS || 3);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.svg': 'image/svg+xml' };

function serve(dir) {
  const packed = new Map();
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, rel);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) { res.writeHead(404); res.end(); return; }
    if (!packed.has(file)) packed.set(file, zlib.gzipSync(fs.readFileSync(file), { level: 6 }));
    const body = packed.get(file);
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Content-Encoding': 'gzip',
                         'Content-Length': body.length, 'Cache-Control': 'max-age=3600' });
    res.end(body);
  });
  return new Promise((r) => server.listen(0, '127.0.0.1', () => r({ server, port: server.address().port })));
}

async function visit(browser, port, kbps, warm) {
  const ctx = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Network.enable');
  let bytes = 0, counting = true;
  cdp.on('Network.loadingFinished', (e) => { if (counting) bytes += e.encodedDataLength; });
  const url = `http://127.0.0.1:${port}/index.html?nosw`;
  const menu = () => page.waitForFunction(() => window.Module && Module.firstFrameAt && Module.scene && Module.scene() === 'MainScene',
                                          null, { timeout: 120000, polling: 50 });
  if (warm) { await page.goto(url); await menu(); bytes = 0; }
  if (kbps) await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: kbps * 1000 / 8, uploadThroughput: kbps * 1000 / 8 });
  await page.goto(url);
  await menu();
  counting = false;
  const ms = await page.evaluate(() => Module.firstFrameAt);
  await ctx.close();
  return { ms, bytes };
}

// The longest engine frame of a screen change (menu to the Tressly list, whose
// thumbnails are made then) with the CPU slowed four times, as on a mid-range phone.
async function change(browser, port) {
  const ctx = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await ctx.newPage();
  await page.goto(`http://127.0.0.1:${port}/index.html?nosw`);
  await page.waitForFunction(() => window.Module && Module.calledRun && Module.firstFrameAt && Module.scene() === 'MainScene', null, { timeout: 60000 });
  await page.waitForTimeout(1500);
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const p = await page.evaluate(() => Module.locate('ButtonGame1'));
  await page.evaluate(() => Module.counts());
  await page.touchscreen.tap(p.x, p.y);
  await page.waitForFunction(() => Module.scene() === 'Game1SceneLevels', null, { timeout: 30000 });
  await page.waitForTimeout(3000);
  const c = await page.evaluate(() => Module.counts());
  await ctx.close();
  return c.maxFrameMs;
}

async function clock(browser, cdp, port) {
  const ctx = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await ctx.newPage();
  await page.goto(`http://127.0.0.1:${port}/index.html?nosw&seed=7`);
  await page.waitForFunction(() => window.Module && Module.calledRun && Module.firstFrameAt && Module.scene() === 'MainScene', null, { timeout: 60000 });
  const tap = async (o) => {
    await page.waitForFunction((x) => Module.locate(x) !== null, o, { timeout: 10000 });
    const p = await page.evaluate((x) => Module.locate(x), o);
    await page.touchscreen.tap(p.x, p.y);
    await page.waitForTimeout(700);
  };
  await tap('ButtonGame2');
  await tap('ButtonLevel1');
  await page.waitForFunction(() => Module.scene() === 'Game2SceneGame');
  await page.waitForTimeout(2500);
  // A build that cannot draw regions only draws whole pictures.
  const both = await page.evaluate(() => typeof Module.wholeFrames === 'function');
  // The GPU process's processor time (SwiftShader draws and composites there).
  const gpuSeconds = async () => (await cdp.send('SystemInfo.getProcessInfo')).processInfo
    .filter((p) => p.type.toLowerCase() === 'gpu').reduce((t, p) => t + p.cpuTime, 0);
  // Engine ms, engine frames, pictures shown, seconds, GPU process seconds.
  const sum = { region: [0, 0, 0, 0, 0], whole: [0, 0, 0, 0, 0] };
  for (let turn = 0; turn < 4; ++turn) {
    const whole = !both || turn % 2 === 1;
    if (both) await page.evaluate((w) => Module.wholeFrames(w), whole);
    await page.waitForTimeout(300);
    const g = await gpuSeconds();
    const a = await page.evaluate(() => Module.counts());
    await page.waitForTimeout(2000);
    const b = await page.evaluate(() => Module.counts());
    const s = sum[whole ? 'whole' : 'region'];
    s[0] += b.frameMs - a.frameMs;
    s[1] += b.frames - a.frames;
    s[2] += b.drawn - a.drawn;
    s[3] += 2;
    s[4] += (await gpuSeconds()) - g;
  }
  await ctx.close();
  const per = (s) => s[1] ? { ms: s[0] / s[1], fps: s[2] / s[3], gpu: s[2] ? s[4] * 1000 / s[2] : NaN } : { ms: NaN, fps: NaN, gpu: NaN };
  return { region: per(sum.region), whole: per(sum.whole) };
}

const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };

(async () => {
  const served = [];
  for (const [name, dir] of sites) served.push({ name, ...(await serve(dir)) });
  const browser = await chromium.launch({ executablePath: execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
                                          args: ['--no-sandbox', '--disable-gpu'] });
  const cases = [['cold, 1.44 Mbit/s', 1440, false], ['cold, no limit', 0, false], ['warm (HTTP cache)', 0, true]];
  const out = {};
  try {
    for (let r = 0; r < rounds; ++r)
      for (const [label, kbps, warm] of cases)
        for (const s of served) {
          const v = await visit(browser, s.port, kbps, warm);
          ((out[s.name] = out[s.name] || {})[label] = out[s.name][label] || []).push(v);
        }
  } finally {
    await browser.close();
  }
  const gpu = await chromium.launch({ executablePath: execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
                                      args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });
  const ticks = {}, longest = {};
  const cdp = await gpu.newBrowserCDPSession();
  try {
    for (let r = 0; r < rounds; ++r)
      for (const s of served) {
        (ticks[s.name] = ticks[s.name] || []).push(await clock(gpu, cdp, s.port));
        (longest[s.name] = longest[s.name] || []).push(await change(gpu, s.port));
      }
  } finally {
    await gpu.close();
    served.forEach((s) => s.server.close());
  }
  console.log('first visit to the first menu frame (median of ' + rounds + ')');
  for (const [label] of cases) {
    const row = served.map((s) => {
      const v = out[s.name][label];
      return `${s.name}: ${(median(v.map((x) => x.ms)) / 1000).toFixed(2)} s, ${(median(v.map((x) => x.bytes)) / 1e6).toFixed(2)} MB`;
    });
    if (served.length === 2) {
      const [a, b] = served.map((s) => median(out[s.name][label].map((x) => x.ms)));
      row.push(`ratio ${(b / a).toFixed(2)}`);
    }
    console.log(`  ${label.padEnd(20)} ${row.join('   ')}`);
  }
  // The chip only where a build can, else whole pictures; and whole pictures in the same page.
  const drawsRegions = (s) => !Number.isNaN(median(ticks[s.name].map((t) => t.region.ms)));
  const tick = (s, k, f) => median(ticks[s.name].map((t) => (k === 'region' && !drawsRegions(s) ? t.whole : t[k])[f]));
  const line = (s, k) => `${tick(s, k, 'ms').toFixed(2)} ms, ${tick(s, k, 'fps').toFixed(0)} pictures/s, GPU process ${tick(s, k, 'gpu').toFixed(1)} ms/picture`;
  console.log('Pellow with its clock running: engine time per frame, pictures shown, GPU process time (median of ' + rounds + ')');
  for (const s of served) {
    if (!drawsRegions(s)) { console.log(`  ${s.name}, whole pictures only: ${line(s, 'whole')}`); continue; }
    console.log(`  ${s.name}, the chip only: ${line(s, 'region')}\n  ${s.name}, every picture whole: ${line(s, 'whole')}` +
                `   engine ratio ${(tick(s, 'region', 'ms') / tick(s, 'whole', 'ms')).toFixed(2)}`);
  }
  if (served.length === 2)
    console.log(`  engine ratio ${served[1].name} / ${served[0].name}: ${(tick(served[1], 'region', 'ms') / tick(served[0], 'region', 'ms')).toFixed(2)}`);
  const worst = served.map((s) => `${s.name}: ${median(longest[s.name]).toFixed(1)} ms`);
  if (served.length === 2) worst.push(`ratio ${(median(longest[served[1].name]) / median(longest[served[0].name])).toFixed(2)}`);
  console.log('longest frame, menu to the Tressly list at 4x CPU slowdown (median of ' + rounds + ')\n  ' + worst.join('   '));
})().catch((e) => { console.error(e); process.exit(1); });
