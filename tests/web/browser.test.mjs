// The web build in a real Chromium, as a phone: landscape 915x412 at device scale 2.6, touch.
//   TR_TAMURUN=native tamurun  TR_WEB_BUILD=build-web  [TR_SERVER=tamurun-server]  [TR_SHOTS=dir]
//   node tests/web/browser.test.mjs
// The page comes from tamurun-server when TR_SERVER names it, else from a small static server; the
// transport's checks talk to stand-in functions of their own, and a proxy of our own plays a phone's
// network (a slow link, or one that never answers). Screenshots of the title, a run, a minigame and
// the portrait hint go to TR_SHOTS.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import { startServer, startTamurunServer } from './server.mjs';
import { launch, PHONE, waitFor } from './browser.mjs';
import { playScript, PLAY_FRAMES } from './play-script.mjs';
import { startProxy, FOUR_G } from './proxy.mjs';

const native = process.env.TR_TAMURUN;
const site = path.join(process.env.TR_WEB_BUILD || 'build-web', 'web', 'site');
const shots = process.env.TR_SHOTS || path.join(process.env.TR_WEB_BUILD || 'build-web', 'shots');
if (!native || !fs.existsSync(native) || !fs.existsSync(path.join(site, 'tamurun.wasm'))) {
  console.error(`Missing ${native} or ${site}/tamurun.wasm: build both with make test (it runs make web).`);
  process.exit(1);
}
fs.mkdirSync(shots, { recursive: true });

// Stand-ins for the leaderboard's functions, to try the game's transport against.
const routes = {
  '/functions/echo': (req, res) => {
    let body = '';
    req.on('data', (c) => (body += c));
    req.on('end', () => res.writeHead(200, { 'Content-Type': 'application/json' }).end(body));
  },
  '/functions/slow': (req, res) => setTimeout(() => res.writeHead(200).end('late'), 3000),
  '/functions/big': (req, res) => res.writeHead(200).end('x'.repeat(300 * 1024)),
  '/functions/fail': (req, res) => res.writeHead(500).end('{"error":"no"}'),
};

let server, standIns, url, browser, tmp;
before(async () => {
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'tamurun-browser-'));
  standIns = await startServer({ root: site, routes });
  server = process.env.TR_SERVER ? await startTamurunServer({ exe: process.env.TR_SERVER, root: site, dataDir: tmp }) : standIns;
  url = server.url;
  browser = await launch();
});
after(async () => {
  await browser?.close();
  for (const s of [server, standIns]) {
    s?.server?.closeAllConnections?.();
    s?.server?.close();
    s?.close?.();
  }
  if (tmp) fs.rmSync(tmp, { recursive: true, force: true });
});

async function openPage(query = '', context = browser, base = url) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));  // the game's own error lines (an offline leaderboard) are not faults
  page.errors = errors;
  page.consoleLines = [];
  page.on('console', (m) => page.consoleLines.push({ type: m.type(), text: m.text() }));
  await page.setViewport(PHONE);
  await page.goto(base + query);
  await waitFor(page, () => window.tamurun && window.Module && Module.trFirstFrameMs > 0, 'the first frame');
  return page;
}

const scene = (page) => page.evaluate(() => tamurun.state().scene);
const field = (page, probe) => page.evaluate((p) => tamurun.field(p), probe);
const waitScene = (page, name, ms = 20000) =>
  waitFor(page, (n) => tamurun.state().scene === n, `scene ${name}`, ms, name);

// The centre of a UI object on the page, in CSS pixels, from the game's own layout; waits for it to
// come up and settle (the title's loading screen goes first, then its menu slides in).
async function centreOf(page, name) {
  let last = '';
  for (let i = 0; i < 400; ++i) {
    const box = await page.evaluate((n) => JSON.stringify(tamurun.box(n)), name);
    const b = JSON.parse(box);
    if (b && box === last && b.y >= 0 && b.y + b.h <= 720) break;
    last = box;
    await new Promise((r) => setTimeout(r, 50));
  }
  const p = await page.evaluate((n) => {
    const b = tamurun.box(n);
    if (!b) return null;
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left + ((b.x + b.w / 2) / 1280) * r.width, y: r.top + (1 - (b.y + b.h / 2) / 720) * r.height };
  }, name);
  assert.ok(p, `no ${name} on the screen`);
  return p;
}

