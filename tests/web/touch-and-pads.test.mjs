// The page without a keyboard or a mouse: on a phone's screen in both
// orientations with its touch controls, with a game controller (a stand-in
// for the browser's Gamepad API), and with no network after a first visit.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { hold, openTab, pause, pictureToPage, player, startLevel, stateOf, waitForProgram,
  waitForState, servedPage } from './page-driver.mjs';
import { servePage } from './serve.mjs';

const pageFolder = process.env.ZANDRIX_PAGE;
const sourceFolder = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
assert.ok(pageFolder, 'ZANDRIX_PAGE names the built page');
// Where the screenshots of the phone's views go, when named.
const screenshots = process.env.ZANDRIX_SCREENSHOTS;

const Portrait = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };
const Landscape = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 1,
                    isLandscape: true };
// In the menu: "Continue Game", the last of its boxes, and "Cheat codes...";
// in that dialog the "Level :" field and "Start...".
const ContinueGame = [480, 215];
// The OK of the controls' box (F1) in assisted play, below the collection's
// controls and the idea of Lands level 11.
const ControlsOk = [320, 339];
// Lands' level 11: walking right from the start, the player picks up
// cartridges within twenty periods, and can shoot from then on.
const ShootingLevel = 11;
const PeriodsToCartridges = 25;

// The page served and a browser, for every test of this file.
const served = servedPage(pageFolder);

const openPhone = (address, viewport = Portrait, prepare = null) =>
  openTab(served.chromium.browser, served.server.url + address, { viewport, prepare });

const step = (page, periods) => page.evaluate((n) => window.zandrixTest.step(n), periods);

// Periods one at a time until a tick fires a shot; the state then.
async function stepUntilShot(page, periods) {
  for (let i = 0; i < periods; ++i) {
    const state = await step(page, 1);
    if (state.events.some((event) => event.kind === 'shot-fired')) return state;
  }
  return null;
}

// Fingers on the screen through the browser's own touch input: each call
// gives the fingers that are down now, by id, in page coordinates.
async function touches(page) {
  const session = await page.createCDPSession();
  const down = new Map();
  const send = (type) => session.send('Input.dispatchTouchEvent', {
    type, touchPoints: [...down].map(([id, [x, y]]) => ({ id, x, y })),
  });
  return {
    async press(id, x, y) {
      down.set(id, [x, y]);
      await send('touchStart');
    },
    async release(id) {
      down.delete(id);
      await send(down.size === 0 ? 'touchEnd' : 'touchMove');
    },
  };
}

async function centreOf(page, selector) {
  const box = await page.$eval(selector, (element) => {
    const rect = element.getBoundingClientRect();
    return [rect.left + rect.width / 2, rect.top + rect.height / 2, rect.width];
  });
  return box;
}

const rectOf = (page, selector) => page.$eval(selector, (element) => {
  const rect = element.getBoundingClientRect();
  return { left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom };
});

const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

