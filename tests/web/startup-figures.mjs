// Figures of the built page, not a test: its size on disk, and the time from
// asking for the page (served from 127.0.0.1) to the first picture in the
// canvas (the launcher's) or to the first tick of play (a collection's), as
// medians of fresh loads, and the time per tick of play.
//   ZANDRIX_PAGE=build-web/page node startup-figures.mjs [loads]
import { readdirSync, statSync } from 'node:fs';
import path from 'node:path';

import { startBrowser } from './browser.mjs';
import { servePage } from './serve.mjs';

const folder = process.env.ZANDRIX_PAGE;
if (!folder) throw new Error('ZANDRIX_PAGE names the built page');
const loads = Number(process.argv[2] || 9);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

for (const name of readdirSync(folder).sort()) {
  const info = statSync(path.join(folder, name));
  if (info.isFile()) console.log(`${name.padEnd(26)} ${String(info.size).padStart(9)} bytes`);
}

const server = await servePage(folder);
const chromium = await startBrowser();
try {
  {
    // What a load of a collection fetches, served uncompressed.
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(server.url + '#lands');
    await page.waitForFunction(() => window.zandrixTest && window.zandrixTest.running);
    let total = 0;
    for (const bytes of server.served.values()) total += bytes;
    console.log(`${'served for #lands'.padEnd(26)} ${String(total).padStart(9)} bytes ` +
                `(${[...server.served.keys()].join(', ')})`);
    await context.close();
  }
  for (const address of ['', '#lands', '#supaplex']) {
    const times = [];
    for (let i = 0; i < loads; ++i) {
      const context = await chromium.browser.createBrowserContext();
      const page = await context.newPage();
      await page.goto(server.url + address);
      if (address === '') {
        await page.waitForFunction(() => window.zandrixTest && window.zandrixTest.firstPicture > 0);
        times.push(await page.evaluate(() => window.zandrixTest.firstPicture));
      } else {
        await page.waitForFunction(() => window.zandrixTest && window.zandrixTest.running);
        times.push(await page.evaluate(async () => {
          while ((await window.zandrixTest.state()).started !== 1) { /* the next round answers */ }
          return performance.now();
        }));
      }
      await context.close();
    }
    const what = address ? `first tick ${address}` : 'first picture of the launcher';
    console.log(`${what.padEnd(30)} median ${median(times).toFixed(0)} ms ` +
                `(${loads} loads, ${Math.min(...times).toFixed(0)}..${Math.max(...times).toFixed(0)} ms)`);
  }
  // The timer in a foreground tab: periods between ticks over two seconds of
  // play, each round a fresh page.
  const periods = [];
  for (let i = 0; i < Math.min(loads, 5); ++i) {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(server.url + '#lands');
    await page.waitForFunction(() => window.zandrixTest && window.zandrixTest.running);
    periods.push(await page.evaluate(async () => {
      const first = await window.zandrixTest.state();
      const start = performance.now();
      await new Promise((resolve) => setTimeout(resolve, 2000));
      const last = await window.zandrixTest.state();
      return (performance.now() - start) / (last.tickCount - first.tickCount);
    }));
    await context.close();
  }
  console.log(`${'time per tick'.padEnd(30)} median ${median(periods).toFixed(2)} ms ` +
              `(${periods.length} runs of 2 s)`);
} finally {
  await chromium.close();
  await server.close();
}
