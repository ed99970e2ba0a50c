// Debian's Chromium, headless, for the web build's tests and benchmarks. Found on PATH (or
// TR_CHROMIUM); every start gets a fresh profile and no background traffic.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';

export function findChromium() {
  if (process.env.TR_CHROMIUM) return process.env.TR_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  return '';
}

// The phone the tests play on: landscape, 915x412 at device scale 2.6, touch.
export const PHONE = { width: 915, height: 412, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true, isLandscape: true };

export async function launch() {
  const { default: puppeteer } = await import('puppeteer-core');
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no Chromium found: install the chromium package (make deps does) or set TR_CHROMIUM');
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tamurun-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--autoplay-policy=no-user-gesture-required', '--mute-audio'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium will not start as root otherwise
  const browser = await puppeteer.launch({ executablePath, headless: true, userDataDir, args });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return browser;
}

// Polls `fn` in the page until it returns something truthy, or fails after `ms` with `what`.
export async function waitFor(page, fn, what, ms = 20000, ...args) {
  try {
    const h = await page.waitForFunction(fn, { timeout: ms, polling: 20 }, ...args);
    return await h.jsonValue();
  } catch (e) {
    throw new Error(`timed out waiting for ${what}`);
  }
}
