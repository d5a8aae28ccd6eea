// Plays the WebAssembly page in headless Chromium as players would. A first visit over an emulated
// phone link (9 Mbit/s, 60 ms): the loader, the bytes and the time to the first frame, the manifest
// and the installability; then the title, the day's sign-in, a purchase asked in the page's dialog,
// a classic board popped by a click and a touch, idle frames on the still board; a reload and a
// closed tab straight after moves, each continued block for block; an offline start; two tabs that
// both buy; the sound asleep while hidden or silent; the exit question; the damaged-data table; two
// fresh visitors dealt different boards; and a new build replacing the old. Prints what it measured into OUT_DIR/report.json.
//
//   node play.mjs PAGE_DIR OUT_DIR EMCC_DIR ICON_DIR      (scripts/test-web runs it)
// EMCC_DIR and ICON_DIR are the build's raw page and icons, from which the test stamps a new build.
import { appendFileSync, cpSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { stampPage } from '../../web/stamp.mjs';
import { dump, firstFrame, hasVisible, press, sleep, startChromium, tapName, toModeChoice, toScreen, visibleNodes, waitFor } from './browser.mjs';
import { damagedData } from './damaged.mjs';
import { serve } from './serve.mjs';

const [pageDir, outDir, emccDir, iconDir] = process.argv.slice(2);
if (!pageDir || !outDir || !emccDir || !iconDir) {
  console.error('usage: node play.mjs PAGE_DIR OUT_DIR EMCC_DIR ICON_DIR');
  process.exit(2);
}
const webSrc = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../web');
const WIDTH = 540;
const HEIGHT = 900;
// A phone's link, as the page is asked to serve it.
const LINK = { download: (9e6 / 8), upload: (2e6 / 8), latency: 60 };
const MAX_BYTES = 3e6;
const MAX_FIRST_FRAME_MS = 3000;
const MAX_OFFLINE_FRAME_MS = 1000;
// The machine running the test may be loaded: the times may take this much longer (the README gives
// the measured figures).
const SLACK = Number(process.env.TILEPOP_WEB_SLACK || 2);

function check(ok, what) {
  if (!ok) throw new Error(what);
  console.log(`ok: ${what}`);
}

// What the page fetched before its first frame, as the browser counts it (bodies as sent, with their
// headers): the page itself and every file asked for up to that frame. The service worker's own
// fetches come after it.
async function transferredToFirstFrame(page) {
  return page.evaluate(() => {
    const until = Module.tilepopFrames.firstAt;
    const files = {};
    let bytes = 0;
    for (const entry of [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]) {
      if (entry.startTime > until) continue;
      const name = new URL(entry.name).pathname.split('/').pop() || 'index.html';
      files[name] = (files[name] || 0) + entry.transferSize;
      bytes += entry.transferSize;
    }
    return { bytes, files };
  });
}

// The page's own console output (its scripts and the game's log), apart from the browser's notices.
async function listen(page, lines) {
  const cdp = await page.createCDPSession();
  cdp.on('Runtime.consoleAPICalled', (e) => lines.push(e.args.map((a) => a.value ?? a.description ?? '').join(' ')));
  await cdp.send('Runtime.enable');
}

async function openGame(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  const at = await firstFrame(page);
  return { firstFrameMs: at, state: await waitFor(page, 'the title', (s) => s.scene === 'LoadScene') };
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

// Pops a group: a tap selects it, a second tap removes it; waits until the board has settled.
async function pop(page, group, how) {
  // The board takes taps once its level banner has gone by.
  const before = (await waitFor(page, 'a board that takes taps', (s) => s.game.isCanComplet)).game.blocks.length;
  const at = toScreen(await dump(page), group[0].x, group[0].y);
  await press(page, at, how);
  await waitFor(page, 'a selection', (s) => s.game.selection.length === group.length, 5000);
  await press(page, at, how);
  return waitFor(page, 'the pop', (s) => s.game.blocks.length === before - group.length && !s.game.is_remove, 8000);
}

const board = (state) => JSON.stringify([...state.game.blocks].map(([tag, colour]) => [tag, colour]).sort((a, b) => a[0] - b[0]));

// From the title through the mode choice's Continue to the board it resumes.
async function continueBoard(page) {
  await tapName(page, 'Button_start', 'touch');
  await waitFor(page, 'the mode choice with Continue', (s) => s.scene === 'ChooseScene' && hasVisible(s, 'Button_continue'));
  await tapName(page, 'Button_continue');
  return waitFor(page, 'the continued board', (s) => s.scene === 'HelloWorld' && s.game && s.game.blocks.length > 0);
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

async function buyThirtyGems(page, gems) {
  await tapName(page, 'Button_shop');
  await sleep(700);
  await tapName(page, 'Button_2Y');
  const state = await waitFor(page, 'the purchase', (s) => s.profile.UserStone === gems + 30);
  await tapName(page, 'Button_close');
  await sleep(600);
  return state.profile.UserStone;
}

async function noticeShown(page) {
  return page.evaluate(() => {
    const box = document.getElementById('elsewhere');
    return Boolean(box && !box.hidden && box.textContent.includes('Tile Pop is open in another tab'));
  });
}

async function main() {
  mkdirSync(outDir, { recursive: true });
  const server = await serve(pageDir);
  const chromium = await startChromium(WIDTH, HEIGHT);
  const { browser } = chromium;
  const report = {};
  const output = []; // the page's console lines
  const errors = [];
  const scratch = mkdtempSync(path.join(tmpdir(), 'tilepop-web-test-'));
  try {
    await play(browser, server, report, output, errors, scratch);
  } catch (e) {
    // What each open tab showed when the test failed.
    for (const [i, open] of (await browser.pages()).entries())
      await open.screenshot({ path: path.join(outDir, `failure-${i}.png`) }).catch(() => {});
    throw e;
  } finally {
    await chromium.close();
    server.close();
    rmSync(scratch, { recursive: true, force: true });
  }
  writeFileSync(path.join(outDir, 'report.json'), `${JSON.stringify(report, null, 2)}\n`);
  console.log(`first visit: ${report.firstVisit.firstFrameMs} ms to the first frame over ${report.firstVisit.link}, ${report.firstVisit.bytes} bytes`);
  console.log(`offline start: ${report.offlineStart.firstFrameMs} ms to the first frame`);
  console.log(`frame work on the board: ${JSON.stringify(report.frameWorkMs)} ms`);
}

async function play(browser, server, report, output, errors, scratch) {
  {
    const page = await browser.newPage();
    await page.setViewport({ width: WIDTH, height: HEIGHT, hasTouch: true });
    await listen(page, output);
    page.on('pageerror', (e) => errors.push(String(e)));
    // The page's dialogs, answered OK unless the test says otherwise.
    const questions = [];
    let answerYes = true;
    const answer = async (dialog) => {
      questions.push(dialog.message());
      await (answerYes ? dialog.accept() : dialog.dismiss());
    };
    page.on('dialog', answer);

    // --- a first visit over a phone's link ------------------------------------------------------
    await page.emulateNetworkConditions(LINK);
    server.sent.bytes = 0;
    server.sent.files = {};
    await page.goto(`${server.url}/index.html`, { waitUntil: 'domcontentloaded' });
    await sleep(400);
    writeFileSync(path.join(outDir, 'loader.png'), await page.screenshot({ type: 'png' }));
    const loader = await page.evaluate(() => ({
      shown: !document.getElementById('loader').classList.contains('done'),
      logo: document.querySelector('#loader img').complete,
    }));
    const firstFrameMs = await firstFrame(page);
    const sent = await transferredToFirstFrame(page);
    report.firstVisit = { firstFrameMs: Math.round(firstFrameMs), link: '9 Mbit/s, 60 ms', ...sent };
    await page.emulateNetworkConditions(null);
    check(loader.shown && loader.logo, 'the loader shows the logo and a progress bar while the game arrives');
    check(await page.evaluate(() => parseFloat(document.getElementById('bar-fill').style.width) === 100 &&
      document.getElementById('loader').classList.contains('done')), 'the progress bar fills, then the loader goes');
    const pack = Object.keys(sent.files).find((name) => /^tilepop\.[0-9a-f]+\.data$/.test(name));
    check(pack && sent.files[pack] >= server.sent.files[`/${pack}`],
      `the count holds the whole pack as the server sent it (${pack}: ${sent.files[pack]} bytes)`);
    check(sent.bytes <= MAX_BYTES, `${(sent.bytes / 1e6).toFixed(2)} MB transferred to the first frame (at most ${MAX_BYTES / 1e6} MB)`);
    check(!Object.keys(sent.files).some((name) => name.startsWith('music.')), 'the music is not among them');
    check(firstFrameMs <= MAX_FIRST_FRAME_MS * SLACK,
      `the first frame after ${(firstFrameMs / 1000).toFixed(2)} s over the phone link (at most ${MAX_FIRST_FRAME_MS / 1000} s, x${SLACK} on a loaded machine)`);
    check((await page.title()) === 'Tile Pop', 'the tab is titled "Tile Pop"');
    const icons = await page.evaluate(async () => {
      const out = [];
      for (const link of document.querySelectorAll('link[rel="icon"], link[rel="apple-touch-icon"]')) {
        const response = await fetch(link.href);
        out.push({ rel: link.rel, ok: response.ok && response.headers.get('content-type') === 'image/png' });
      }
      return out;
    });
    check(icons.some((i) => i.rel === 'icon' && i.ok) && icons.some((i) => i.rel === 'apple-touch-icon' && i.ok) && icons.every((i) => i.ok),
      'the page has a favicon and a touch icon');

    // Installable: a manifest Chromium reads without errors, a service worker that controls the page.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 });
    const cdp = await page.createCDPSession();
    const manifest = await cdp.send('Page.getAppManifest');
    const parsed = JSON.parse(manifest.data || '{}');
    check(manifest.errors.length === 0 && parsed.name === 'Tile Pop' && parsed.display === 'standalone' &&
      parsed.orientation === 'portrait' && parsed.icons.some((i) => i.sizes === '512x512' && i.purpose === 'maskable'),
      'the manifest names "Tile Pop", standalone, portrait, with icons');
    const installability = await cdp.send('Page.getInstallabilityErrors');
    check(installability.installabilityErrors.length === 0,
      `Chromium finds the page installable${installability.installabilityErrors.map((e) => ` (${e.errorId})`).join('')}`);

    // --- the title, the sign-in, a purchase, a board ----------------------------------------------
    let state = await waitFor(page, 'the title', (s) => s.scene === 'LoadScene');
    const gemsAtStart = state.profile.UserStone;
    check(gemsAtStart > 0, `a fresh profile starts with ${gemsAtStart} gems`);
    state = await toModeChoice(page);
    const soundState = await page.evaluate(() => Module.SDL2.audioContext.state);
    check(soundState === 'running', 'sound plays after the first touch');
    await page.waitForFunction(() => Module.tilepopMusicPending.size === 0, { timeout: 10000, polling: 100 });
    const arrived = await page.evaluate(() => performance.getEntriesByType('resource')
      .filter((e) => /\/music\.[0-9a-f]+\.data$/.test(e.name)).map((e) => e.startTime > Module.tilepopFrames.firstAt));
    const music = (await dump(page)).music; // the device's own state once the tracks are there
    check(arrived.length === 1 && arrived[0] && music.playing && music.file === 'pop/sound/BGM_gkw.mp3',
      `the music, fetched after the first frame, plays on the mode choice (${music.file})`);
    let gems = state.profile.UserStone;
    gems = await buyThirtyGems(page, gems);
    check(questions.some((q) => q.startsWith('Buy ')), `the purchase was asked in a page dialog ("${questions[0]}")`);
    check(gems === state.profile.UserStone + 30, `the purchase granted 30 gems (${gems})`);

    await tapName(page, 'Button_jdms');
    state = await waitFor(page, 'the classic board', (s) => s.scene === 'HelloWorld' && s.game && s.game.blocks.length === 100);
    check(!visibleNodes(state.tree).some((n) => n.image === 'CloseNormal.png'),
      'the board shows no power button in a page');
    await sleep(3000);
    // A still board (its level banner gone): no animation frame asked for, nothing drawn; the timers tick.
    const idle = await page.evaluate(async () => {
      const f = Module.tilepopFrames;
      const before = [f.run, f.drawn];
      await new Promise((resolve) => setTimeout(resolve, 2000));
      return { run: (f.run - before[0]) / 2, drawn: (f.drawn - before[1]) / 2 };
    });
    report.idleBoard = idle;
    check(idle.drawn === 0 && idle.run <= 25, `the still board draws nothing (${idle.drawn} frames a second drawn) and runs ${idle.run} frames a second (its timers)`);

    const groups = findGroups(await dump(page));
    check(groups.length === 2 && groups[0] && groups[1], 'the board holds two groups to pop');
    await pop(page, groups[0], 'mouse');
    state = await pop(page, groups[1], 'touch');
    const popped = groups[0].length + groups[1].length;
    check(state.game.blocks.length === 100 - popped && state.game.score > 0, `${popped} blocks popped by a click and a touch, ${state.game.score} points`);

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
    check((await picture(page, wide)).colours > 40, 'and draws it');
    await page.setViewport({ width: WIDTH, height: HEIGHT, hasTouch: true });
    state = await waitFor(page, 'the portrait fit again', (s) => s.viewport && s.viewport[3] === HEIGHT && s.viewport[2] < WIDTH, 5000);
    report.frameWorkMs = stats(await page.evaluate(() => Module.tilepopFrames.times.slice(-300)));

    // --- a reload and a closed tab straight after moves: Continue brings the level back ------------
    const kept = { board: board(state), score: state.game.score };
    await page.reload({ waitUntil: 'load' });
    await firstFrame(page);
    await waitFor(page, 'the title after the reload', (s) => s.scene === 'LoadScene');
    state = await continueBoard(page);
    check(board(state) === kept.board && state.game.score === kept.score,
      `a reload straight after two pops: Continue brings back the board block for block and ${state.game.score} points`);

    state = await pop(page, findGroups(await waitFor(page, 'a board that takes taps', (s) => s.game.isCanComplet))[0], 'mouse');
    const beforeClose = { board: board(state), score: state.game.score };
    await page.close();
    const page2 = await browser.newPage();
    await page2.setViewport({ width: WIDTH, height: HEIGHT, hasTouch: true });
    await listen(page2, output);
    page2.on('pageerror', (e) => errors.push(String(e)));
    page2.on('dialog', answer);
    await openGame(page2, `${server.url}/index.html`);
    state = await continueBoard(page2);
    check(board(state) === beforeClose.board && state.game.score === beforeClose.score,
      `a tab closed straight after a pop: Continue brings back the board block for block and ${state.game.score} points`);

    // Leaving the board through the pause stores the best score.
    await waitFor(page2, 'a board that takes taps', (s) => s.game.isCanComplet);
    await tapName(page2, 'pause');
    await sleep(700);
    await tapName(page2, 'Button_lkyx');
    state = await waitFor(page2, 'the mode choice again', (s) => s.scene === 'ChooseScene');
    const best = state.profile.PT_MAX_score;
    check(best >= beforeClose.score && state.profile.UserStone === gems, `the best score ${best} and ${gems} gems are kept`);
    // Hidden, the page's sound sleeps (its music would mix for nobody); shown, the music goes on.
    const audioState = (p) => p.evaluate(() => Module.SDL2.audioContext.state);
    const setHidden = (p, hidden) => p.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(page2, true);
    await sleep(300);
    check((await audioState(page2)) === 'suspended', 'a hidden page lets its sound sleep');
    await setHidden(page2, false);
    await sleep(300);
    check((await audioState(page2)) === 'running' && (await dump(page2)).music.playing, 'shown again, the music plays on');

    // --- offline -----------------------------------------------------------------------------------
    await page2.setOfflineMode(true);
    const offline = await openGame(page2, `${server.url}/index.html`);
    report.offlineStart = { firstFrameMs: Math.round(offline.firstFrameMs) };
    check(offline.firstFrameMs <= MAX_OFFLINE_FRAME_MS * SLACK,
      `offline, the page starts from its service worker: first frame after ${(offline.firstFrameMs / 1000).toFixed(2)} s (at most ${MAX_OFFLINE_FRAME_MS / 1000} s, x${SLACK})`);
    // Nobody touches the title: its pulsing button is drawn at the slower pace, and goes on pulsing.
    await sleep(2500);
    const pulse = await page2.evaluate(async () => {
      const f = Module.tilepopFrames;
      const before = f.drawn;
      await new Promise((resolve) => setTimeout(resolve, 2000));
      return (f.drawn - before) / 2;
    });
    report.untouchedTitle = { drawnPerSecond: pulse };
    check(pulse >= 5 && pulse <= 16, `the untouched title is drawn ${pulse} times a second (at most 15)`);
    await tapName(page2, 'Button_start', 'touch');
    state = await waitFor(page2, 'the mode choice offline', (s) => s.scene === 'ChooseScene');
    check(state.profile.UserStone === gems && state.profile.PT_MAX_score === best, 'and plays offline with the gems and the best kept');
    await page2.setOfflineMode(false);

    // --- two tabs ----------------------------------------------------------------------------------
    const tab = await browser.newPage();
    await tab.setViewport({ width: WIDTH, height: HEIGHT, hasTouch: true });
    await listen(tab, output);
    tab.on('pageerror', (e) => errors.push(String(e)));
    tab.on('dialog', answer);
    await tab.goto(`${server.url}/index.html?pay=success`, { waitUntil: 'load' });
    await tab.waitForFunction(() => !document.getElementById('elsewhere').hidden, { timeout: 15000, polling: 100 });
    check(await noticeShown(tab), 'a second tab shows "Tile Pop is open in another tab" and a button');
    check((await dump(page2)).scene === 'ChooseScene', 'while the first plays on');
    await tab.click('#play-here');
    await firstFrame(tab);
    // (A tab in the background gets no animation frames: the test polls by the clock.)
    await page2.waitForFunction(() => !document.getElementById('elsewhere').hidden, { timeout: 10000, polling: 100 });
    check(await noticeShown(page2), '"Play here" hands the game over: the first tab shows the notice');
    state = await waitFor(tab, 'the title in the second tab', (s) => s.scene === 'LoadScene');
    check(state.profile.UserStone === gems, `the second tab plays with the first one's ${gems} gems`);
    await tapName(tab, 'Button_start', 'touch');
    await waitFor(tab, 'the mode choice in the second tab', (s) => s.scene === 'ChooseScene');
    gems = await buyThirtyGems(tab, gems);
    // The player comes back to the first tab and takes the game back there.
    await page2.bringToFront();
    await Promise.all([page2.waitForNavigation({ waitUntil: 'load' }), page2.click('#play-here')]);
    await firstFrame(page2);
    await tab.waitForFunction(() => !document.getElementById('elsewhere').hidden, { timeout: 10000, polling: 100 });
    state = await waitFor(page2, 'the title back in the first tab', (s) => s.scene === 'LoadScene');
    check(state.profile.UserStone === gems, `the first tab takes the game back with the second one's purchase (${gems} gems)`);
    await tapName(page2, 'Button_start', 'touch');
    await waitFor(page2, 'the mode choice in the first tab', (s) => s.scene === 'ChooseScene');
    gems = await buyThirtyGems(page2, gems);
    await tab.close();

    // --- no quit on the web: the exit question leads back to the title ---------------------------
    const asked = questions.length;
    await page2.keyboard.press('Escape');
    answerYes = false;
    await tapName(page2, 'Button_tc');
    for (let waited = 0; questions.length === asked && waited < 10000; waited += 100) await sleep(100);
    await sleep(300);
    check(questions[asked] === 'Back to the title? Your gems and the level in play are kept.', 'EXIT GAME asks in a page dialog');
    check((await dump(page2)).scene === 'ChooseScene', 'answered no, the game plays on');
    answerYes = true;
    await tapName(page2, 'Button_tc');
    state = await waitFor(page2, 'the title after leaving', (s) => s.scene === 'LoadScene' && s.profile.UserStone !== undefined);
    check(state.profile.UserStone === gems && state.viewport[3] === HEIGHT,
      `answered yes, the same page shows the title, as large as before, with ${gems} gems`);

    // --- the page's output on a clean session ------------------------------------------------------
    check(output.length === 0, `the page wrote nothing to the console${output.length ? `: ${output.slice(0, 5).join(' | ')}` : ''}`);

    // --- damaged data ------------------------------------------------------------------------------
    let seen = 0;
    await damagedData(page2, server.url, {
      start: async (p) => (await openGame(p, `${server.url}/index.html?pay=success`)).state,
      output: () => output.splice(seen),
      check,
    });
    seen = output.length;
    state = await waitFor(page2, 'the title', (s) => s.scene === 'LoadScene');
    check(state.profile.UserStone === gems, `after the damaged data, the ${gems} gems are still there`);
    await tapName(page2, 'Button_start', 'touch');
    await waitFor(page2, 'the mode choice', (s) => s.scene === 'ChooseScene');
    gems = await buyThirtyGems(page2, gems);
    await page2.reload({ waitUntil: 'load' });
    await firstFrame(page2);
    state = await waitFor(page2, 'the title after the reload', (s) => s.scene === 'LoadScene');
    check(state.profile.UserStone === gems, `a purchase after the damage is stored (${gems} gems after a reload)`);

    // --- two fresh visitors (the second with the sound off) are dealt different boards -------------
    const boards = [];
    for (let i = 0; i < 2; i++) {
      const context = await browser.createBrowserContext();
      const visitor = await context.newPage();
      await visitor.setViewport({ width: WIDTH, height: HEIGHT, hasTouch: true });
      await openGame(visitor, `${server.url}/index.html${i ? '?music=off' : ''}`);
      await toModeChoice(visitor);
      if (i) {
        // With the sound off, the context the first touch started sleeps again.
        await visitor.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', { timeout: 5000, polling: 100 }).catch(() => {});
        check((await audioState(visitor)) === 'suspended', 'with the sound off, the page\'s sound sleeps after the first touches');
      }
      await tapName(visitor, 'Button_jdms');
      boards.push(board(await waitFor(visitor, 'a classic board', (s) => s.scene === 'HelloWorld' && s.game && s.game.blocks.length === 100)));
      await context.close();
    }
    check(boards[0] !== boards[1], 'two fresh visits without a seed deal different boards');

    // --- a new build replaces the old --------------------------------------------------------------
    const src = path.join(scratch, 'src');
    cpSync(webSrc, src, { recursive: true });
    appendFileSync(path.join(src, 'shell.js'), '// the next build\n');
    const next = stampPage(emccDir, iconDir, src, path.join(scratch, 'page'));
    server.setDir(path.join(scratch, 'page'));
    await page2.reload({ waitUntil: 'load' });
    await firstFrame(page2);
    await page2.waitForFunction((v) => caches.has(`tilepop-${v}`), { timeout: 20000 }, next.version);
    await page2.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r && r.active && !r.installing && !r.waiting;
    }, { timeout: 20000 });
    await page2.reload({ waitUntil: 'load' });
    await firstFrame(page2);
    state = await waitFor(page2, 'the title of the new build', (s) => s.scene === 'LoadScene');
    const shell = await page2.evaluate(() => document.querySelector('script[src^="shell."]').getAttribute('src'));
    const cacheNames = await page2.evaluate(() => caches.keys());
    check(shell === next.files['shell.js'] && state.profile.UserStone === gems,
      `a new build takes over at the next visit (${shell}), with the ${gems} gems`);
    check(cacheNames.length === 2 && cacheNames.includes(`tilepop-${next.version}`), `the old build's cache is kept as the one before, no more (${cacheNames.join(', ')})`);

    check(errors.length === 0, `no errors in the page${errors.length ? `: ${errors.join(' | ')}` : ''}`);
  }
}

main().catch((e) => {
  console.error(`tilepop web test: ${e.message}`);
  process.exit(1);
});
