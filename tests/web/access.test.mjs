// The page for keyboards and screen readers: in play Tab and Shift+Tab take
// the focus out of the picture to the page's controls and back, the picture
// shows that it has the focus, in the menu Tab stays the game's, and the
// live region says what a box says and where the menu's highlight is.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { openTab, pause, stateOf, waitForState, servedPage } from './page-driver.mjs';

const pageFolder = process.env.ZANDRIX_PAGE;
assert.ok(pageFolder, 'ZANDRIX_PAGE names the page');

// The page served and a browser, for every test of this file.
const served = servedPage(pageFolder);

// What has the focus: the canvas, a button's text or a link's.
const focused = (page) => page.evaluate(() => {
  const element = document.activeElement;
  if (!element || element === document.body) return 'body';
  return element.id === 'screen' ? 'canvas' : element.textContent.trim();
});

const announced = (page) => page.$eval('#announcer', (region) => region.textContent);

async function waitForAnnouncement(page, check, what) {
  for (let i = 0; i < 100; ++i) {
    const text = await announced(page);
    if (check(text)) return text;
    await pause(50);
  }
  assert.fail(`the live region never said ${what}: "${await announced(page)}"`);
}

test('in play Tab reaches every control of the page and comes back to the picture', async () => {
  const { page, errors, context } = await openTab(served.chromium.browser, served.server.url + '#lands');
  await waitForState(page, (s) => s.started === 1 && s.menuShown === 0, 'a level of Lands');
  assert.equal(await focused(page), 'canvas');
  const before = await stateOf(page);

  const tab = async (shift, want) => {
    if (shift) await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    if (shift) await page.keyboard.up('Shift');
    assert.equal(await focused(page), want, `${shift ? 'Shift+Tab' : 'Tab'} reaches ${want}`);
  };
  await tab(false, 'MIT licence');
  await tab(true, 'canvas');
  await tab(true, 'Full screen');
  await tab(true, 'Sound on/off');
  await tab(true, 'Play a replay...');
  await tab(false, 'Sound on/off');
  await tab(false, 'Full screen');
  await tab(false, 'canvas');

  const outline = await page.$eval('#screen', (canvas) => getComputedStyle(canvas).outlineStyle);
  assert.notEqual(outline, 'none', 'the picture shows its focus');
  const after = await stateOf(page);
  assert.equal(after.menuShown, 0);
  assert.equal(after.keys.keyEnter, 0);
  assert.equal(after.levelNumber, before.levelNumber);
  assert.deepEqual(errors, []);
  await context.close();
});

test('in the menu Tab moves the highlight, and the live region says where it is and what a box says', async () => {
  const { page, errors, context } = await openTab(served.chromium.browser, served.server.url + '#lands');
  await waitForState(page, (s) => s.started === 1 && s.menuShown === 0, 'a level of Lands');
  await page.keyboard.press('Escape');
  await waitForState(page, (s) => s.menuShown === 1, 'the menu');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'canvas', 'Tab is the menu\'s');
  await waitForAnnouncement(page, (text) => text === 'Continue Game', 'the highlight');
  await page.keyboard.press('Tab');
  await waitForAnnouncement(page, (text) => text === 'Level editor...  (E)', 'the next box, of assisted play');

  await page.keyboard.press('F1');
  await waitForAnnouncement(page, (text) => text.startsWith('Cursor - Move player'), 'the box');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'canvas', 'Tab is the box\'s');
  await page.keyboard.press('Enter');
  await page.keyboard.press('KeyK');
  await waitForState(page, (s) => s.view === 'remap', 'the remapping screen');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'canvas', 'Tab is the screen\'s');
  assert.equal(await page.$eval('#announcer', (region) => region.getAttribute('aria-live')), 'polite');
  assert.equal(await page.$eval('#touch-dpad', (pad) => pad.getAttribute('role')), 'group');
  assert.deepEqual(errors, []);
  await context.close();
});
