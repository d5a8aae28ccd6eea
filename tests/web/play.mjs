// Plays the WebAssembly page in headless Chromium as a person would: the title, the day's sign-in, the
// mode choice, a shop purchase asked in the page's dialog, a classic board with two groups popped by
// clicks and touches at their places on the screen, then a reload: the gems and the best score must
// have survived in the browser's storage. Prints the load and frame times it measured.
//
//   node play.mjs PAGE_DIR OUT_DIR      (scripts/test-web runs it)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';

const [pageDir, outDir] = process.argv.slice(2);
if (!pageDir || !outDir) {
  console.error('usage: node play.mjs PAGE_DIR OUT_DIR');
  process.exit(2);
}
const WIDTH = 540;
const HEIGHT = 900;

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

function check(ok, what) {
  if (!ok) throw new Error(what);
  console.log(`ok: ${what}`);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page's dump (the driver's `dump` JSON).
async function dump(page) {
  return page.evaluate(() => {
    const text = Module._tilepop_dump();
    if (!text) return null;
    const json = Module.UTF8ToString(text);
    Module._free(text);
    return JSON.parse(json);
  });
}

async function waitFor(page, what, test, timeoutMs = 15000) {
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
function visibleNodes(tree) {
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

// Where a design point (origin bottom left) is on the page: the design area fitted into the window.
function toScreen(state, x, y) {
  const [vw, vh] = state.visible;
  if (state.viewport) {
    const [ox, oy, w, h] = state.viewport;
    return { x: ox + (x * w) / vw, y: oy + ((vh - y) * h) / vh };
  }
  const scale = Math.min(WIDTH / vw, HEIGHT / vh);
  const ox = (WIDTH - vw * scale) / 2;
  const oy = (HEIGHT - vh * scale) / 2;
  return { x: ox + x * scale, y: oy + (vh - y) * scale };
}

async function press(page, point, how) {
  if (how === 'touch') await page.touchscreen.tap(point.x, point.y);
  else await page.mouse.click(point.x, point.y);
}

async function tapName(page, name, how = 'mouse') {
  const state = await waitFor(page, `a visible ${name}`, (s) =>
    s.tree && visibleNodes(s.tree).some((n) => n.name === name),
  );
  const node = visibleNodes(state.tree).find((n) => n.name === name);
  await press(page, toScreen(state, node.x, node.y), how);
  await sleep(150);
}

// Returns two groups of joined blocks of one colour on the board, as lists of tree nodes.
function findGroups(state) {
  const colours = new Map(state.game.blocks.map(([tag, colour]) => [tag, colour]));
  const blocks = visibleNodes(state.tree).filter((n) => colours.has(n.tag) && n.w > 20);
  const step = Math.max(...blocks.map((b) => b.w));
  const near = (a, b) => Math.abs(Math.hypot(a.x - b.x, a.y - b.y) - step) < step * 0.2;
  const groups = [];
  const seen = new Set();
  for (const start of blocks) {
    if (seen.has(start)) continue;
    const group = [start];
    seen.add(start);
    for (let i = 0; i < group.length; i++) {
      for (const other of blocks) {
        if (!seen.has(other) && colours.get(other.tag) === colours.get(group[i].tag) && near(group[i], other)) {
          seen.add(other);
          group.push(other);
        }
      }
    }
    if (group.length >= 2) groups.push(group);
  }
  // Groups far apart, so that popping the first leaves the second where it was.
  groups.sort((a, b) => b[0].y - a[0].y);
  return [groups[0], groups[groups.length - 1]];
}

// Decodes the screenshot in the page and tells how it is drawn: its size and its colours.
async function picture(page, png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 4) {
      const key = ((pixels[i] >> 4) << 8) | ((pixels[i + 1] >> 4) << 4) | (pixels[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const most = Math.max(...counts.values());
    return { width: image.width, height: image.height, colours: counts.size, commonest: most / (pixels.length / 4) };
  }, Buffer.from(png).toString('base64'));
}

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const mean = sorted.reduce((a, b) => a + b, 0) / sorted.length;
  return { frames: sorted.length, mean: +mean.toFixed(3), median: +at(0.5).toFixed(3), p95: +at(0.95).toFixed(3) };
}

// The browser's own frame interval over about two seconds.
async function frameInterval(page) {
  const deltas = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const out = [];
        let last = performance.now();
        const tick = (now) => {
          out.push(now - last);
          last = now;
          if (out.length < 120) requestAnimationFrame(tick);
          else resolve(out.slice(1));
        };
        requestAnimationFrame(tick);
      }),
  );
  return stats(deltas);
}