test('on a phone the whole play view and the touch controls fit, upright and on its side', async (t) => {
  for (const [name, viewport] of [['portrait', Portrait], ['landscape', Landscape]]) {
    await t.test(name, async () => {
      const { page, errors, context } = await openPhone('?seed=3#lands', viewport);
      await waitForState(page, (s) => s.started === 1 && s.actorCount > 0, 'a level');
      assert.equal(await page.evaluate(() => document.body.classList.contains('touch-controls')), true,
        'a touch screen shows the touch controls');
      const screen = await rectOf(page, '#screen');
      const inside = (r) => r.left >= 0 && r.top >= 0 && r.right <= viewport.width && r.bottom <= viewport.height;
      assert.ok(inside(screen), `the play view ${JSON.stringify(screen)} lies inside ${viewport.width} x ${viewport.height}`);
      const width = screen.right - screen.left;
      const height = screen.bottom - screen.top;
      assert.ok(width < 644 && Math.abs(width / height - 644 / 505) < 0.01,
        `shrunk to fit, kept whole: ${width} x ${height}`);
      assert.ok(width >= viewport.width * 0.45 || height >= viewport.height * 0.6,
        `the picture takes the room it has: ${width} x ${height}`);
      for (const control of ['#touch-menu', '#touch-undo', '#touch-dpad', '#touch-actions']) {
        const rect = await rectOf(page, control);
        assert.ok(inside(rect), `${control} ${JSON.stringify(rect)} on the screen`);
        assert.ok(!overlaps(rect, screen), `${control} leaves the picture free`);
      }
      if (screenshots) {
        mkdirSync(screenshots, { recursive: true });
        await page.screenshot({ path: path.join(screenshots, `phone-${name}.png`) });
      }
      // A key of a keyboard takes the touch controls away, and the picture grows.
      await page.keyboard.press('ShiftLeft');
      assert.equal(await page.evaluate(() => document.body.classList.contains('touch-controls')), false);
      const grown = await rectOf(page, '#screen');
      assert.ok(grown.right - grown.left > width, 'the picture takes their room');
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

test('the touch pad walks the player while Fire shoots, and taps choose in the menu and a box', async () => {
  const { page, errors, context } = await openPhone('?clock=stepped&seed=7#lands');
  await waitForState(page, (s) => s.blockCount > 0 && s.actorCount > 0, 'the level');
  await startLevel(page, ShootingLevel);
  // The keyboard took the touch controls away; a touch brings them back.
  await page.touchscreen.tap(5, 5);
  await page.waitForFunction(() => document.body.classList.contains('touch-controls'));
  const start = player(await step(page, 2));
  const fingers = await touches(page);
  const [padX, padY, padWidth] = await centreOf(page, '#touch-dpad');
  await fingers.press(1, padX + padWidth * 0.4, padY);  // the pad's right arm
  let state = await step(page, PeriodsToCartridges);
  assert.equal(state.keys.keyRight, 1, 'the pad holds Right');
  assert.ok(player(state).x > start.x, `the player walks right from ${start.x} to ${player(state).x}`);
  assert.ok(player(state).patrons > 0, 'and picks up cartridges');

  // A second finger on Fire while the first stays on the pad.
  const [fireX, fireY] = await centreOf(page, '#touch-actions .fire');
  const walked = player(state).x;
  await fingers.press(2, fireX, fireY);
  state = await stepUntilShot(page, 10);
  assert.ok(state, 'Fire shoots');
  assert.equal(state.keys.keyRight, 1, 'while the pad still holds Right');
  assert.ok(player(state).x > walked, 'and the player walks on');
  await fingers.release(2);
  await fingers.release(1);
  state = await step(page, 2);
  assert.equal(state.keys.keyRight, 0, 'lifted: Right is let go');
  assert.equal(await page.$$eval('.touch .pressed', (pressed) => pressed.length), 0, 'nothing shows pressed');

  // Menu opens the menu, a tap on "Continue Game" goes back to play.
  const [menuX, menuY] = await centreOf(page, '#touch-menu [data-key="27"]');
  await fingers.press(3, menuX, menuY);
  await fingers.release(3);
  await waitForState(page, (s) => s.menuShown === 1, 'the menu');
  await page.touchscreen.tap(...(await pictureToPage(page, ...ContinueGame)));
  const played = await waitForState(page, (s) => s.menuShown === 0, 'play after the tap');
  assert.equal(played.paused, 0);
  // Help shows the controls' box, a tap on its OK closes it.
  const [helpX, helpY] = await centreOf(page, '#touch-menu [data-key="112"]');
  await fingers.press(4, helpX, helpY);
  await fingers.release(4);
  await waitForState(page, (s) => s.paused === 1, 'the controls box');
  await page.touchscreen.tap(...(await pictureToPage(page, ...ControlsOk)));
  await waitForState(page, (s) => s.paused === 0, 'play after the box');
  assert.equal(await page.evaluate(() => document.body.classList.contains('touch-controls')), true,
    'taps keep the touch controls');
  assert.deepEqual(errors, []);
  await context.close();
});

test('on a phone the pad pushes a Sokoban crate and Undo takes the push back', async () => {
  const { page, errors, context } = await openPhone('?clock=stepped&seed=3#sokoban');
  await waitForState(page, (s) => s.goalMode === 1 && s.actorCount > 0, 'Sokoban');
  const before = await step(page, 30);
  const fingers = await touches(page);
  const [padX, padY, padWidth] = await centreOf(page, '#touch-dpad');
  // Two taps to the right: a cell's walk, then a push of the crate.
  for (let i = 0; i < 2; ++i) {
    await fingers.press(1, padX + padWidth * 0.4, padY);
    await fingers.release(1);
    await step(page, 40);
  }
  const pushed = await stateOf(page);
  const crates = (state) => state.blocks.filter((block) => block.flags === 2).map((block) => [block.x, block.y]);
  const [[fromX, fromY]] = crates(before);
  const [[toX, toY]] = crates(pushed);
  assert.ok(toX > fromX && toY === fromY, `the crate was pushed right from ${fromX} to ${toX}`);
  const [undoX, undoY] = await centreOf(page, '#touch-undo button');
  await fingers.press(2, undoX, undoY);
  await fingers.release(2);
  assert.deepEqual(crates(await step(page, 1)), crates(before), 'Undo put it back');
  assert.deepEqual(errors, []);
  await context.close();
});

// A stand-in for navigator.getGamepads: the pads the test sets in
// window.testPads, in the standard layout, as the browser reports them.
function standInPads() {
  window.testPads = [];
  Object.defineProperty(Navigator.prototype, 'getGamepads', {
    configurable: true,
    value: () => window.testPads.map((pad, index) => pad && {
      index, id: 'Test pad', connected: true, mapping: 'standard', timestamp: performance.now(),
      axes: pad.axes || [0, 0, 0, 0],
      buttons: Array.from({ length: 17 }, (_, b) => ({ pressed: (pad.pressed || []).includes(b), value: 0 })),
    }),
  });
}

const Button = { South: 0, East: 1, Start: 9, Up: 12, Down: 13, Left: 14, Right: 15 };

async function setPad(page, slot, pad) {
  await page.evaluate((i, p) => {
    const connecting = !window.testPads[i];
    window.testPads[i] = p;
    if (connecting && p) window.dispatchEvent(new Event('gamepadconnected'));
  }, slot, pad);
}

test('a game controller plays: the stick and d-pad walk, South fires, Start and the d-pad work the menu', async () => {
  const { page, errors, context } = await openTab(served.chromium.browser, served.server.url + '?clock=stepped&seed=7#lands',
    { prepare: (tab) => tab.evaluateOnNewDocument(standInPads) });
  await waitForState(page, (s) => s.blockCount > 0 && s.actorCount > 0, 'the level');
  await startLevel(page, ShootingLevel);
  const start = player(await step(page, 2));

  // The second pad is only connected, the first one sends input and plays.
  await setPad(page, 1, { pressed: [] });
  await setPad(page, 0, { pressed: [], axes: [0.9, 0.1] });
  let state = await step(page, PeriodsToCartridges);
  assert.equal(state.keys.keyRight, 1, 'the stick holds Right');
  assert.ok(player(state).x > start.x, `the stick walks the player from ${start.x}`);
  assert.ok(player(state).patrons > 0, 'and picks up cartridges');
  await setPad(page, 1, { pressed: [Button.Start] });
  state = await step(page, 1);
  assert.equal(state.menuShown, 0, 'the other pad is not heard');

  await setPad(page, 1, { pressed: [] });
  await setPad(page, 0, { pressed: [Button.Right, Button.South] });
  state = await stepUntilShot(page, 10);
  assert.ok(state, 'South fires');
  assert.equal(state.keys.keyRight, 1, 'the d-pad holds Right as the stick let go');
  await setPad(page, 0, { pressed: [] });
  state = await step(page, 1);
  assert.equal(state.keys.keyRight, 0);

  // Start opens the menu; the d-pad's first press lights "Continue Game", South chooses it.
  await setPad(page, 0, { pressed: [Button.Start] });
  await waitForState(page, (s) => s.menuShown === 1, 'the menu');
  await setPad(page, 0, { pressed: [] });
  for (const pressed of [[Button.Down], [], [Button.South], []]) {
    await setPad(page, 0, { pressed });
    state = await stateOf(page);
  }
  assert.equal(state.menuShown, 0, 'South on "Continue Game" leaves the menu');
  // East goes back out of the menu as well.
  await setPad(page, 0, { pressed: [Button.Start] });
  assert.equal((await stateOf(page)).menuShown, 1, 'Start opens the menu again');
  for (const pressed of [[], [Button.East], []]) {
    await setPad(page, 0, { pressed });
    state = await stateOf(page);
  }
  assert.equal(state.menuShown, 0, 'East leaves the menu');

  // Pulled out while Right is held: the player stops.
  await setPad(page, 0, { pressed: [Button.Right] });
  state = await step(page, 2);
  assert.equal(state.keys.keyRight, 1);
  await setPad(page, 0, null);
  state = await step(page, 2);
  assert.equal(state.keys.keyRight, 0, 'a pad pulled out lets go of Right');
  const stopped = player(state).x;
  assert.equal(player(await step(page, 10)).x, stopped, 'and the player stands');
  assert.deepEqual(errors, []);
  await context.close();
});

// A level's solution, as the content tests play it (classic play, from the
// level's start), as the pad's d-pad held and let go and the periods between.
function solutionSteps(collection, level) {
  const script = readFileSync(path.join(sourceFolder, 'tests/content/solutions', `${collection}-${level}.txt`), 'utf8');
  return script.split('\n').map((line) => line.trim().split(/\s+/)).filter(([word]) => /^(down|up|wait)$/.test(word));
}

test('a game controller alone plays from the launcher through the first levels of Lands', async () => {
  const { page, errors, context } = await openTab(served.chromium.browser, served.server.url + '?clock=stepped&seed=7', {
    prepare: async (tab) => {
      await tab.evaluateOnNewDocument(standInPads);
      await tab.evaluateOnNewDocument(() => localStorage.setItem('zandrix-play', 'classic'));
    },
  });
  assert.equal((await stateOf(page)).started, 0, 'the launcher');
  const held = new Set();
  const show = () => setPad(page, 0, { pressed: [...held] }).then(() => stateOf(page));
  const tap = async (button) => {
    held.add(button);
    await show();
    held.delete(button);
    return show();
  };
  // "Lands" has the focus: Down moves it to "Sokoban", Up back, South starts it.
  for (const button of [Button.Down, Button.Up, Button.South]) await tap(button);
  for (const level of [1, 2]) {
    const start = await waitForState(page, (s) => s.levelNumber === level && s.actorCount > 0, `level ${level}`);
    assert.equal(start.menuShown, 0);
    assert.equal(start.goalMode, 0, 'Lands, not Sokoban');
    for (const [word, what] of solutionSteps('lands', level)) {
      if (word === 'wait') {
        await step(page, Number(what));
      } else {
        held[word === 'down' ? 'add' : 'delete'](Button[what]);
        await show();
      }
    }
    const passed = await step(page, 100);
    assert.equal(passed.levelPassed, 1, `level ${level} passed`);
    assert.equal(passed.menuShown, 1, 'the menu of a passed level');
    // The d-pad lights "Next Level...", South chooses it.
    await tap(Button.Down);
    await tap(Button.South);
  }
  const third = await waitForState(page, (s) => s.levelNumber === 3 && s.menuShown === 0, 'level 3');
  assert.equal(third.paused, 0);
  assert.match(page.url(), /#lands$/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('after a first visit the page installs and plays with no network', async () => {
  const own = await servePage(pageFolder);
  const context = await served.chromium.browser.createBrowserContext();
  try {
    const { page, errors } = await openTab(served.chromium.browser, own.url + '#lands', { context });
    await waitForState(page, (s) => s.started === 1 && s.actorCount > 0, 'a level');
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const body = await (await fetch(link.href)).json();
      const pictures = (list) => Promise.all(list.map(async (icon) => {
        const response = await fetch(new URL(icon.src, link.href));
        const picture = await createImageBitmap(await response.blob());
        return `${icon.sizes} ${response.headers.get('content-type')} ${picture.width}x${picture.height}`;
      }));
      return { id: new URL(body.id, new URL(body.start_url, link.href)).href, name: body.name,
               display: body.display, colours: [body.background_color, body.theme_color],
               icons: [...await pictures(body.icons), ...await pictures(body.screenshots)] };
    });
    assert.equal(manifest.id, own.url, 'the app is known by its folder');
    assert.equal(manifest.name, 'Zandrix');
    assert.equal(manifest.display, 'standalone');
    assert.ok(manifest.colours.every((colour) => /^#[0-9a-f]{6}$/i.test(colour)));
    for (const icon of manifest.icons) {
      const [sizes, type, drawn] = icon.split(' ');
      assert.equal(type, 'image/png');
      assert.equal(drawn, sizes, `an icon of ${sizes}`);
    }
    const caches = await page.evaluate(() => window.zandrixTest.offline());
    assert.equal(caches.filter((name) => name.startsWith('zandrix-page-')).length, 1, `caches: ${caches}`);

    await own.close();
    await page.reload();
    await waitForProgram(page);
    const before = player(await waitForState(page, (s) => s.started === 1 && s.actorCount > 0, 'a level offline'));
    await hold(page, 'ArrowRight', 400);
    assert.ok(player(await stateOf(page)).x > before.x, 'the player walks with no network');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    await own.close();
  }
});

// The next build, as a server would have it: a changed page and the service
// worker written for it by the build's own script.
function nextBuild(folder) {
  const index = path.join(folder, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('<head>', '<head>\n<meta name="zandrix-build" content="next">'));
  const worker = path.join(folder, 'zandrix-service-worker.js');
  const files = /var Files = \[(.*)\];/.exec(readFileSync(worker, 'utf8'))[1].replace(/[' ]/g, '');
  execFileSync('cmake', [`-DPAGE=${folder}`, `-DFILES=${files}`,
    `-DTEMPLATE=${path.join(sourceFolder, 'web/zandrix-service-worker.js.in')}`, `-DOUTPUT=${worker}`,
    '-P', path.join(sourceFolder, 'cmake/web-service-worker.cmake')]);
}

test('a new build of the page replaces the kept one, and the page says it plays from the next reload', async () => {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'zandrix-page-'));
  cpSync(pageFolder, folder, { recursive: true });
  const own = await servePage(folder);
  const context = await served.chromium.browser.createBrowserContext();
  try {
    const { page, errors } = await openTab(served.chromium.browser, own.url + '#lands', { context });
    const kept = (names) => names.filter((name) => name.startsWith('zandrix-page-'));
    const first = kept(await page.evaluate(() => window.zandrixTest.offline()));
    assert.equal(first.length, 1);

    nextBuild(folder);
    await page.reload();
    await waitForProgram(page);
    await page.waitForFunction(() => !document.getElementById('updated').hidden, { timeout: 10000 });
    // The page hears of the new worker as it takes over; the old cache goes just after.
    let second = [];
    for (let i = 0; i < 50; ++i) {
      second = kept(await page.evaluate(() => caches.keys()));
      if (second.length === 1) break;
      await pause(100);
    }
    assert.equal(second.length, 1, `one cache: ${second}`);
    assert.notEqual(second[0], first[0], 'named by the new build');
    assert.equal(await page.$('meta[name="zandrix-build"]'), null, 'the page that runs stays as it was');

    await page.reload();
    await waitForProgram(page);
    assert.notEqual(await page.$('meta[name="zandrix-build"]'), null, 'the next reload plays the new build');
    assert.equal(await page.$eval('#updated', (note) => note.hidden), true);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    await own.close();
    rmSync(folder, { recursive: true, force: true });
  }
});
