// What the page's browser scripts share: Chromium started as the house asks, the page's `dump` (the
// driver's JSON), waiting for a state, and taps at a node's place on the screen.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function findChromium() {
  if (process.env.TILEPOP_CHROMIUM) return process.env.TILEPOP_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium found: install Debian\'s chromium or set TILEPOP_CHROMIUM');
}

// Starts headless Chromium on a fresh profile; close() also removes the profile.
export async function startChromium(width, height, extraArgs = []) {
  const profileDir = mkdtempSync(path.join(tmpdir(), 'tilepop-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--autoplay-policy=user-gesture-required',
    `--user-data-dir=${profileDir}`,
    `--window-size=${width},${height}`,
    ...extraArgs,
  ];
  // Chromium's sandbox cannot start as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), args, headless: true });
  return {
    browser,
    async close() {
      await browser.close().catch(() => {});
      rmSync(profileDir, { recursive: true, force: true });
    },
  };
}

// The page's dump (the driver's `dump` JSON), null before the game runs.
export async function dump(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module._tilepop_dump) return null;
    const text = Module._tilepop_dump();
    if (!text) return null;
    const json = Module.UTF8ToString(text);
    Module._free(text);
    return JSON.parse(json);
  });
}

export async function waitFor(page, what, test, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < end) {
    last = await dump(page).catch(() => null);
    if (last && test(last)) return last;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what} (scene ${last && last.scene})`);
}

// The nodes in touch order: the one drawn last first; only those visible with all their ancestors.
export function visibleNodes(tree) {
  const out = [];
  const walk = (node) => {
    if (!node.visible) return;
    const children = [...node.children].sort((a, b) => a.z - b.z);
    children.filter((c) => c.z < 0).forEach(walk);
    out.push(node);
    children.filter((c) => c.z >= 0).forEach(walk);
  };
  walk(tree);
  return out.reverse();
}

export function hasVisible(state, name) {
  return Boolean(state && state.tree && visibleNodes(state.tree).some((n) => n.name === name));
}

// Where a design point (origin bottom left) is on the page: where the design area sits in the window.
export function toScreen(state, x, y) {
  const [vw, vh] = state.visible;
  const [ox, oy, w, h] = state.viewport;
  return { x: ox + (x * w) / vw, y: oy + ((vh - y) * h) / vh };
}

export async function press(page, point, how) {
  if (how === 'touch') await page.touchscreen.tap(point.x, point.y);
  else await page.mouse.click(point.x, point.y);
}

export async function tapName(page, name, how = 'mouse') {
  const state = await waitFor(page, `a visible ${name}`, (s) => hasVisible(s, name));
  const node = visibleNodes(state.tree).find((n) => n.name === name);
  await press(page, toScreen(state, node.x, node.y), how);
  await sleep(150);
}

// Waits for the page's first drawn frame; returns when it came, in ms since navigation began.
export async function firstFrame(page, timeout = 60000) {
  await page.waitForFunction(() => window.Module && Module.tilepopFrames && Module.tilepopFrames.firstAt !== null, {
    timeout,
    polling: 50,
  });
  return page.evaluate(() => Module.tilepopFrames.firstAt);
}

// From the title to the mode choice on a fresh profile: the start button, the day's sign-in claimed,
// the lucky wheel closed.
export async function toModeChoice(page) {
  await tapName(page, 'Button_start', 'touch');
  await waitFor(page, 'the sign-in or the mode choice', (s) => hasVisible(s, 'Button_lqjl') || s.scene === 'ChooseScene');
  if (hasVisible(await dump(page), 'Button_lqjl')) await tapName(page, 'Button_lqjl');
  await sleep(500);
  for (let i = 0; i < 4; i++) {
    const state = await dump(page);
    if (state.scene === 'ChooseScene' && !hasVisible(state, 'Button_close')) break;
    if (hasVisible(state, 'Button_close')) await tapName(page, 'Button_close');
    await sleep(700);
  }
  return waitFor(page, 'the mode choice', (s) => s.scene === 'ChooseScene' && !hasVisible(s, 'Button_close'));
}