function nativeState(args) {
  const out = execFileSync(native, ['sim', ...args, '--state', '--data-dir', fs.mkdtempSync(path.join(tmp, 'data-'))], {
    encoding: 'utf8',
  });
  return JSON.parse(out.trim().split('\n').pop());
}

test('play by touch: title, Go, the first comic, jumps in level 1', async () => {
  const page = await openPage();
  await waitScene(page, 'Scene_title');
  // The sides of the wide screen carry on the picture's colours, dimmed, as the window build's bars do.
  const bars = await waitFor(page, () => /linear-gradient/.test(getComputedStyle(document.body).backgroundImage) &&
                                          getComputedStyle(document.body).backgroundImage, 'the coloured bars');
  const shades = [...bars.matchAll(/rgb\((\d+), (\d+), (\d+)\)/g)].map((m) => Number(m[1]) + Number(m[2]) + Number(m[3]));
  assert.ok(shades.length >= 24 && shades.every((v) => v > 0 && v < 3 * 141), bars);
  await page.screenshot({ path: path.join(shots, 'title.png') });

  const go = await centreOf(page, 'ButtonGo');
  await page.touchscreen.tap(go.x, go.y);
  await waitScene(page, 'Scene_cutscene');
  // Tap through the comic, a panel at a time, until the street comes.
  for (let i = 0; i < 80 && (await scene(page)) !== 'Scene_run'; ++i) {
    await page.touchscreen.tap(PHONE.width / 2, PHONE.height / 2);
    await new Promise((r) => setTimeout(r, 150));
  }
  await waitScene(page, 'Scene_run');
  const jump = await centreOf(page, 'ButtonJump');
  await waitFor(page, () => Number(tamurun.field('Master.streetSpeed')) > 0, 'the street to move');
  const ground = Number(await field(page, 'Player.y'));
  let highest = ground;
  for (let i = 0; i < 4; ++i) {
    await page.touchscreen.touchStart(jump.x, jump.y);
    for (let k = 0; k < 12; ++k) {
      highest = Math.max(highest, Number(await field(page, 'Player.y')));
      await new Promise((r) => setTimeout(r, 16));
    }
    await page.touchscreen.touchEnd();
    await new Promise((r) => setTimeout(r, 400));
  }
  assert.ok(highest > ground + 0.3, `the hero should jump (ground ${ground}, highest ${highest})`);
  // The first tap unlocked the sound, and the game's mixer is heard.
  const sound = await page.evaluate(() => ({ state: Module.trAudio && Module.trAudio.state, peak: Module.trAudioPeak || 0,
                                               path: Module.trAudioPath }));
  assert.equal(sound.state, 'running');
  assert.equal(sound.path, 'AudioWorklet');
  assert.ok(sound.peak > 0.01, `the mixer should be heard (peak ${sound.peak})`);
  // The winner check's lines are information, not warnings.
  const game = page.consoleLines.filter((l) => l.text === 'start' || l.text === 'end');
  assert.ok(game.length >= 2 && game.every((l) => l.type === 'info'), JSON.stringify(game));
  await page.screenshot({ path: path.join(shots, 'run.png') });

  const state = await page.evaluate(() => tamurun.state());
  assert.equal(state.scene, 'Scene_run');
  assert.equal(state.Master.stage, 1);
  assert.ok(state.Master.distance > 0);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('on a desktop the mouse is a finger and the keys are the window build\'s', async () => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });  // bars above and below the picture
  await page.goto(url);
  await waitFor(page, () => window.tamurun && window.Module && Module.trFirstFrameMs > 0, 'the first frame');
  const go = await centreOf(page, 'ButtonGo');
  await page.mouse.click(go.x, go.y);
  await waitScene(page, 'Scene_cutscene');
  for (let i = 0; i < 80 && (await scene(page)) !== 'Scene_run'; ++i) {
    await page.keyboard.press('Space');  // a tap in the comic
    await new Promise((r) => setTimeout(r, 150));
  }
  await waitScene(page, 'Scene_run');
  await waitFor(page, () => Number(tamurun.field('Master.streetSpeed')) > 0, 'the street to move');
  const ground = Number(await field(page, 'Player.y'));
  await page.keyboard.down('ArrowUp');
  await waitFor(page, (g) => Number(tamurun.field('Player.y')) > g + 0.3, 'a jump', 5000, ground);
  await page.keyboard.up('ArrowUp');
  await page.close();
});

