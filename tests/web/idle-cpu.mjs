// Measures what the page costs while the player only looks: the share of one core taken by Chromium's
// renderer process (the page) and its GPU process (software WebGL) on the title and on an idle classic
// board, each over SECONDS after the screen has settled. Several page folders (two builds) are
// measured in turns, ROUNDS times, so that the machine's load falls on each alike; prints the median
// and the range of each.
//
//   node idle-cpu.mjs SECONDS ROUNDS [?ADDRESS-SETTINGS] PAGE_DIR...      (scripts/web-idle-cpu)
import { readdirSync, readFileSync } from 'node:fs';
import { startChromium, sleep, tapName, toModeChoice, waitFor, firstFrame } from './browser.mjs';
import { serve } from './serve.mjs';

const [secondsArg, roundsArg, ...rest] = process.argv.slice(2);
const query = rest[0] && rest[0].startsWith('?') ? rest.shift() : '';
const pageDirs = rest;
const seconds = Number(secondsArg);
const rounds = Number(roundsArg);
if (!(seconds > 0) || !(rounds > 0) || pageDirs.length === 0) {
  console.error('usage: node idle-cpu.mjs SECONDS ROUNDS [?ADDRESS-SETTINGS] PAGE_DIR...');
  process.exit(2);
}
const TICKS = 100; // clock ticks per second of /proc's times (USER_HZ on Linux)

// Chromium's processes below the browser: pid -> { type, cpu seconds so far }.
function processes(rootPid) {
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), { ppid: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) / TICKS });
    } catch {
      // gone meanwhile
    }
  }
  const out = new Map();
  const below = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p)?.ppid ?? 0) if (p === rootPid) return true;
    return false;
  };
  for (const [pid, info] of parents) {
    if (pid === rootPid || !below(pid)) continue;
    let cmd = '';
    try {
      cmd = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
    } catch {
      continue;
    }
    const type = /--type=([a-z-]+)/.exec(cmd)?.[1];
    if (type === 'renderer' || type === 'gpu-process') out.set(pid, { type, cpu: info.cpu });
  }
  return out;
}

// Percent of one core per process type over the next `seconds` (the busiest renderer is the page's).
async function measure(rootPid) {
  const before = processes(rootPid);
  const start = Date.now();
  await sleep(seconds * 1000);
  const wall = (Date.now() - start) / 1000;
  const after = processes(rootPid);
  const share = { renderer: 0, gpu: 0 };
  for (const [pid, now] of after) {
    const used = (100 * (now.cpu - (before.get(pid)?.cpu ?? 0))) / wall;
    if (now.type === 'renderer') share.renderer = Math.max(share.renderer, used);
    else share.gpu += used;
  }
  return { renderer: +share.renderer.toFixed(1), gpu: +share.gpu.toFixed(1) };
}

async function once(pageDir) {
  const server = await serve(pageDir);
  const chromium = await startChromium(540, 900);
  try {
    const page = await chromium.browser.newPage();
    await page.setViewport({ width: 540, height: 900, hasTouch: true });
    await page.goto(`${server.url}/index.html${query}`, { waitUntil: 'load' });
    await firstFrame(page);
    await waitFor(page, 'the title', (s) => s.scene === 'LoadScene');
    const rootPid = chromium.browser.process().pid;
    await sleep(3000);
    const title = await measure(rootPid);
    await toModeChoice(page);
    await tapName(page, 'Button_jdms');
    await waitFor(page, 'the classic board', (s) => s.scene === 'HelloWorld' && s.game && s.game.blocks.length === 100);
    await sleep(4000);
    const board = await measure(rootPid);
    return { title, board };
  } finally {
    await chromium.close();
    server.close();
  }
}

const summary = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return `${sorted[Math.floor(sorted.length / 2)].toFixed(1)} % (${sorted[0].toFixed(1)}-${sorted[sorted.length - 1].toFixed(1)})`;
};

async function main() {
  const runs = pageDirs.map(() => []);
  for (let r = 0; r < rounds; r++) for (const [i, dir] of pageDirs.entries()) runs[i].push(await once(dir));
  for (const [i, dir] of pageDirs.entries()) {
    const of = (screen, process) => summary(runs[i].map((run) => run[screen][process]));
    console.log(`${dir}${query}: title renderer ${of('title', 'renderer')}, gpu ${of('title', 'gpu')}; ` +
      `idle board renderer ${of('board', 'renderer')}, gpu ${of('board', 'gpu')}`);
  }
}

main().catch((e) => {
  console.error(`tilepop idle cpu: ${e.message}`);
  process.exit(1);
});
