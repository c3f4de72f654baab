// How the browser tests drive the page: a tab that notes the page's errors,
// the game's state through the page's test hook, and clicks, taps and keys
// on the picture wherever and at whatever scale the canvas shows it.
import assert from 'node:assert/strict';
import { after, before } from 'node:test';

import { startBrowser } from './browser.mjs';
import { servePage } from './serve.mjs';

// The page in `folder` served and a browser, for the tests of one file:
// started before the first, closed after the last; `chromium` and `server`
// are there once the tests run.
export function servedPage(folder) {
  const served = { chromium: null, server: null };
  before(async () => {
    served.server = await servePage(folder);
    served.chromium = await startBrowser();
  });
  after(async () => {
    await served.chromium?.close();
    await served.server?.close();
  });
  return served;
}

export const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function waitForProgram(page) {
  await page.waitForFunction(() => window.zandrixTest && window.zandrixTest.running, { timeout: 20000 });
}

// A tab in a context of its own (its own storage) unless one is given, that
// notes every console error and uncaught exception of the page. `prepare`
// runs on the tab before the page loads (emulation, stand-ins).
export async function openTab(browser, url, { context = null, viewport = { width: 1400, height: 1200 },
  prepare = null } = {}) {
  const own = context || (await browser.createBrowserContext());
  const page = await own.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.setViewport(viewport);
  if (prepare) await prepare(page);
  await page.goto(url);
  await waitForProgram(page);
  return { page, errors, context: own };
}

export const stateOf = (page) => page.evaluate(() => window.zandrixTest.state());

export async function waitForState(page, check, what) {
  for (let i = 0; i < 100; ++i) {
    const state = await stateOf(page);
    if (check(state)) return state;
    await pause(50);
  }
  assert.fail(`the game never reached: ${what}`);
}

// Client coordinates of the picture shown in the canvas to page coordinates.
export async function pictureToPage(page, x, y) {
  const box = await page.$eval('#screen', (canvas) => {
    const rect = canvas.getBoundingClientRect();
    return { left: rect.left, top: rect.top, scaleX: rect.width / canvas.width,
             scaleY: rect.height / canvas.height };
  });
  return [box.left + (x + 0.5) * box.scaleX, box.top + (y + 0.5) * box.scaleY];
}

export async function clickPicture(page, x, y) {
  await page.mouse.click(...(await pictureToPage(page, x, y)));
}

export async function hold(page, key, ms) {
  await page.keyboard.down(key);
  await pause(ms);
  await page.keyboard.up(key);
}

export function player(state) {
  return state.actors[0];
}

// The menu's "Cheat codes..." box, and in the cheat dialog over the menu the
// "Level :" field and "Start...", in client coordinates.
const ClickCheats = [400, 90];
const LevelField = [461, 196];
const StartButton = [457, 295];

// The level through the cheat dialog, by the mouse and the keyboard.
export async function startLevel(page, level) {
  await page.keyboard.press('Escape');
  await waitForState(page, (s) => s.menuShown === 1, 'the menu');
  await clickPicture(page, ...ClickCheats);
  await clickPicture(page, ...LevelField);
  await page.keyboard.type(String(level));
  await clickPicture(page, ...StartButton);
  return waitForState(page, (s) => s.levelNumber === level && s.menuShown === 0, `level ${level}`);
}