test('in a hidden tab the game and its sound stand still; back, the run waits under its pause menu', async () => {
  const page = await openPage('?scene=Scene_run');
  await page.touchscreen.tap(10, 10);  // unlocks the sound
  await waitFor(page, () => Module.trAudio && Module.trAudio.state === 'running', 'the sound');
  const setHidden = (hidden) =>
    page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  await setHidden(true);
  await waitFor(page, () => !tamurun.running() && Module.trAudio.state === 'suspended', 'the pause');
  // The game has one frame more to hear of it, then nothing moves.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const frames = await page.evaluate(() => tamurun.frames());
  await new Promise((r) => setTimeout(r, 200));
  assert.equal(await page.evaluate(() => tamurun.frames()), frames);
  await setHidden(false);
  // Back in the tab: the pause menu is up, as for a window that went to the background, and the run
  // waits for RESUME and the 3-2-1.
  await waitFor(page, (f) => tamurun.running() && tamurun.frames() > f && Module.trAudio.state === 'running', 'the game to go on',
                5000, frames);
  const resume = await centreOf(page, 'ButtonResume');
  const distance = await field(page, 'Master.distance');
  const shown = await page.evaluate(() => tamurun.frames());
  await waitFor(page, (f) => tamurun.frames() > f + 20, 'frames under the pause', 5000, shown);
  assert.equal(await field(page, 'Master.distance'), distance, 'the run stands still under the pause menu');
  await page.touchscreen.tap(resume.x, resume.y);
  await waitFor(page, (d) => tamurun.field('Master.distance') !== d, 'the run to go on after the count', 10000, distance);
  await page.close();
});

test('held upright: the turn-your-phone picture, and the game stands still', async () => {
  const page = await openPage('?scene=Scene_run');
  await waitFor(page, () => tamurun.frames() > 10, 'frames');
  await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: false });
  await waitFor(page, () => !tamurun.running(), 'the pause');
  const hint = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  assert.equal(hint, 'flex');
  const frames = await page.evaluate(() => tamurun.frames());
  await new Promise((r) => setTimeout(r, 300));
  assert.equal(await page.evaluate(() => tamurun.frames()), frames, 'no frames while upright');
  await page.screenshot({ path: path.join(shots, 'portrait.png') });
  await page.setViewport(PHONE);
  await waitFor(page, (f) => tamurun.running() && tamurun.frames() > f, 'the game to go on', 5000, frames);
  await page.close();
});

test('a minigame shows', async () => {
  const page = await openPage('?scene=Scene_minigame');
  await waitFor(page, () => tamurun.frames() > 90, 'frames');
  assert.equal(await scene(page), 'Scene_minigame');
  await page.screenshot({ path: path.join(shots, 'minigame.png') });
  await page.close();
});

