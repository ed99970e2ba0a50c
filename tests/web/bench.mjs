// make bench, the web build's part: its figures beside the native ones from the same run.
//   node tests/web/bench.mjs --native build/bench.json --site build-web/web/site
// - download: the page, its script and the wasm, gzipped, against 2 MB
// - start: navigation to the first title frame in headless Chromium, against 1.5 s and the native
//   `tamurun sim --frames 1` process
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
let gz = 0, raw = 0;
for (const f of files) {
  const data = fs.readFileSync(path.join(site, f));
  raw += data.length;
  gz += zlib.gzipSync(data, { level: 9 }).length;
}

const { server, url } = await startServer({ root: site });
const browser = await launch();
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
try {
  const starts = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.createBrowserContext();  // nothing cached: a first visit each time
    const page = await context.newPage();
    await page.setViewport(PHONE);
    await page.goto(url + '?nosw');
    const h = await page.waitForFunction(() => window.Module && Module.trFirstFrameMs, { timeout: 30000, polling: 10 });
    starts.push(await h.jsonValue());
    await context.close();
  }
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  await page.goto(url + '?nosw&bench=300');
  await page.waitForFunction(() => window.Module && Module.trBenchMs, { timeout: 120000, polling: 50 });
  const webFrameUs = (await page.evaluate(() => Module.trBenchMs)) * 1000;
  const shownUs = (await page.evaluate(() => Module.trBenchShownMs)) * 1000;

  const start = median(starts);
  const verdict = (ok) => (ok ? 'met' : 'MISSED');
  console.log('\nWeb build (headless Chromium, phone emulation):');
  console.log(`  download   ${(gz / 1024).toFixed(0)} KB gzipped (${(raw / 1024).toFixed(0)} KB raw: ${files.join(', ')})   budget 2048 KB: ${verdict(gz <= 2 * 1024 * 1024)}`);
  console.log(`  start      ${start.toFixed(0)} ms navigation to the first title frame (median of ${starts.length})` +
              (nativeStartMs ? `   native sim start ${nativeStartMs.toFixed(1)} ms   ratio ${(start / nativeStartMs).toFixed(1)}x` : '') +
              `   budget 1500 ms: ${verdict(start <= 1500)}`);
  console.log(`  busy frame ${webFrameUs.toFixed(0)} us simulated and drawn` +
              (nativeFrameUs ? `   native ${nativeFrameUs.toFixed(0)} us   ratio ${(webFrameUs / nativeFrameUs).toFixed(2)}x   budget 4x: ${verdict(webFrameUs <= 4 * nativeFrameUs)}` : ''));
  console.log(`             ${shownUs.toFixed(0)} us with the canvas upload too (a player's whole frame; 16667 us at 60 fps)`);
} finally {
  await browser.close();
  server.close();
}
