// make bench, the web build's part: its figures beside the native ones from the same run.
//   node tests/web/bench.mjs --native build/bench.json --site build-web/web/site
// - download: the page, its script and the wasm, Brotli and gzip, against 2 MB
// - start: in headless Chromium as a phone on a 4G link (9 Mbit/s, 150 ms round trips, through a
//   proxy of our own, which the service worker's fetches cross too) with its CPU slowed 4x: a first
//   visit's first title frame against 1.2 s and GO tappable against 2 s; a second visit on a link
//   that takes requests and never answers, its first frame against 1 s
// - frames: the busy stage-25 run played a frame per display frame at 1x, 4x and 6x CPU slowdown,
//   frames per second and the share of frames over 20.8 ms (at 6x: 60 fps and at most 1% late)
// - busy frame: the stage-25 gold run frame simulated and drawn, against 4x the native frame
//   simulated and drawn; and with the canvas upload too
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const site = arg('--site', 'build-web/web/site');
const nativeFile = arg('--native', 'build/bench.json');
const skip = (why) => {
  console.log(`\nWeb build benchmarks skipped: ${why}`);
  process.exit(0);
};

if (!fs.existsSync(path.join(site, 'tamurun.wasm'))) skip(`no web build in ${site} (make web builds it; it needs emscripten)`);
let browserModule;
try {
  browserModule = await import('./browser.mjs');
  await import('puppeteer-core');
} catch {
  skip('puppeteer-core is not installed (make deps runs npm ci in tests/web)');
}
const { launch, findChromium, PHONE } = browserModule;
if (!findChromium()) skip('no Chromium (make deps installs the chromium package)');
const { startServer } = await import('./server.mjs');
const { startProxy, FOUR_G } = await import('./proxy.mjs');

// Native figures from Google Benchmark's JSON, in microseconds.
const native = {};
try {
  for (const b of JSON.parse(fs.readFileSync(nativeFile, 'utf8')).benchmarks) {
    const scale = { ns: 1e-3, us: 1, ms: 1e3, s: 1e6 }[b.time_unit] ?? 1;
    native[b.name] = b.real_time * scale;
  }
} catch (e) {
  console.log(`(no native figures from ${nativeFile}: ${e.message})`);
}
const nativeFrameUs = (native.BM_RunFrameSimulated ?? 0) + (native.BM_RunFrameDrawn ?? 0);
const nativeStartMs = (native['BM_SimProcessOneFrame/iterations:5'] ?? 0) / 1000;

const files = ['index.html', 'shell.js', 'tamurun.js', 'tamurun.wasm'];
let gz = 0, br = 0, raw = 0;
for (const f of files) {
  const data = fs.readFileSync(path.join(site, f));
  raw += data.length;
  gz += zlib.gzipSync(data, { level: 9 }).length;
  br += fs.existsSync(path.join(site, f + '.br')) ? fs.statSync(path.join(site, f + '.br')).size : zlib.gzipSync(data, { level: 9 }).length;
}