test('a fixed-step run reaches the same state as the native simulator', async () => {
  const script = 'data:application/x-ndjson;base64,' + Buffer.from(playScript()).toString('base64');
  const page = await openPage(`?fps=60&seed=11&frames=${PLAY_FRAMES}&script=${encodeURIComponent(script)}`);
  await waitFor(page, () => tamurun.done(), 'the run to end', 60000);
  assert.equal(await page.evaluate(() => tamurun.error()), '');
  const web = await page.evaluate(() => tamurun.state());
  const file = path.join(tmp, 'play.jsonl');
  fs.writeFileSync(file, playScript());
  assert.deepEqual(web, nativeState(['--seed', '11', '--frames', String(PLAY_FRAMES), '--script', file]));
  assert.equal(web.scene, 'Scene_run');

  const busy = await openPage('?fps=60&frames=3000&scene=Scene_run&set=Master.stage=25');
  await waitFor(busy, () => tamurun.done(), 'the run to end', 60000);
  assert.deepEqual(await busy.evaluate(() => tamurun.state()),
                   nativeState(['--frames', '3000', '--scene', 'Scene_run', '--set', 'Master.stage=25']));
  await busy.close();
  await page.close();
});

test('a game ends on the phone: the name typed on its keyboard and sent to the server, the best kept for the next visit', async () => {
  const context = await browser.createBrowserContext();
  // One point of health left, then OK on the continue offer and on the statistics.
  const script = ['{"frame": 2, "set": {"Master.hp": 1}}', '{"frame": 300, "click": "ButtonOk"}', '{"frame": 700, "click": "ButtonOk"}'];
  const data = 'data:application/x-ndjson;base64,' + Buffer.from(script.join('\n') + '\n').toString('base64');
  const page = await openPage(`?fps=60&frames=720&play&scene=Scene_run&set=Master.stage=7&set=Master.score=1000&script=${encodeURIComponent(data)}`,
                              context);
  await waitFor(page, () => tamurun.box('SubmitscreenInput'), 'the name entry', 30000);
  const best = (await page.evaluate(() => tamurun.state())).Master.score;
  assert.ok(best > 1000, `the final score should add bonuses (${best})`);
  const input = await centreOf(page, 'SubmitscreenInput');
  await page.touchscreen.tap(input.x, input.y);
  await waitFor(page, () => document.activeElement && document.activeElement.id === 'keys', "the phone's keyboard");
  await page.keyboard.type('Tamu f x');
  await page.keyboard.press('Backspace');
  // Typing reaches the game with its next frame.
  const typed = () => page.evaluate(() => tamurun.text('SubmitscreenInput'));
  await waitFor(page, () => tamurun.text('SubmitscreenInput') === 'Tamu f ', 'the typed name', 5000).catch(async (e) => {
    assert.fail(`${e.message}: the field holds "${await typed()}"`);
  });
  // A keyboard that composes words: the word grows in place, and its commit is the word once.
  const cdp = await page.createCDPSession();
  const nameIs = (want, what) =>
    waitFor(page, (w) => tamurun.text('SubmitscreenInput') === w, what, 5000, want).catch(async (e) => {
      assert.fail(`${e.message}: the field holds "${await typed()}", not "${want}"`);
    });
  for (const word of ['A', 'An', 'Ann']) {
    await cdp.send('Input.imeSetComposition', { text: word, selectionStart: word.length, selectionEnd: word.length });
    await nameIs('Tamu f ' + word, `the composed "${word}"`);
  }
  await cdp.send('Input.imeSetComposition', { text: 'Am', selectionStart: 2, selectionEnd: 2 });  // the keyboard's second guess
  await nameIs('Tamu f Am', 'the changed word');
  await cdp.send('Input.insertText', { text: 'Ann' });
  await nameIs('Tamu f Ann', 'the committed word');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('x');
  await nameIs('Tamu f x', 'deletes and typing after the word');
  await page.keyboard.press('Backspace');
  await nameIs('Tamu f ', 'the last delete');
  await page.touchscreen.tap(PHONE.width / 2, 20);  // elsewhere: the keyboard goes away
  await waitFor(page, () => document.activeElement.id !== 'keys', 'the keyboard to go');

  if (process.env.TR_SERVER) {
    // Sent with a tap, over the page's fetch, to the server the page came from: it is in the list.
    const send = await centreOf(page, 'ButtonFinalSubmit');
    await page.touchscreen.tap(send.x, send.y);
    const listed = () => execFileSync(process.env.TR_SERVER, ['scores', '--database', path.join(tmp, 'leaderboard.db')], { encoding: 'utf8' });
    const device = await page.evaluate(() => tamurun.deviceId());
    const entry = new RegExp(`^1\\t${best}\\tTAMU F \\t${device}$`, 'm');  // in capitals, as typed
    let list = '';
    for (let i = 0; i < 100 && !entry.test(list); ++i) {
      await new Promise((r) => setTimeout(r, 100));
      list = listed();
    }
    assert.match(list, entry, `the server's list: ${list}`);
  }

  await page.goto(url);
  await waitFor(page, () => window.tamurun && window.Module && Module.trFirstFrameMs > 0, 'the first frame');
  assert.equal((await page.evaluate(() => tamurun.state())).Master.prefsPreviousScore, best);
  await context.close();
});