async function loadPage(page, url) {
  const dialogs = [];
  const started = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.tilepopFrames && Module.tilepopFrames.times.length > 0, {
    timeout: 60000,
  });
  const firstFrameMs = await page.evaluate(() => Module.tilepopFrames.firstAt);
  return { dialogs, wallMs: Date.now() - started, firstFrameMs };
}

async function main() {
  mkdirSync(outDir, { recursive: true });
  const server = await serve(pageDir);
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
    `--window-size=${WIDTH},${HEIGHT}`,
  ];
  // Chromium's sandbox cannot start as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), args, headless: true });
  const report = {};
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: WIDTH, height: HEIGHT, hasTouch: true });
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => {
      if (m.type() === 'error') errors.push(m.text());
    });
    // The page's dialogs, answered OK unless the test says otherwise.
    const questions = [];
    let answerYes = true;
    page.on('dialog', async (dialog) => {
      questions.push(dialog.message());
      await (answerYes ? dialog.accept() : dialog.dismiss());
    });

    // A first visit: the title on a fresh profile.
    const first = await loadPage(page, `${server.url}/index.html`);
    report.firstLoad = first;
    check((await page.title()) === 'My Game', 'the page carries the game\'s window title');
    let state = await waitFor(page, 'the title', (s) => s.scene === 'LoadScene');
    const gemsAtStart = state.profile.UserStone;
    check(gemsAtStart > 0, `a fresh profile starts with ${gemsAtStart} gems`);
    const soundBefore = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    await tapName(page, 'Button_start', 'touch');
    const soundAfter = await page.evaluate(() => Module.SDL2.audioContext.state);
    // (Headless Chromium may let sound start before any touch; a desktop or phone browser does not.)
    check(soundAfter === 'running', `sound plays after the first touch (${soundBefore}, then ${soundAfter})`);

    // The first start of a day opens the sign-in; its reward is claimed, then the lucky wheel closed.
    state = await waitFor(page, 'the sign-in', (s) => visibleNodes(s.tree).some((n) => n.name === 'Button_lqjl'));
    await tapName(page, 'Button_lqjl');
    await sleep(500);
    for (let i = 0; i < 3; i++) {
      state = await dump(page);
      if (state.scene === 'ChooseScene' && !visibleNodes(state.tree).some((n) => n.name === 'Button_close')) break;
      if (visibleNodes(state.tree).some((n) => n.name === 'Button_close')) await tapName(page, 'Button_close');
      await sleep(700);
    }
    state = await waitFor(page, 'the mode choice', (s) => s.scene === 'ChooseScene');
    const gemsBeforeShop = state.profile.UserStone;

    // A purchase, asked in the page's dialog and answered yes.
    await tapName(page, 'Button_shop');
    await sleep(700);
    await tapName(page, 'Button_2Y');
    state = await waitFor(page, 'the purchase', (s) => s.profile.UserStone === gemsBeforeShop + 30);
    check(questions.some((q) => q.startsWith('Buy ')), `the purchase was asked in a page dialog ("${questions[0]}")`);
    check(state.profile.UserStone === gemsBeforeShop + 30, `the purchase granted 30 gems (${state.profile.UserStone})`);
    await tapName(page, 'Button_close');
    await sleep(700);

    // A classic board: two groups, each tapped to select and tapped again to pop.
    await tapName(page, 'Button_jdms');
    state = await waitFor(page, 'the classic board', (s) => s.scene === 'HelloWorld' && s.game && s.game.blocks.length === 100);
    await sleep(2500);
    state = await dump(page);
    const groups = findGroups(state);
    check(groups.length === 2 && groups[0] && groups[1], 'the board holds two groups to pop');
    const popped = groups[0].length + groups[1].length;
    for (const [i, group] of groups.entries()) {
      const how = i === 0 ? 'mouse' : 'touch';
      const at = toScreen(await dump(page), group[0].x, group[0].y);
      await press(page, at, how);
      await waitFor(page, 'a selection', (s) => s.game.selection.length === group.length, 5000);
      await press(page, at, how);
      await sleep(1500);
    }
    state = await waitFor(page, 'the pops', (s) => s.game.blocks.length === 100 - popped, 8000);
    check(state.game.blocks.length === 100 - popped, `${popped} blocks popped by a click and a touch`);
    const score = state.game.score;
    check(score > 0, `the board scored ${score}`);

    const png = await page.screenshot({ type: 'png' });
    writeFileSync(path.join(outDir, 'board.png'), png);
    const drawn = await picture(page, png);
    check(drawn.width === WIDTH && drawn.height === HEIGHT, `the screenshot is the window's shape (${drawn.width} x ${drawn.height})`);
    check(drawn.colours > 40 && drawn.commonest < 0.8, `the board is drawn (${drawn.colours} colours, the commonest on ${(100 * drawn.commonest).toFixed(0)} %)`);

    // A landscape window: the whole design, centred, as tall as the window.
    await page.setViewport({ width: 1000, height: 600, hasTouch: true });
    state = await waitFor(page, 'the landscape fit', (s) => s.viewport && s.viewport[3] === 600, 5000);
    const [ax, ay, aw] = state.viewport;
    check(ay === 0 && Math.abs(aw - (600 * 640) / 1136) <= 2 && Math.abs(ax - (1000 - aw) / 2) <= 1,
      `a 1000 x 600 window shows the whole design in the middle (${state.viewport.join(', ')})`);
    const wide = await page.screenshot({ type: 'png' });
    writeFileSync(path.join(outDir, 'board-wide.png'), wide);
    const wideDrawn = await picture(page, wide);
    check(wideDrawn.width === 1000 && wideDrawn.height === 600 && wideDrawn.colours > 40, 'and draws it');
    await page.setViewport({ width: WIDTH, height: HEIGHT, hasTouch: true });
    await waitFor(page, 'the portrait fit again', (s) => s.viewport && s.viewport[3] === HEIGHT && s.viewport[2] < WIDTH, 5000);

    report.frameWorkMs = stats(await page.evaluate(() => Module.tilepopFrames.times.slice(-300)));
    report.frameIntervalMs = await frameInterval(page);

    // Leaving the board stores the best score; then the page is reloaded.
    await tapName(page, 'pause');
    await sleep(700);
    await tapName(page, 'Button_lkyx');
    state = await waitFor(page, 'the mode choice again', (s) => s.scene === 'ChooseScene');
    const kept = { gems: state.profile.UserStone, best: state.profile.PT_MAX_score };
    check(kept.best >= score, `the best score is ${kept.best}`);
    await page.waitForFunction(() => !Module.tilepopStorage.busy && !Module.tilepopStorage.again);

    const again = await loadPage(page, `${server.url}/index.html?pay=success`);
    report.reload = again;
    state = await waitFor(page, 'the title after the reload', (s) => s.scene === 'LoadScene');
    check(state.profile.UserStone === kept.gems, `the gems survived the reload (${state.profile.UserStone})`);
    check(state.profile.PT_MAX_score === kept.best, `the best score survived the reload (${state.profile.PT_MAX_score})`);

    // The address answers the next purchase: no dialog this time.
    const asked = questions.length;
    await tapName(page, 'Button_start');
    state = await waitFor(page, 'the mode choice after the reload', (s) => s.scene === 'ChooseScene');
    await tapName(page, 'Button_shop');
    await sleep(700);
    await tapName(page, 'Button_2Y');
    state = await waitFor(page, 'the second purchase', (s) => s.profile.UserStone === kept.gems + 30);
    check(questions.length === asked, '?pay=success answered the purchase without a dialog');
    await tapName(page, 'Button_close');
    await sleep(700);

    // The back key opens the value pack; its quit button asks in a page dialog: no, then yes.
    await page.keyboard.press('Escape');
    answerYes = false;
    await tapName(page, 'Button_tc');
    for (let waited = 0; questions.length === asked && waited < 10000; waited += 100) await sleep(100);
    await sleep(300);
    check(questions.length === asked + 1 && questions[asked] === 'Quit the game?', 'quitting is asked in a page dialog');
    state = await dump(page);
    check(state && state.scene === 'ChooseScene', 'answered no, the game plays on');
    answerYes = true;
    await tapName(page, 'Button_tc');
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('closed'), { timeout: 5000 });
    await page.waitForFunction(() => !Module.tilepopStorage.busy && !Module.tilepopStorage.again);
    check(true, 'answered yes, the game closes and says so');
    await loadPage(page, `${server.url}/index.html`);
    state = await waitFor(page, 'the title after quitting', (s) => s.scene === 'LoadScene');
    check(state.profile.UserStone === kept.gems + 30, `the gems of the second purchase survived quitting (${state.profile.UserStone})`);

    check(errors.length === 0, `no errors in the page${errors.length ? `: ${errors.join(' | ')}` : ''}`);
  } finally {
    await browser.close();
    server.close();
    rmSync(profileDir, { recursive: true, force: true });
  }
  writeFileSync(path.join(outDir, 'report.json'), `${JSON.stringify(report, null, 2)}\n`);
  console.log(`first load: ${report.firstLoad.firstFrameMs.toFixed(0)} ms to the first frame (${report.firstLoad.wallMs} ms as the test saw it)`);
  console.log(`reload: ${report.reload.firstFrameMs.toFixed(0)} ms to the first frame`);
  console.log(`frame work on the board: ${JSON.stringify(report.frameWorkMs)} ms`);
  console.log(`browser frame interval: ${JSON.stringify(report.frameIntervalMs)} ms`);
}

main().catch((e) => {
  console.error(`tilepop web test: ${e.message}`);
  process.exit(1);
});