const { server, url: direct } = await startServer({ root: site });
const proxy = await startProxy({ target: direct });
const url = proxy.url;
const browser = await launch();
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const cpu = async (page, rate) => (await page.createCDPSession()).send('Emulation.setCPUThrottlingRate', { rate });
// GO on the title, up and still (its menu has slid in): when a tap on it counts.
const goTappable = () => {
  const b = tamurun.box('ButtonGo');
  const key = b && b.y >= 0 && b.y + b.h <= 720 ? JSON.stringify(b) : '';
  const settled = key && key === window.trLastGo;
  window.trLastGo = key;
  return settled ? performance.now() : 0;
};
try {
  const firsts = [], gos = [], seconds = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.createBrowserContext();  // nothing cached: a first visit each time
    const page = await context.newPage();
    await page.setViewport(PHONE);
    await cpu(page, 4);
    proxy.set(FOUR_G);
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    firsts.push(await (await page.waitForFunction(() => window.Module && Module.trFirstFrameMs, { timeout: 60000, polling: 10 })).jsonValue());
    gos.push(await (await page.waitForFunction(goTappable, { timeout: 60000, polling: 'raf' })).jsonValue());
    // The second visit, with the offline copy made, on a link that never answers.
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, { timeout: 60000 });
    proxy.set({ stall: true });
    const t0 = Date.now();
    page.goto(url, { waitUntil: 'domcontentloaded', timeout: 20000 }).catch(() => {});  // it may never arrive
    let shown = Infinity;
    for (let k = 0; k < 400 && shown === Infinity; ++k) {
      await new Promise((r) => setTimeout(r, 25));
      // Only the new page's frame counts (the old one answers until the new one arrives).
      const t = await Promise.race([
        page.evaluate((since) => performance.timeOrigin >= since && window.Module && Module.trFirstFrameMs, t0 - 50).catch(() => 0),
        new Promise((r) => setTimeout(() => r(0), 500)),  // a page that is not there yet may not answer at all
      ]);
      if (t) shown = t;
      else if (Date.now() - t0 > 10000) break;
    }
    seconds.push(shown);
    process.stderr.write(`  (first visit ${i + 1}: first frame ${firsts[i].toFixed(0)} ms, GO ${gos[i].toFixed(0)} ms, stalled second visit ${shown} ms)\n`);
    proxy.set({});
    await context.close();
  }

  const frameFigures = [];
  for (const rate of [1, 4, 6]) {
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    await page.goto(direct + '?nosw&bench=live');
    await page.waitForFunction(() => window.Module && Module.trFirstFrameMs, { timeout: 60000, polling: 50 });
    await page.touchscreen.tap(10, 10);  // the sound starts, as a player's first tap starts it
    await cpu(page, rate);
    await new Promise((r) => setTimeout(r, 1500));
    await page.evaluate(() => { Module.trFrameLog = []; });
    await new Promise((r) => setTimeout(r, 6000));
    const log = await page.evaluate(() => { const l = Module.trFrameLog; Module.trFrameLog = null; return l; });
    const gaps = log.slice(1).map((t, i) => t - log[i]);
    const fps = (gaps.length * 1000) / (log[log.length - 1] - log[0]);
    const late = gaps.filter((g) => g > 20.8).length / gaps.length;
    const path_ = await page.evaluate(() => `${Module.trGl ? 'WebGL' : '2D canvas'}, ${Module.trAudioPath || (Module.trAudio ? 'ScriptProcessorNode' : 'no sound')}`);
    frameFigures.push({ rate, fps, late, path: path_ });
    process.stderr.write(`  (${rate}x: ${fps.toFixed(1)} fps)\n`);
    await page.close();
  }

  const page = await browser.newPage();
  await page.setViewport(PHONE);
  await page.goto(direct + '?nosw&bench=300');
  await page.waitForFunction(() => window.Module && Module.trBenchMs, { timeout: 120000, polling: 50 });
  const webFrameUs = (await page.evaluate(() => Module.trBenchMs)) * 1000;
  const shownUs = (await page.evaluate(() => Module.trBenchShownMs)) * 1000;

  const verdict = (ok) => (ok ? 'met' : 'MISSED');
  const first = median(firsts), go = median(gos), second = median(seconds);
  console.log('\nWeb build (headless Chromium, phone emulation):');
  console.log(`  download   ${(br / 1024).toFixed(0)} KB as sent (Brotli where there is a copy), ${(gz / 1024).toFixed(0)} KB gzipped, ` +
              `${(raw / 1024).toFixed(0)} KB raw: ${files.join(', ')}   budget 2048 KB: ${verdict(br <= 2 * 1024 * 1024)}`);
  console.log(`  start on 4G (9 Mbit/s, 150 ms round trips) with 4x CPU, medians of ${firsts.length}:`);
  console.log(`             ${first.toFixed(0)} ms to the first title frame` +
              (nativeStartMs ? ` (native sim start ${nativeStartMs.toFixed(1)} ms, ratio ${(first / nativeStartMs).toFixed(1)}x)` : '') +
              `   budget 1200 ms: ${verdict(first <= 1200)}`);
  console.log(`             ${go.toFixed(0)} ms to GO tappable   budget 2000 ms: ${verdict(go <= 2000)}`);
  console.log(`             ${second === Infinity ? 'no frame within 10 s' : second.toFixed(0) + ' ms'} to the first frame of a second visit on a link that never answers   budget 1000 ms: ${verdict(second <= 1000)}`);
  console.log('  frames of the busy stage-25 run, played (6 s each):');
  for (const f of frameFigures)
    console.log(`             ${f.rate}x CPU: ${f.fps.toFixed(1)} fps, ${(f.late * 100).toFixed(1)}% of frames over 20.8 ms (${f.path})` +
                (f.rate === 6 ? `   budget 60 fps, 1%: ${verdict(f.fps >= 59 && f.late <= 0.01)}` : ''));
  console.log(`  busy frame ${webFrameUs.toFixed(0)} us simulated and drawn` +
              (nativeFrameUs ? `   native ${nativeFrameUs.toFixed(0)} us   ratio ${(webFrameUs / nativeFrameUs).toFixed(2)}x   budget 4x: ${verdict(webFrameUs <= 4 * nativeFrameUs)}` : ''));
  console.log(`             ${shownUs.toFixed(0)} us with the canvas upload too (a player's whole frame; 16667 us at 60 fps)`);
} finally {
  await browser.close();
  proxy.close();
  server.close();
}