test('damaged settings in the browser\'s storage fall back to the last good copy, then to the defaults', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage('?nosw', context);  // the first visit makes the storage
  // Files go straight into the storage from a page of the same site that does not run the game
  // (a running game writes its own folder back when it leaves).
  const plant = async (files) => {
    await page.goto(url + 'manifest.webmanifest');
    await page.evaluate((entries) => new Promise((resolve, reject) => {
      const open = indexedDB.open('/data');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const tx = open.result.transaction('FILE_DATA', 'readwrite');
        for (const [name, text] of entries)
          tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100644, contents: new TextEncoder().encode(text) },
                                          '/data/' + name);
        tx.oncomplete = () => resolve();
        tx.onerror = () => reject(tx.error);
      };
    }), Object.entries(files));
    await page.goto(url + '?nosw');
    await waitFor(page, () => window.tamurun && window.Module && Module.trFirstFrameMs > 0, 'the first frame');
    return (await page.evaluate(() => tamurun.state())).Master.prefsPreviousScore;
  };
  // Cut short (no closing line): the backup holds.
  assert.equal(await plant({ 'settings.txt': 'TamuPersonalBest=99\n', 'settings.bak': 'TamuPersonalBest=7\nend\n' }), 7);
  // Both garbage: the defaults, and the game still starts.
  assert.equal(await plant({ 'settings.txt': '\u0000\u0001garbage', 'settings.bak': 'TamuPersonalBest=x\nend\n' }), 0);
  await context.close();
});

test('the share action opens the browser\'s share sheet', async () => {
  const page = await openPage('?nosw');
  const shared = await page.evaluate(async () => {
    let got = null;
    Object.defineProperty(navigator, 'share', { configurable: true, value: (d) => { got = d; return Promise.resolve(); } });
    tamurun.share('Tamu Run', 'My code', 'The code is 1234');
    await new Promise((r) => setTimeout(r, 50));
    return got;
  });
  assert.deepEqual(shared, { title: 'Tamu Run', text: 'The code is 1234' });
  await page.close();
});

test('the transport: replies, deadlines, size cap, failures', async () => {
  const page = await openPage('?scene=Scene_run', browser, standIns.url);
  const post = (u, body, timeout, max) => page.evaluate((a, b, c, d) => tamurun.post(a, b, c, d), u, body, timeout, max);
  assert.deepEqual(await post('/functions/echo', '{"a":1}', 3000, 1024), { status: 200, body: '{"a":1}', error: '' });
  const slow = await post('/functions/slow', '', 300, 1024);
  assert.equal(slow.body, null);
  assert.match(slow.error, /no answer within 300 ms/);
  const big = await post('/functions/big', '', 3000, 1000);
  assert.equal(big.body, null);
  assert.match(big.error, /over the 1000-byte limit/);
  const fail = await post('/functions/fail', '', 3000, 1024);
  assert.deepEqual([fail.status, fail.body], [500, null]);
  assert.match(fail.error, /status 500/);
  const gone = await post('http://127.0.0.1:9/functions/x', '', 3000, 1024);
  assert.deepEqual([gone.status, gone.body], [0, null]);
  assert.match(gone.error, /could not reach/);
  await page.close();
});

