// The browser build's code, run as the simulator under node, reaches the same trace and state as the
// native simulator for the same run. Floats print in their shortest form on both sides, so any
// difference in the maths libraries' results shows up here.
//   TR_TAMURUN=native tamurun  TR_WEB_BUILD=build-web  node tests/web/node-sim.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { playScript, PLAY_FRAMES } from './play-script.mjs';

const native = process.env.TR_TAMURUN;
const nodeSim = path.join(process.env.TR_WEB_BUILD || 'build-web', 'app', 'tamurun.js');
if (!native || !fs.existsSync(native) || !fs.existsSync(nodeSim)) {
  console.error(`Missing ${native} or ${nodeSim}: build both with make test (it runs make web).`);
  process.exit(1);
}
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'tamurun-nodesim-'));
process.on('exit', () => fs.rmSync(tmp, { recursive: true, force: true }));

let runs = 0;
function both(args) {
  const dir = (side) => ['--data-dir', path.join(tmp, `${side}-${++runs}`)];
  const opts = { encoding: 'utf8', maxBuffer: 64 << 20 };
  const a = execFileSync(native, ['sim', ...args, ...dir('native')], opts);
  // This Emscripten's loader trips over node 20's own fetch.
  const b = execFileSync(process.execPath, ['--no-experimental-fetch', nodeSim, 'sim', ...args, ...dir('node')], opts);
  return [a, b];
}

const TRACE = ['--trace', 'Master.streetSpeed,Master.distance,Master.endTimer,Player.y,Master.score,Master.hp,Effect.count'];

test('a busy stage-25 run without input: same trace and state', () => {
  const [a, b] = both(['--scene', 'Scene_run', '--set', 'Master.stage=25', '--frames', '3000', '--state', ...TRACE]);
  assert.ok(a.includes('"stage":25'), 'the native run reached no state');
  assert.equal(b, a);
});

test('a scripted play from the title through the comic into the run: same trace and state', () => {
  const script = path.join(tmp, 'play.jsonl');
  fs.writeFileSync(script, playScript());
  const [a, b] = both(['--script', script, '--seed', '11', '--frames', String(PLAY_FRAMES), '--state', ...TRACE]);
  assert.match(a, /"scene":"Scene_run"/, 'the script should have reached the run');
  assert.equal(b, a);
});

test('recorded frame times and odd frame rates: same state', () => {
  const script = path.join(tmp, 'times.jsonl');
  const lines = [];
  for (let f = 1; f <= 1200; ++f) lines.push(JSON.stringify({ frame: f, dt_ns: 8000000 + ((f * 7919) % 25000000) }));
  fs.writeFileSync(script, lines.join('\n') + '\n');
  for (const extra of [['--script', script, '--partial'], ['--fps', '47.5'], ['--fps', '144']]) {
    const [a, b] = both(['--scene', 'Scene_run', '--set', 'Master.stage=12', '--frames', '1200', '--state', ...extra]);
    assert.equal(b, a, `differs with ${extra.join(' ')}`);
  }
});

test('the data folder: the same files, readable, and read back on the next run', () => {
  const folders = {};
  for (const side of ['native', 'node']) {
    const dir = path.join(tmp, `data-${side}`);
    folders[side] = dir;
    const run = (...args) => side === 'native'
      ? execFileSync(native, ['sim', '--data-dir', dir, ...args], { encoding: 'utf8' })
      : execFileSync(process.execPath, ['--no-experimental-fetch', nodeSim, 'sim', '--data-dir', dir, ...args], { encoding: 'utf8' });
    // One point of health left, OK on the continue offer and on the statistics: a new best is stored.
    const script = path.join(tmp, `best-${side}.jsonl`);
    fs.writeFileSync(script, ['{"frame": 2, "set": {"Master.hp": 1}}', '{"frame": 300, "click": "ButtonOk"}',
                              '{"frame": 700, "click": "ButtonOk"}'].join('\n') + '\n');
    run('--scene', 'Scene_run', '--set', 'Master.stage=7', '--set', 'Master.score=1000', '--script', script, '--frames', '720');
    const next = JSON.parse(run('--frames', '2', '--state').trim());
    assert.ok(next.Master.prefsPreviousScore > 1000, `${side}: the best should be read back`);
    folders[`${side}Best`] = next.Master.prefsPreviousScore;
  }
  assert.equal(folders.nodeBest, folders.nativeBest);
  // The native build's in-process leaderboard keeps its database here too; the browser's has none.
  const listing = (dir) => fs.readdirSync(dir).filter((f) => !f.startsWith('leaderboard.db')).sort()
    .map((f) => [f, fs.statSync(path.join(dir, f)).mode & 0o777]);
  assert.deepEqual(listing(folders.node), listing(folders.native));
  for (const [f, mode] of listing(folders.node)) assert.ok(mode & 0o400, `${f} should be readable (mode ${mode.toString(8)})`);
  assert.equal(fs.readFileSync(path.join(folders.node, 'settings.txt'), 'utf8'),
               fs.readFileSync(path.join(folders.native, 'settings.txt'), 'utf8'));
});

test('usage errors are the same too', () => {
  let a, b;
  try { execFileSync(native, ['sim', '--fps', 'fast'], { encoding: 'utf8', stdio: 'pipe' }); } catch (e) { a = [e.status, e.stderr]; }
  try {
    execFileSync(process.execPath, ['--no-experimental-fetch', nodeSim, 'sim', '--fps', 'fast'], { encoding: 'utf8', stdio: 'pipe' });
  } catch (e) { b = [e.status, e.stderr]; }
  assert.deepEqual(b, a);
  assert.equal(a[0], 2);
});
