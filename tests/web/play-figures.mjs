// Figures of the built page at play, not a test: the page's CPU time per
// second of play on a quiet level (the level plays on without input, at the
// real clock), the time of a tick with its composition and drawing on the
// stepped clock, after the first thousand ticks, and the time of the same
// loop in the same program with nothing shown and no call out to the page
// (a test build's hook). Each figure is the median of fresh pages; printed as
//   cpu-percent N
//   tick-us N
//   loop-us N
//   ZANDRIX_PAGE=build-web/page node play-figures.mjs [collection] [rounds]
import { startBrowser } from './browser.mjs';
import { servePage } from './serve.mjs';

const folder = process.env.ZANDRIX_PAGE;
if (!folder) throw new Error('ZANDRIX_PAGE names the built page');
const collection = process.argv[2] || 'lands';
const rounds = Number(process.argv[3] || 3);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// The main thread's busy seconds so far, as the browser counts them.
async function busySeconds(session) {
  const { metrics } = await session.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

async function started(page) {
  await page.waitForFunction(() => window.zandrixTest && window.zandrixTest.running);
  await page.evaluate(async () => {
    while ((await window.zandrixTest.state()).started !== 1) { /* the next round answers */ }
  });
}

const server = await servePage(folder);
const chromium = await startBrowser();
try {
  const cpu = [];
  for (let i = 0; i < rounds; ++i) {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    const session = await page.createCDPSession();
    await session.send('Performance.enable');
    await page.goto(`${server.url}?seed=1#${collection}`);
    await started(page);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const before = await busySeconds(session);
    const start = Date.now();
    await new Promise((resolve) => setTimeout(resolve, 5000));
    const after = await busySeconds(session);
    cpu.push(((after - before) / ((Date.now() - start) / 1000)) * 100);
    await context.close();
  }
  console.log(`cpu-percent ${median(cpu).toFixed(2)}`);

  const ticks = [];
  const loops = [];
  const periods = Number(process.env.ZANDRIX_PERIODS || 300);
  const WarmingTicks = 1000;
  for (let i = 0; i < rounds; ++i) {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(`${server.url}?clock=stepped&seed=1#${collection}`);
    // The stepped clock starts nothing by itself: the level is there once loaded.
    await page.waitForFunction(() => window.zandrixTest && window.zandrixTest.running);
    await page.evaluate(async () => {
      for (;;) {
        const state = await window.zandrixTest.state();
        if (state.blockCount > 0 || state.gridMode === 1) return;
      }
    });
    ticks.push(await page.evaluate(async (n, warming) => {
      // Measured warm: the browser's compilers have seen the loop by the first thousand ticks.
      const cold = await window.zandrixTest.state();
      let warm = await window.zandrixTest.step(warming);
      while (warm.tickCount - cold.tickCount < warming) warm = await window.zandrixTest.state();
      const first = await window.zandrixTest.state();
      const start = performance.now();
      let last = await window.zandrixTest.step(n);
      while (last.tickCount - first.tickCount < n) last = await window.zandrixTest.state();
      return ((performance.now() - start) * 1000) / (last.tickCount - first.tickCount);
    }, periods, WarmingTicks));
    // The same loop in the same program, with nothing shown and no call out
    // to the page: what the page's own work adds is the difference.
    loops.push(await page.evaluate(async (n) => {
      const first = await window.zandrixTest.state();
      const start = performance.now();
      window.Module._zandrix_web_periods_unshown(n);
      const took = performance.now() - start;
      const last = await window.zandrixTest.state();
      return (took * 1000) / Math.max(1, last.tickCount - first.tickCount);
    }, periods));
    await context.close();
  }
  console.log(`tick-us ${median(ticks).toFixed(1)}`);
  console.log(`loop-us ${median(loops).toFixed(1)}`);
} finally {
  await chromium.close();
  await server.close();
}