test('the device keeps its identifier in the browser, and a second visit starts offline', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage('', context);
  const id = await page.evaluate(() => tamurun.deviceId());
  assert.match(id, /^[0-9a-f]{32}$/);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor(page, () => navigator.serviceWorker.controller || caches.has('tamurun-v1'), 'the offline copy');
  await page.setOfflineMode(true);
  await page.reload();
  await waitFor(page, () => window.tamurun && window.Module && Module.trFirstFrameMs > 0, 'the first frame, offline');
  assert.equal(await page.evaluate(() => tamurun.deviceId()), id);
  await page.setOfflineMode(false);

  const other = await browser.createBrowserContext();
  const stranger = await openPage('', other);
  assert.notEqual(await stranger.evaluate(() => tamurun.deviceId()), id);
  await context.close();
  await other.close();
});

// The first frame of the page now in `page`, once a navigation that may never finish has brought it.
async function firstFrameOfNewPage(page, since, what, ms = 15000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const t = await Promise.race([
      page.evaluate((s) => performance.timeOrigin >= s && window.Module && Module.trFirstFrameMs, since).catch(() => 0),
      new Promise((r) => setTimeout(() => r(0), 500)),  // a page that is not there yet may not answer at all
    ]);
    if (t) return t;
    await new Promise((r) => setTimeout(r, 25));
  }
  throw new Error(`timed out waiting for ${what}`);
}

test('on a phone network: the files come side by side and compressed, each once; the worker waits for the first frame', async () => {
  const proxy = await startProxy({ target: url });  // the page's own server: tamurun-server where there is one
  const context = await browser.createBrowserContext();
  try {
    proxy.set(FOUR_G);
    const page = await openPage('', context, proxy.url);
    await waitFor(page, () => navigator.serviceWorker.controller, 'the offline copy', 30000);
    const asked = (name) => proxy.requests.filter((r) => r.path === '/' + name);
    const [js, wasm, sw] = ['tamurun.js', 'tamurun.wasm', 'sw.js'].map((n) => asked(n));
    assert.equal(js.length, 1, 'tamurun.js once');
    assert.equal(wasm.length, 1, 'the wasm once: the worker keeps what the page downloaded');
    // Asked for while the script was still on its way, not after it ran.
    assert.ok(wasm[0].at < js[0].done, `the wasm asked for at ${wasm[0].at.toFixed(0)}, the script done at ${js[0].done.toFixed(0)}`);
    assert.equal(wasm[0].encoding, 'br');
    assert.equal(js[0].encoding, 'br');
    const first = await page.evaluate(() => performance.timeOrigin + Module.trFirstFrameMs);
    assert.ok(sw[0].wall >= first - 5, `the service worker is asked for ${(first - sw[0].wall).toFixed(0)} ms before the first frame`);
  } finally {
    await context.close();
    proxy.close();
  }
});

