import { firstFrame, sleep, startChromium } from './browser.mjs';
import { serve } from './serve.mjs';
const dir = process.argv[2];
const runs = Number(process.argv[3] || 1);
const server = await serve(dir);
for (let r = 0; r < runs; r++) {
  const chromium = await startChromium(540, 900);
  const page = await chromium.browser.newPage();
  await page.setViewport({ width: 540, height: 900, hasTouch: true });
  await page.emulateNetworkConditions({ download: 9e6 / 8, upload: 2e6 / 8, latency: 60 });
  server.sent.bytes = 0; server.sent.files = {};
  await page.goto(`${server.url}/index.html`, { waitUntil: 'domcontentloaded' });
  const at = await firstFrame(page);
  const t = await page.evaluate(() => ({
    res: performance.getEntriesByType('resource').map((e) => [e.name.split('/').pop(), Math.round(e.startTime), Math.round(e.responseStart), Math.round(e.responseEnd), e.transferSize]),
    nav: performance.getEntriesByType('navigation').map((e) => [Math.round(e.responseEnd), Math.round(e.domContentLoadedEventEnd)]),
    marks: Module.tilepopMarks || null,
  }));
  console.log(JSON.stringify({ firstFrame: Math.round(at), bytes: server.sent.bytes, files: server.sent.files, ...t }, null, 1));
  await chromium.close();
}
server.close();