test('a second visit starts from the copy at once on a network that never answers; an update waits for the next launch', async () => {
  // A copy of the site that can be updated under the page.
  const root = fs.mkdtempSync(path.join(tmp, 'site-'));
  fs.cpSync(site, root, { recursive: true });
  const own = await startServer({ root });
  const proxy = await startProxy({ target: own.url });
  const context = await browser.createBrowserContext();
  try {
    let page = await openPage('', context, proxy.url);
    await waitFor(page, () => navigator.serviceWorker.controller, 'the offline copy', 30000);
    const version = (await page.evaluate(() => caches.keys())).filter((k) => k.startsWith('tamurun-'));
    assert.equal(version.length, 1);

    // Stalled: the copy answers, the first frame comes (it waited over two minutes when the network came first).
    proxy.set({ stall: true });
    proxy.clear();
    const since = Date.now() - 50;
    page.goto(proxy.url).catch(() => {});
    await firstFrameOfNewPage(page, since, 'the first frame with a stalled network');
    const app = proxy.requests.map((r) => r.path).filter((p) => !p.startsWith('/functions/') && p !== '/sw.js');
    assert.deepEqual(app, [], 'none of the game\'s files is asked of the network');
    proxy.set({});

    // A new build on the server: this launch is the old build whole; the next is the new one whole.
    const stamp = (f, add) => {
      fs.appendFileSync(path.join(root, f), add);
      for (const ext of ['.gz', '.br']) fs.rmSync(path.join(root, f + ext), { force: true });
    };
    stamp('shell.js', '\nwindow.trBuild = "two";\n');
    fs.writeFileSync(path.join(root, 'sw.js'), fs.readFileSync(path.join(root, 'sw.js'), 'utf8').replace(/var VERSION = '[^']*'/, "var VERSION = 'two'"));
    for (const ext of ['.gz', '.br']) fs.rmSync(path.join(root, 'sw.js' + ext), { force: true });
    await page.goto(proxy.url);
    await waitFor(page, () => window.Module && Module.trFirstFrameMs > 0, 'the first frame');
    assert.equal(await page.evaluate(() => window.trBuild), undefined, 'still the old build while it is open');
    // The new build is found in the background and taken at a later launch (browsers look for a new
    // worker at navigations and once a day, and the page asks once its first frame is up), never
    // mixed with the old: every launch is one build whole.
    let build;
    const end = Date.now() + 90000;
    while (Date.now() < end) {
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.update()).catch(() => {}));
      await page.close();
      page = await openPage('', context, proxy.url);
      const seen = await page.evaluate(async () => ({ build: window.trBuild,
                                                       caches: (await caches.keys()).filter((k) => k.startsWith('tamurun-')) }));
      build = seen.build;
      if (build === 'two') {
        assert.deepEqual(seen.caches, ['tamurun-two']);
        break;
      }
    }
    assert.equal(build, 'two', 'a later launch is the new build');
  } finally {
    proxy.set({});  // a navigation still waiting on the stalled link ends, so the browser can close
    await context.close();
    proxy.close();
    own.server.closeAllConnections?.();
    own.server.close();
  }
});

test('the frame through WebGL looks as on the 2D canvas; sound without an AudioWorklet still plays', async () => {
  // The same fixed-step frame both ways, compared pixel by pixel as the player sees them.
  const shots = [];
  // (Headless Chromium draws WebGL in software, where the page keeps to its 2D canvas unless ?gl.)
  for (const q of ['&gl', '&nogl']) {
    const page = await openPage(`?nosw&fps=60&frames=150&scene=Scene_run${q}`);
    await waitFor(page, () => tamurun.done(), 'the run to end', 60000);
    assert.equal(await page.evaluate(() => !!Module.trGl), q === '&gl');
    shots.push((await page.screenshot({ encoding: 'base64' })).toString());
    await page.close();
  }
  const page = await openPage('?nosw&noworklet&scene=Scene_run');
  const diff = await page.evaluate(async (a, b) => {
    const pixels = async (data) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height).data;
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    let sum = 0, far = 0;
    for (let i = 0; i < p.length; i += 4) {
      const d = Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2]));
      sum += d;
      if (d > 64) ++far;
    }
    return { mean: sum / (p.length / 4), far: far / (p.length / 4), same: p.length === q.length };
  }, shots[0], shots[1]);
  assert.ok(diff.same, 'the same size');
  // Only the edges between game pixels may differ (a blend there instead of a hard step).
  assert.ok(diff.mean < 4 && diff.far < 0.03, `the pictures differ: ${JSON.stringify(diff)}`);
  await page.touchscreen.tap(10, 10);
  await waitFor(page, () => Module.trAudioPeak > 0.01, 'the sound', 10000);
  assert.equal(await page.evaluate(() => Module.trAudioPath), 'ScriptProcessorNode');
  await page.close();
});
