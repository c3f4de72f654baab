// The page in a real browser: the launcher, play with the keyboard, the
// menu, a save that outlives a reload, and the play view against the
// headless program's picture of the same state.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';

import { startBrowser } from './browser.mjs';
import { clickPicture, hold, openTab, pause, player, startLevel, stateOf, waitForProgram,
  waitForState, servedPage } from './page-driver.mjs';
import { servePage } from './serve.mjs';

const pageFolder = process.env.ZANDRIX_PAGE;
const headlessProgram = process.env.ZANDRIX_HEADLESS;
const levelsFolder = process.env.ZANDRIX_LEVELS;
assert.ok(pageFolder && headlessProgram && levelsFolder,
  'ZANDRIX_PAGE, ZANDRIX_HEADLESS and ZANDRIX_LEVELS name the page, zandrix-headless and the levels');

// The launcher's dialog 102 in dialog units, and its buttons' centres.
const LauncherUnits = { width: 189, height: 163 };
const LauncherButtons = { lands: [95, 114], sokoban: [95, 131], supaplex: [95, 149] };
// The menu's "Open" and "Save" boxes, in client coordinates.
const ClickOpen = [400, 140];
const ClickSave = [400, 165];

// The page served and a browser, for every test of this file.
const served = servedPage(pageFolder);

// A tab in a context of its own (its own IndexedDB) unless one is given.
const openPage = (address = '', context = null) => openTab(served.chromium.browser, served.server.url + address, { context });

// The whole page as a server that compresses nothing sends it: every file
// the browser asked for until the launcher's first picture and a
// collection's first tick, the levels included. The game with its push
// search for hints and the player's progress (kept at every passed level,
// and named in the state) is about 1.21 MB.
test('the page served raw is at most 1.25 MB', async () => {
  served.server.served.clear();
  const { page, errors, context } = await openPage('#lands');
  await waitForState(page, (state) => state.started === 1, 'a level of Lands');
  const files = [...served.server.served.entries()];
  const total = files.reduce((sum, [, bytes]) => sum + bytes, 0);
  const listing = files.map(([name, bytes]) => `${name} ${bytes}`).join(', ');
  assert.ok(files.some(([name]) => name === 'zandrix-levels.tar.gz'), `the levels were not fetched: ${listing}`);
  assert.ok(total <= 1250000, `the page is ${total} bytes: ${listing}`);
  assert.deepEqual(errors, []);
  await context.close();
});

// A server keeping the precompressed files sends the levels as Brotli; the
// page served raw (above) takes the gzip file.
test('a server that offers the levels as Brotli sends a fifth of the gzip archive, and the game plays', async () => {
  const negotiating = await servePage(pageFolder, { negotiate: true });
  try {
    const { page, errors, context } = await openTab(served.chromium.browser, negotiating.url + '#lands');
    await waitForState(page, (state) => state.started === 1 && state.actorCount > 0, 'a level of Lands');
    const gzipBytes = statSync(path.join(pageFolder, 'zandrix-levels.tar.gz')).size;
    const sent = negotiating.served.get('zandrix-levels.tar');
    assert.ok(sent > 0 && sent * 3 < gzipBytes, `the levels came as ${sent} bytes against ${gzipBytes} as gzip`);
    // (The service worker fetches the gzip file too, to keep for playing offline.)
    const fetched = await page.evaluate(() => performance.getEntriesByType('resource').map((entry) => entry.name));
    assert.equal(fetched.some((name) => name.endsWith('zandrix-levels.tar.gz')), false, fetched.join(', '));
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    await negotiating.close();
  }
});

// The shipped page's script is the test build's without its hooks block
// (cmake/web.cmake): what stays must parse and keep no hook.
test('the page built without test hooks has no window.zandrixTest and its script parses', () => {
  const source = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'web', 'zandrix-page.js');
  const shipped = execFileSync('sed', ['-e', '/@test-hooks-begin/,/@test-hooks-end/d', source], { encoding: 'utf8' });
  assert.doesNotMatch(shipped, /zandrixTest|@test-hooks/);
  assert.doesNotThrow(() => new Function(shipped));
  assert.match(readFileSync(path.join(pageFolder, 'zandrix-page.js'), 'utf8'), /window\.zandrixTest =/,
    'the tests run the page with its hooks');
});

// The program as shipped (linked beside the test build, without the state
// the tests read), before any server compression: the loop needs no
// suspending of the program, and what runs seldom is compiled for size.
test('the shipped page\'s wasm is at most 500 KB', () => {
  const shipped = path.join(process.env.ZANDRIX_PAGE, '..', 'shipped', 'zandrix-web.wasm');
  const bytes = statSync(shipped).size;
  assert.ok(bytes <= 500000, `the wasm is ${bytes} bytes`);
});

test('L opens the level select in the page, and Enter starts the level it opens on', async () => {
  const { page, errors, context } = await openPage('#sokoban');
  await waitForState(page, (s) => s.started === 1 && s.view === 'play', 'a level of Sokoban');
  await page.keyboard.press('KeyL');
  await waitForState(page, (s) => s.view === 'levelSelect', 'the level select');
  await page.keyboard.press('Enter');
  const playing = await waitForState(page, (s) => s.view === 'play', 'the level again');
  assert.equal(playing.levelNumber, 1);
  assert.deepEqual(errors, []);
  await context.close();
});

async function clickLauncherButton(page, collection) {
  const size = await page.$eval('#screen', (canvas) => [canvas.width, canvas.height]);
  const [u, v] = LauncherButtons[collection];
  await clickPicture(page, Math.floor(u * size[0] / LauncherUnits.width),
                     Math.floor(v * size[1] / LauncherUnits.height));
}

test('the page opens on the launcher with no console error, and "Lands" starts level 1', async () => {
  const { page, errors, context } = await openPage();
  const size = await page.$eval('#screen', (canvas) => [canvas.width, canvas.height]);
  assert.notDeepEqual(size, [644, 505], 'the launcher has its own size');
  assert.equal(await page.title(), 'Zandrix');
  assert.equal((await stateOf(page)).started, 0, 'no game runs under the launcher');

  await clickLauncherButton(page, 'lands');
  const state = await waitForState(page, (s) => s.started === 1 && s.actorCount > 0, 'a level');
  assert.equal(state.levelNumber, 1);
  assert.equal(state.menuShown, 0);
  assert.equal(state.gridMode, 0);
  assert.deepEqual(await page.$eval('#screen', (canvas) => [canvas.width, canvas.height]), [644, 505]);
  assert.match(page.url(), /#lands$/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('held keys move the player, Esc shows the menu', async () => {
  const { page, errors, context } = await openPage('#lands');
  const start = player(await waitForState(page, (s) => s.actorCount > 0, 'a player'));

  await hold(page, 'ArrowRight', 400);
  const moved = await stateOf(page);
  assert.ok(player(moved).x > start.x, `the player walks right from ${start.x}`);
  assert.equal(player(moved).y, start.y);
  assert.equal(moved.keys.keyRight, 0, 'the key is released');

  await hold(page, 'ArrowLeft', 200);
  assert.ok(player(await stateOf(page)).x < player(moved).x, 'and back left');

  await page.keyboard.press('Escape');
  const menu = await waitForState(page, (s) => s.menuShown === 1, 'the menu');
  assert.equal(menu.paused, 1);
  const still = player(menu).x;
  await hold(page, 'ArrowRight', 200);
  assert.equal(player(await stateOf(page)).x, still, 'the menu holds the game');
  assert.deepEqual(errors, []);
  await context.close();
});

// Sokoban's first level: the player stands two cells left of a crate.
async function pushTheCrate(page) {
  const step = (n) => page.evaluate((periods) => window.zandrixTest.step(periods), n);
  const before = await step(30);
  // A tap walks a whole cell, a pixel a period.
  for (let i = 0; i < 2; ++i) {
    await page.keyboard.press('ArrowRight');
    await step(40);
  }
  return { before, pushed: await step(1), step };
}

const placeOf = (state) => JSON.stringify([state.blocks, player(state).x, player(state).y]);

test('assisted play undoes and redoes a push by keys; F2 chooses classic play, which the page keeps', async () => {
  const { page, errors, context } = await openPage('?clock=stepped&seed=3#sokoban');
  await waitForState(page, (s) => s.goalMode === 1 && s.actorCount > 0, 'Sokoban');
  const { before, pushed, step } = await pushTheCrate(page);
  assert.notEqual(JSON.stringify(pushed.blocks), JSON.stringify(before.blocks), 'the crate moved');
  const undoAndRedo = [
    ['Ctrl+Z', ['Control', 'KeyZ'], before],
    ['Ctrl+Y', ['Control', 'KeyY'], pushed],
    ['Backspace', ['Backspace'], before],
  ];
  for (const [name, keys, expected] of undoAndRedo) {
    for (const key of keys) await page.keyboard.down(key);
    for (const key of keys.reverse()) await page.keyboard.up(key);
    const state = await step(1);
    assert.equal(JSON.stringify(state.blocks), JSON.stringify(expected.blocks), name);
  }

  // F2 says which play it switched to in a box, answered with Enter.
  const switchPlay = async () => {
    await page.keyboard.press('F2');
    await waitForState(page, (s) => s.paused === 1, 'the box');
    await page.keyboard.press('Enter');
    await waitForState(page, (s) => s.paused === 0, 'play');
    return page.evaluate(() => localStorage.getItem('zandrix-play'));
  };
  assert.equal(await switchPlay(), 'classic');
  await page.reload();
  await waitForProgram(page);
  await waitForState(page, (s) => s.goalMode === 1 && s.actorCount > 0, 'Sokoban again');
  const classic = await pushTheCrate(page);
  await page.keyboard.press('Backspace');
  assert.equal(placeOf(await classic.step(1)), placeOf(classic.pushed), 'classic play has no undo');
  assert.equal(await switchPlay(), 'assisted', 'the reloaded page played classic');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the sound starts at the first key and plays; M mutes and the page keeps it', async () => {
  const { page, errors, context } = await openPage('#lands');
  await waitForState(page, (s) => s.started === 1 && s.actorCount > 0, 'a level');
  const soundOf = () => page.evaluate(() => window.zandrixTest.sound());
  assert.equal((await soundOf()).context, false, 'no sound before the player does anything');

  await hold(page, 'ArrowRight', 100);
  let sound = await soundOf();
  assert.equal(sound.context, true, 'an AudioContext after the first key');
  for (let i = 0; i < 40 && (sound.state !== 'running' || sound.frames === 0); ++i) {
    await pause(50);
    sound = await soundOf();
  }
  assert.equal(sound.state, 'running');
  assert.ok(sound.frames > 0, 'the context takes the game\'s samples');
  assert.equal(sound.worklet, true, 'an audio worklet plays them');
  await pause(300);
  const later = await soundOf();
  assert.ok(later.frames > sound.frames, `it keeps taking them: ${sound.frames}, then ${later.frames}`);
  // From a tick's sound to the browser's output: the wait for the next
  // request, at most a buffer, the buffer itself and the context's own
  // processing; the output device adds its latency after that.
  const pageMs = 1000 * (2 * later.bufferSeconds + later.baseLatency);
  console.log(`page sound: ${later.sampleRate} Hz, buffer ${(1000 * later.bufferSeconds).toFixed(1)} ms, ` +
              `base ${(1000 * later.baseLatency).toFixed(1)} ms: at most ${pageMs.toFixed(1)} ms to the output, ` +
              `which adds ${(1000 * later.outputLatency).toFixed(1)} ms`);
  assert.ok(pageMs <= 50, `the sound reaches the output within 50 ms of its tick, not ${pageMs} ms`);

  await page.keyboard.press('KeyM');
  await page.keyboard.press('Minus');
  await pause(100);
  assert.equal(await page.evaluate(() => localStorage.getItem('zandrix-sound')), '2,1');
  await page.click('#mute');
  await pause(100);
  assert.equal(await page.evaluate(() => localStorage.getItem('zandrix-sound')), '2,0');
  assert.deepEqual(errors, []);
  await context.close();
});

test('"Save", a reload and "Open" restore the level from the browser', async () => {
  const { page, errors, context } = await openPage('#lands');
  await waitForState(page, (s) => s.actorCount > 0, 'a player');
  await hold(page, 'ArrowRight', 500);
  const before = await stateOf(page);

  await page.keyboard.press('Escape');
  await waitForState(page, (s) => s.menuShown === 1, 'the menu');
  await clickPicture(page, ...ClickSave);
  await page.keyboard.press('Enter');  // "Save user level ?" Yes
  await page.keyboard.press('Enter');  // "Ok !"
  const saved = await waitForState(page, (s) => s.saveSlotExists === 1 && s.menuShown === 0, 'the save');
  assert.equal(player(saved).x, player(before).x);
  await page.evaluate(() => window.zandrixTest.kept());

  await page.reload();
  await waitForProgram(page);
  // A saved game starts in the menu; "Open" loads it back.
  const reopened = await waitForState(page, (s) => s.menuShown === 1, 'the menu');
  assert.equal(reopened.saveSlotExists, 1);
  assert.equal(reopened.paused, 1);
  await clickPicture(page, ...ClickOpen);
  await page.keyboard.press('Enter');  // "Open user level ?" Yes
  const opened = await waitForState(page, (s) => s.menuShown === 0 && s.paused === 0, 'play');
  assert.equal(opened.levelNumber, 1);
  assert.equal(player(opened).x, player(saved).x);
  assert.equal(player(opened).y, player(saved).y);
  assert.deepEqual(opened.blocks, saved.blocks);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a level passed in assisted play stays solved in the browser, beside the save', async () => {
  const { page, errors, context } = await openPage('?clock=stepped&seed=5#sokoban');
  await waitForState(page, (s) => s.blockCount > 0, 'the first level');
  const solvedOne = (s) => s.progress.some((level) => level.level === 1 && level.solved);
  assert.ok(!solvedOne(await stateOf(page)), 'level 1 is solved before it is played');
  // The first puzzle's one push line: Right held to the end.
  await page.keyboard.down('ArrowRight');
  let state = await stateOf(page);
  for (let round = 0; round < 40 && state.levelPassed !== 1; ++round) {
    state = await page.evaluate(() => window.zandrixTest.step(10));
  }
  await page.keyboard.up('ArrowRight');
  assert.equal(state.levelPassed, 1, 'the level is passed');
  await page.evaluate(() => window.zandrixTest.kept());
  const level = state.progress.find((entry) => entry.level === 1);
  assert.equal(level.solved, true);
  assert.equal(level.bestPushes, 3);

  await page.reload();
  await waitForProgram(page);
  const reopened = await waitForState(page, (s) => s.menuShown === 1, 'the menu of the saved game');
  assert.deepEqual(reopened.progress.find((entry) => entry.level === 1), level);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a save outlives the browser: closed, started again on the same profile, "Open" finds it', async () => {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'zandrix-profile-'));
  try {
    const first = await startBrowser(profile);
    let saved;
    try {
      const page = await first.browser.newPage();
      await page.goto(served.server.url + '#supaplex');
      await waitForProgram(page);
      await waitForState(page, (s) => s.gridMode === 1 && s.tickCount > 0, 'play');
      await page.keyboard.press('Escape');
      await waitForState(page, (s) => s.menuShown === 1, 'the menu');
      await clickPicture(page, ...ClickSave);
      await page.keyboard.press('Enter');
      await page.keyboard.press('Enter');
      saved = await waitForState(page, (s) => s.saveSlotExists === 1 && s.menuShown === 0, 'the save');
      await page.evaluate(() => window.zandrixTest.kept());
    } finally {
      await first.close();
    }
    const second = await startBrowser(profile);
    try {
      const page = await second.browser.newPage();
      await page.goto(served.server.url + '#supaplex');
      await waitForProgram(page);
      const menu = await waitForState(page, (s) => s.menuShown === 1, 'the menu of a saved game');
      assert.equal(menu.saveSlotExists, 1);
      await clickPicture(page, ...ClickOpen);
      await page.keyboard.press('Enter');
      const opened = await waitForState(page, (s) => s.menuShown === 0, 'play');
      assert.equal(opened.gridMode, 1);
      assert.equal(opened.subLevel, saved.subLevel);
    } finally {
      await second.close();
    }
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
});

// Esc, "Save", Yes and the box's OK: the state once the box is answered.
async function saveFromPlay(page) {
  await page.bringToFront();  // keys go to the tab in front, unthrottled
  await page.keyboard.press('Escape');
  await waitForState(page, (s) => s.menuShown === 1, 'the menu');
  await clickPicture(page, ...ClickSave);
  await page.keyboard.press('Enter');  // "Save user level ?" Yes
  await page.keyboard.press('Enter');  // "Ok !" or the failure box
  await pause(300);
  await page.evaluate(() => window.zandrixTest.kept());
  return stateOf(page);
}

const noSavesShown = (page) => page.$eval('#no-saves', (note) => !note.hidden);

test('two tabs of two collections keep both their saves', async () => {
  const context = await served.chromium.browser.createBrowserContext();
  try {
    const supaplex = await openPage('#supaplex', context);
    const lands = await openPage('#lands', context);
    await waitForState(supaplex.page, (s) => s.gridMode === 1 && s.tickCount > 0, 'Supaplex');
    await waitForState(lands.page, (s) => s.actorCount > 0, 'Lands');
    const first = await saveFromPlay(supaplex.page);
    assert.equal(first.menuShown, 0, 'the Supaplex save said "Ok !"');
    const second = await saveFromPlay(lands.page);
    assert.equal(second.menuShown, 0, 'the Lands save said "Ok !"');
    for (const tab of [supaplex, lands]) {
      // A tab behind another has its timers throttled; the one read is in front.
      await tab.page.bringToFront();
      await tab.page.reload();
      await waitForProgram(tab.page);
      // A saved game starts in the menu; a lost one would start play.
      const start = await waitForState(tab.page, (s) => s.menuShown === 1 || s.tickCount > 20, 'the start');
      assert.equal(start.saveSlotExists, 1, `${tab.page.url()} kept its save`);
      assert.equal(start.menuShown, 1, 'a saved game starts in the menu');
      assert.deepEqual(tab.errors, []);
    }
  } finally {
    await context.close();
  }
});

const otherTabShown = (page) => page.$eval('#other-tab', (note) => !note.hidden);

test('one tab plays a collection at a time: a second one says so, keeps nothing and can take over', async () => {
  const context = await served.chromium.browser.createBrowserContext();
  try {
    const first = await openPage('#lands', context);
    await waitForState(first.page, (s) => s.actorCount > 0, 'Lands in the first tab');
    assert.equal(await otherTabShown(first.page), false);
    const second = await openPage('#lands', context);
    await waitForState(second.page, (s) => s.actorCount > 0 && s.tickCount > 0, 'Lands in the second tab');
    assert.equal(await otherTabShown(second.page), true);
    assert.match(await second.page.$eval('#other-tab', (note) => note.textContent),
      /Zandrix is open in another tab/);
    await hold(second.page, 'ArrowRight', 300);
    const refused = await saveFromPlay(second.page);
    assert.equal(refused.menuShown, 1, 'the second tab\'s save is no "Ok !"');

    await second.page.click('#take-over');
    await waitForProgram(second.page);
    await waitForState(second.page, (s) => s.actorCount > 0 && s.tickCount > 0, 'Lands after taking over');
    assert.equal(await otherTabShown(second.page), false);
    assert.equal((await stateOf(second.page)).saveSlotExists, 0, 'the refused save was not kept');
    await first.page.waitForFunction(() => !document.getElementById('other-tab').hidden, { timeout: 5000 });
    const kept = await saveFromPlay(second.page);
    assert.equal(kept.menuShown, 0, 'the tab holding the collection saves with "Ok !"');

    await hold(first.page, 'ArrowRight', 600);
    const moved = await stateOf(first.page);
    assert.notEqual(player(moved).x, player(kept).x);
    const lost = await saveFromPlay(first.page);
    assert.equal(lost.menuShown, 1, 'the tab taken over from saves nothing');

    await second.page.bringToFront();
    await second.page.reload();
    await waitForProgram(second.page);
    await waitForState(second.page, (s) => s.menuShown === 1, 'the menu of the saved game');
    await clickPicture(second.page, ...ClickOpen);
    await second.page.keyboard.press('Enter');
    const opened = await waitForState(second.page, (s) => s.menuShown === 0 && s.paused === 0, 'play');
    assert.equal(player(opened).x, player(kept).x, 'the save kept is the holding tab\'s');
    assert.deepEqual(first.errors, []);
    assert.deepEqual(second.errors, []);
  } finally {
    await context.close();
  }
});

test('a browser that refuses its locks plays and saves as one tab', async () => {
  const context = await served.chromium.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.evaluateOnNewDocument(() => {
      LockManager.prototype.request = () => Promise.reject(new DOMException('Refused.', 'SecurityError'));
    });
    await page.goto(served.server.url + '#lands');
    await waitForProgram(page);
    await waitForState(page, (s) => s.actorCount > 0 && s.tickCount > 0, 'Lands');
    assert.equal(await otherTabShown(page), false);
    const saved = await saveFromPlay(page);
    assert.equal(saved.menuShown, 0, 'the save said "Ok !"');
    assert.equal(saved.saveSlotExists, 1);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// The canvas's size in device pixels as the browser lays it out, and its
// corner in device pixels.
// (The browser lays boxes out in sixty-fourths of a CSS pixel.)
const devicePixelsOfPicture = (page) => page.$eval('#screen', (canvas) => {
  const rect = canvas.getBoundingClientRect();
  const ratio = window.devicePixelRatio;
  return { ratio, picture: [canvas.width, canvas.height], device: [rect.width * ratio, rect.height * ratio],
           corner: [rect.left * ratio, rect.top * ratio] };
});

const nearWhole = (value) => Math.abs(value - Math.round(value)) < 0.05;

function assertWholeDevicePixels(shown, what) {
  const told = `${what}: ${JSON.stringify(shown)}`;
  const scale = Math.round(shown.device[0] / shown.picture[0]);
  assert.ok(scale >= 1, told);
  assert.ok(Math.abs(shown.device[0] - shown.picture[0] * scale) < 0.05, told);
  assert.ok(Math.abs(shown.device[1] - shown.picture[1] * scale) < 0.05, told);
  assert.ok(shown.corner.every(nearWhole), told);
}

test('at every pixel ratio the picture is whole device pixels, and nothing shifts as the program starts',
  async (t) => {
    for (const ratio of [1, 1.5, 2, 3]) {
      await t.test(`ratio ${ratio}`, async () => {
        const { page, errors, context } = await openTab(served.chromium.browser, served.server.url, {
          // A room of 1.6 times the play picture: CSS pixels counted whole would come out
          // one and a half device pixels wide at a ratio of 1.5.
          viewport: { width: 1040, height: 850, deviceScaleFactor: ratio },
          prepare: (tab) => tab.evaluateOnNewDocument(() => {
            window.layoutShifts = [];
            new PerformanceObserver((list) => {
              for (const entry of list.getEntries()) {
                if (entry.hadRecentInput) continue;
                const moved = entry.sources.map((source) => {
                  const node = source.node;
                  const name = node ? (node.id || node.nodeName) : '?';
                  return `${name} ${JSON.stringify(source.previousRect)} -> ${JSON.stringify(source.currentRect)}`;
                });
                window.layoutShifts.push(`${entry.value.toFixed(3)} at ${Math.round(entry.startTime)} ms: ${moved.join('; ')}`);
              }
            }).observe({ type: 'layout-shift', buffered: true });
          }),
        });
        await page.waitForFunction(() => window.zandrixTest.presented > 0);
        await pause(300);
        assertWholeDevicePixels(await devicePixelsOfPicture(page), 'the launcher');
        await clickLauncherButton(page, 'lands');
        await waitForState(page, (s) => s.actorCount > 0 && s.tickCount > 0, 'Lands');
        await pause(700);  // past the clicks' grace for shifts after input
        assertWholeDevicePixels(await devicePixelsOfPicture(page), 'play');
        assert.deepEqual(await page.evaluate(() => window.layoutShifts), [], 'no layout shift');
        assert.deepEqual(errors, []);
        await context.close();
      });
    }
  });

// What the browser may do to a write: refuse it for the quota, throw, or
// abort the transaction after the write was taken.
const refusals = {
  'the quota': () => {
    IDBObjectStore.prototype.put = function () {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  },
  'an aborted transaction': () => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      const request = put.apply(this, args);
      this.transaction.abort();
      return request;
    };
  },
};

test('a save the browser does not keep is no "Ok !", and the old save stays', async (t) => {
  for (const [name, refuse] of Object.entries(refusals)) {
    await t.test(name, async () => {
      const context = await served.chromium.browser.createBrowserContext();
      try {
        const { page, errors } = await openPage('#lands', context);
        await waitForState(page, (s) => s.actorCount > 0, 'a player');
        const kept = await saveFromPlay(page);
        assert.equal(kept.menuShown, 0, 'the first save said "Ok !"');
        assert.deepEqual(errors, []);
        // One tab plays the collection at a time: the refusing browser is the next tab.
        await page.close();
        const refusing = await context.newPage();
        await refusing.evaluateOnNewDocument(refuse);
        await refusing.goto(served.server.url + '#lands');
        await waitForProgram(refusing);
        await waitForState(refusing, (s) => s.menuShown === 1, 'the menu of the saved game');
        await clickPicture(refusing, ...ClickOpen);
        await refusing.keyboard.press('Enter');
        await waitForState(refusing, (s) => s.menuShown === 0, 'play');
        await hold(refusing, 'ArrowRight', 300);
        const moved = await stateOf(refusing);
        const failed = await saveFromPlay(refusing);
        assert.equal(failed.menuShown, 1, 'a failed save keeps the menu open, with no "Ok !"');
        await refusing.close();
        const again = await openPage('#lands', context);
        await waitForState(again.page, (s) => s.menuShown === 1, 'the menu of the saved game');
        await clickPicture(again.page, ...ClickOpen);
        await again.page.keyboard.press('Enter');
        const opened = await waitForState(again.page, (s) => s.menuShown === 0, 'play');
        assert.equal(player(opened).x, player(kept).x, 'the first save is the one kept');
        assert.notEqual(player(moved).x, player(kept).x);
        assert.deepEqual(again.errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

// Clearing the site's storage closes the page's store under it: the next
// save opens it anew and says "Ok !", and so does the one after, and a
// reload finds the last one.
test('a save after the site storage was cleared during a game is kept, and so is the next', async () => {
  const context = await served.chromium.browser.createBrowserContext();
  try {
    const { page, errors } = await openPage('#lands', context);
    await waitForState(page, (s) => s.actorCount > 0, 'a player');
    const first = await saveFromPlay(page);
    assert.equal(first.menuShown, 0, 'the first save said "Ok !"');
    const cdp = await page.createCDPSession();
    await cdp.send('Storage.clearDataForOrigin', { origin: new URL(served.server.url).origin, storageTypes: 'all' });
    await hold(page, 'ArrowRight', 300);
    const second = await saveFromPlay(page);
    assert.equal(second.menuShown, 0, 'the save after the clearing said "Ok !"');
    await hold(page, 'ArrowRight', 300);
    const third = await saveFromPlay(page);
    assert.equal(third.menuShown, 0, 'the save after that said "Ok !"');
    await page.reload();
    await waitForProgram(page);
    await waitForState(page, (s) => s.menuShown === 1, 'the menu of the saved game');
    await clickPicture(page, ...ClickOpen);
    await page.keyboard.press('Enter');
    const opened = await waitForState(page, (s) => s.menuShown === 0, 'play');
    assert.equal(player(opened).x, player(third).x, 'the last save is the one kept');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// Without a store the page plays, says once that it cannot save, and every
// save says it failed.
const storeless = {
  'no IndexedDB at all': () => {
    Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
  },
  'indexedDB.open throwing': () => {
    IDBFactory.prototype.open = function () {
      throw new DOMException('The operation is insecure.', 'SecurityError');
    };
  },
};

test('a browser without a store plays without saves and says so', async (t) => {
  for (const [name, take] of Object.entries(storeless)) {
    await t.test(name, async () => {
      const context = await served.chromium.browser.createBrowserContext();
      try {
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        page.on('console', (message) => {
          if (message.type() === 'error') errors.push(message.text());
        });
        await page.evaluateOnNewDocument(take);
        await page.goto(served.server.url + '#lands');
        await waitForProgram(page);
        const start = await waitForState(page, (s) => s.started === 1 && s.actorCount > 0, 'a level');
        assert.equal(start.menuShown, 0);
        assert.ok(await noSavesShown(page), 'the page says it cannot save');
        const failed = await saveFromPlay(page);
        assert.equal(failed.menuShown, 1, 'the save failed, with no "Ok !"');
        assert.equal(failed.saveSlotExists, 0);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

test('the cheat dialog drawn in the canvas takes clicks and typing and starts a level', async () => {
  const { page, errors, context } = await openPage('#lands');
  await waitForState(page, (s) => s.actorCount > 0, 'a player');
  const started = await startLevel(page, 3);
  assert.equal(started.menuShown, 0);
  assert.equal(started.paused, 0);
  assert.deepEqual(errors, []);
  await context.close();
});

test('"Collections" asks "Exit ?" as the close box does, and Yes brings the launcher back', async () => {
  const { page, errors, context } = await openPage('#sokoban');
  await waitForState(page, (s) => s.actorCount > 0 && s.tickCount > 0, 'play');
  assert.equal(await page.title(), 'Zandrix: Sokoban');
  const canvasSize = () => page.$eval('#screen', (canvas) => [canvas.width, canvas.height]);

  await page.click('#collections');
  await waitForState(page, (s) => s.paused === 1, 'the question');
  // No: the game goes on. Tab moves to No; Esc answers no Yes/No box, as the
  // system's own box does not.
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  const goingOn = await waitForState(page, (s) => s.paused === 0, 'play again');
  assert.equal(goingOn.levelNumber, 1);
  assert.deepEqual(await canvasSize(), [644, 505]);

  await page.click('#collections');
  await waitForState(page, (s) => s.paused === 1, 'the question');
  await page.keyboard.press('Enter');  // Yes
  await page.waitForFunction(() => document.getElementById('screen').width !== 644);
  assert.doesNotMatch(page.url(), /#/);
  assert.equal(await page.$eval('#collections', (button) => button.hidden), true);
  assert.equal(await page.title(), 'Zandrix');

  await clickLauncherButton(page, 'lands');
  const state = await waitForState(page, (s) => s.levelNumber === 1 && s.gridMode === 0 &&
                                                s.actorCount > 0 && s.tickCount > 0, 'a level');
  assert.equal(state.goalMode, 0, 'Lands, not Sokoban');
  assert.match(page.url(), /#lands$/);
  assert.deepEqual(await canvasSize(), [644, 505]);
  assert.deepEqual(errors, []);
  await context.close();
});

test("each collection's first level plays with the keyboard", async (t) => {
  for (const collection of Object.keys(LauncherButtons)) {
    await t.test(collection, async () => {
      const { page, errors, context } = await openPage();
      await clickLauncherButton(page, collection);
      const first = await waitForState(page, (s) => s.started === 1 && s.tickCount > 0, 'play');
      assert.equal(first.menuShown, 0);
      // Whichever way is open first: the player's place or the board changes.
      const where = (s) => JSON.stringify([s.actors.map((a) => [a.x, a.y]), s.board]);
      let moved = false;
      for (const key of ['ArrowRight', 'ArrowLeft', 'ArrowDown', 'ArrowUp']) {
        await hold(page, key, 400);
        if (where(await stateOf(page)) !== where(first)) {
          moved = true;
          break;
        }
      }
      assert.ok(moved, 'the player moves');
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

test('the canvas shows the picture at the largest integer scale that fits, also in full screen', async () => {
  const { page, errors, context } = await openPage('#lands');
  await waitForState(page, (s) => s.actorCount > 0, 'a player');
  const scaleOf = () => page.$eval('#screen', (canvas) => {
    const rect = canvas.getBoundingClientRect();
    return { x: rect.width / canvas.width, y: rect.height / canvas.height,
             fits: rect.right <= window.innerWidth && rect.bottom <= window.innerHeight };
  });
  for (const [width, height, scale] of [[1400, 1200, 2], [800, 700, 1], [2100, 1750, 3]]) {
    await page.setViewport({ width, height });
    // The page refits on its resize event, which follows the new size.
    await page.waitForFunction((k) => {
      const canvas = document.getElementById('screen');
      return canvas.getBoundingClientRect().width === canvas.width * k;
    }, { timeout: 5000 }, scale).catch(() => {});
    const shown = await scaleOf();
    assert.deepEqual(shown, { x: scale, y: scale, fits: true }, `${width} x ${height}`);
  }
  await page.setViewport({ width: 1400, height: 1200 });
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
  const full = await scaleOf();
  assert.ok(Number.isInteger(full.x) && full.x === full.y && full.x >= 1 && full.fits);
  await page.keyboard.press('Escape');  // the browser's, leaving full screen
  assert.deepEqual(errors, []);
  await context.close();
});

// The headless program's state and picture after `periods` timer periods
// and then the input, given as lines of its script.
function headlessRun(collection, seed, periods, input) {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'zandrix-headless-'));
  try {
    cpSync(path.join(levelsFolder, collection), path.join(folder, 'levels'), { recursive: true });
    const script = [`tick ${periods}`, ...input.map((step) => step.script)].join('\n') + '\n';
    // The page plays assisted, as a player's first visit does.
    execFileSync(headlessProgram, ['--aids', '--seed', String(seed), '--script', '-',
      '--state', 'state.json', '--screenshot', 'picture.png'], { cwd: folder, input: script });
    return {
      state: JSON.parse(readFileSync(path.join(folder, 'state.json'), 'utf8')),
      png: readFileSync(path.join(folder, 'picture.png')).toString('base64'),
    };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Pixels of the canvas that differ from the PNG, decoded as it is.
function comparePicture(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const reference = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    reference.drawImage(bitmap, 0, 0);
    const want = reference.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const canvas = document.getElementById('screen');
    const got = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let differing = 0;
    let first = -1;
    for (let i = 0; i < Math.min(want.length, got.length); i += 4) {
      if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) {
        if (first < 0) first = i / 4;
        ++differing;
      }
    }
    return { size: [canvas.width, canvas.height], want: [bitmap.width, bitmap.height], differing,
             first: first < 0 ? null : [first % canvas.width, Math.floor(first / canvas.width)] };
  }, png);
}

test("the play view matches the headless program's picture of the same state", async (t) => {
  const escape = { script: 'press Esc', act: (page) => page.keyboard.press('Escape') };
  const click = (x, y) => ({ script: `click ${x} ${y}`, act: (page) => clickPicture(page, x, y) });
  const cases = [
    { name: 'lands', collection: 'lands', seed: 7, periods: 40, input: [] },
    { name: 'sokoban', collection: 'sokoban', seed: 3, periods: 50, input: [] },
    { name: 'supaplex', collection: 'supaplex', seed: 11, periods: 75, input: [] },
    { name: 'lands, the menu and the box of "Save"', collection: 'lands', seed: 5, periods: 30,
      input: [escape, click(...ClickSave)] },
  ];
  for (const { name, collection, seed, periods, input } of cases) {
    await t.test(name, async () => {
      const reference = headlessRun(collection, seed, periods, input);
      const { page, errors, context } = await openPage(`?clock=stepped&seed=${seed}#${collection}`);
      await waitForState(page, (s) => s.blockCount > 0 || s.gridMode === 1, 'the level');
      await page.evaluate((n) => window.zandrixTest.step(n), periods);
      for (const step of input) await step.act(page);
      const state = await stateOf(page);
      assert.deepEqual(state, reference.state);
      const result = await comparePicture(page, reference.png);
      assert.deepEqual(result.size, result.want);
      assert.equal(result.differing, 0, `first differing pixel at ${result.first}`);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

// An attempt at Sokoban's first level kept by zandrix-headless, and where
// zandrix-headless replays it to: its state and picture, its end box
// included. Played in one folder, replayed in another that, as the page,
// holds no saved game.
function keptByHeadless() {
  const solution = fileURLToPath(new URL('../content/solutions/sokoban-1.txt', import.meta.url));
  const folder = mkdtempSync(path.join(os.tmpdir(), 'zandrix-replay-'));
  try {
    const played = path.join(folder, 'played');
    const replayed = path.join(folder, 'replayed');
    for (const where of [played, replayed]) {
      cpSync(path.join(levelsFolder, 'sokoban'), path.join(where, 'levels'), { recursive: true });
    }
    execFileSync(headlessProgram, ['--seed', '3', '--script', solution, '--keep-replay',
      path.join(replayed, 'kept.zrp')], { cwd: played });
    execFileSync(headlessProgram, ['--replay', 'kept.zrp', '--state', 'state.json',
      '--screenshot', 'picture.png'], { cwd: replayed });
    return {
      bytes: readFileSync(path.join(replayed, 'kept.zrp')),
      state: JSON.parse(readFileSync(path.join(replayed, 'state.json'), 'utf8')),
      png: readFileSync(path.join(replayed, 'picture.png')).toString('base64'),
    };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

let headlessReplay = null;
const headlessKept = () => (headlessReplay ||= keptByHeadless());

// Steps the replay to its end and holds the page to zandrix-headless's end.
async function expectTheHeadlessEnd(page, reference) {
  await page.evaluate((n) => window.zandrixTest.step(n), reference.state.tickCount + 10);
  const state = await waitForState(page, (s) => s.levelPassed === 1 && s.paused === 1, 'the replay\'s end');
  assert.deepEqual(state, reference.state);
  const result = await comparePicture(page, reference.png);
  assert.equal(result.differing, 0, `first differing pixel at ${result.first}`);
}

// A file dropped on the page, as the browser hands one over.
async function dropFile(page, name, bytes) {
  await page.evaluate((fileName, base64) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], fileName));
    for (const type of ['dragover', 'drop']) {
      document.getElementById('screen').dispatchEvent(
        new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }
  }, name, Buffer.from(bytes).toString('base64'));
}

// The page's console warnings, where the game tells a refused replay.
function consoleWarnings(page) {
  const warnings = [];
  page.on('console', (message) => {
    if (message.type() === 'warn' || message.type() === 'warning') warnings.push(message.text());
  });
  return warnings;
}

// A replay handed to the page as "play.zrp" in the collection's folder plays
// as in the window.
test('a replay handed to the page ends where zandrix-headless ends it', async () => {
  const reference = headlessKept();
  assert.equal(reference.state.levelPassed, 1);
  const { page, errors, context } = await openPage('?clock=stepped&seed=5');
  await page.evaluate((base64) => {
    window.Module.FS.writeFile('/sokoban/play.zrp', Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)));
  }, reference.bytes.toString('base64'));
  await clickLauncherButton(page, 'sokoban');
  await waitForState(page, (s) => s.goalMode === 1, 'the replay\'s level');
  await expectTheHeadlessEnd(page, reference);
  assert.deepEqual(errors, []);
  await context.close();
});

// Dropped while another collection plays, the replay says which collection
// it was recorded in, that one opens, and the replay ends there as in
// zandrix-headless; dropped on the choice of collections, its collection
// opens at once.
test('a replay dropped on the page opens its collection and ends where zandrix-headless ends it', async () => {
  const reference = headlessKept();
  for (const where of ['#lands', '']) {
    const { page, errors, context } = await openPage(`?clock=stepped&seed=5${where}`);
    if (where) await waitForState(page, (s) => s.blockCount > 0 && s.goalMode === 0, 'a level of Lands');
    await dropFile(page, 'kept.zrp', reference.bytes);
    if (where) {
      await waitForState(page, (s) => s.paused === 1, 'the box naming the collection');
      await page.keyboard.press('Enter');
    }
    await waitForState(page, (s) => s.goalMode === 1, 'the replay\'s level');
    assert.equal(await page.title(), 'Zandrix: Sokoban');
    await expectTheHeadlessEnd(page, reference);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

// Chosen with "Play a replay...": a garbled file, and one whose level is not
// the page's, are refused with the game's message naming the file, and the
// game goes on; a sound one plays.
test('a replay chosen with the button plays, and a garbled or foreign one is refused by name', async () => {
  const reference = headlessKept();
  const garbled = Buffer.from(reference.bytes);
  garbled[Math.floor(garbled.length / 2)] ^= 0x5A;
  const foreign = Buffer.from(reference.bytes);
  // The level checksum's first byte: the magic, the version, the collection
  // ("played"), the level and the record come before it.
  foreign[5 + 1 + 'played'.length + 1 + 1] ^= 0xFF;
  // Sealed anew, so that only the level is wrong.
  const body = foreign.subarray(0, foreign.length - 4);
  let hash = 0x811C9DC5;
  for (const byte of body) hash = Math.imul(hash ^ byte, 0x01000193) >>> 0;
  foreign.writeUInt32LE(hash, foreign.length - 4);
  const folder = mkdtempSync(path.join(os.tmpdir(), 'zandrix-replay-'));
  try {
    const files = { 'garbled.zrp': garbled, 'foreign.zrp': foreign, 'kept.zrp': reference.bytes };
    for (const [name, bytes] of Object.entries(files)) writeFileSync(path.join(folder, name), bytes);
    const { page, errors, context } = await openPage('?clock=stepped&seed=5#sokoban');
    const warnings = consoleWarnings(page);
    await waitForState(page, (s) => s.goalMode === 1, 'the first Sokoban level');
    const input = await page.$('#replay-file');
    for (const [name, want] of [['garbled.zrp', /The replay garbled\.zrp .*checksum/],
                                ['foreign.zrp', /The replay foreign\.zrp was recorded on another levels\\1\.bin/]]) {
      const before = await stateOf(page);
      await input.uploadFile(path.join(folder, name));
      await waitForState(page, (s) => s.paused === 1, `the box refusing ${name}`);
      assert.ok(warnings.some((text) => want.test(text)), `${name}: ${warnings.join(' | ')}`);
      await page.keyboard.press('Enter');
      assert.deepEqual(await waitForState(page, (s) => s.paused === 0, 'the game again'), before,
        'the game goes on as it stood');
    }
    await input.uploadFile(path.join(folder, 'kept.zrp'));
    await page.waitForFunction(() => window.zandrixTest.replaysTaken === 3);
    await expectTheHeadlessEnd(page, reference);
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

// F3 plays the level's shipped winning replay, from the pack of levels the
// page unpacked, after a box that says so: it wins each collection's first level.
test('F3 in the page wins the first level of each collection', async () => {
  for (const collection of ['lands', 'sokoban', 'supaplex']) {
    const { page, errors, context } = await openPage(`?clock=stepped&seed=5#${collection}`);
    await waitForState(page, (s) => s.blockCount > 0 || s.gridMode === 1, `the first level of ${collection}`);
    await page.keyboard.press('F3');
    await waitForState(page, (s) => s.paused === 1, 'the box of "Show me how"');
    await page.keyboard.press('Enter');
    let state = await stateOf(page);
    for (let round = 0; round < 100 && !(state.levelPassed === 1 && state.paused === 1); ++round) {
      state = await page.evaluate(() => window.zandrixTest.step(500));
    }
    assert.equal(state.levelPassed, 1, `${collection}: the replay did not win the level`);
    assert.equal(state.playerDead, 0);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

// And the other way round: an attempt played in the page and kept with F5
// is saved by the browser as a download, under the name the window gives it,
// and replays in zandrix-headless to the page's end.
test('an attempt kept with F5 in the page is downloaded and replays in zandrix-headless to the same end', async () => {
  const downloads = mkdtempSync(path.join(os.tmpdir(), 'zandrix-downloads-'));
  const { page, errors, context } = await openPage('?clock=stepped&seed=3#sokoban');
  const session = await page.target().createCDPSession();
  await session.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await waitForState(page, (s) => s.goalMode === 1, 'the first Sokoban level');
  await page.keyboard.down('ArrowRight');
  await page.evaluate(() => window.zandrixTest.step(20));
  await page.keyboard.down('ArrowUp');
  await page.evaluate(() => window.zandrixTest.step(7));
  await page.keyboard.up('ArrowUp');
  await page.evaluate(() => window.zandrixTest.step(150));
  await page.keyboard.up('ArrowRight');
  const played = await waitForState(page, (s) => s.levelPassed === 1, 'the level passed');
  await page.keyboard.press('F5');
  await page.waitForFunction(() => window.zandrixTest.downloads.length === 1);
  const offered = await page.evaluate(() => window.zandrixTest.downloads[0]);
  assert.equal(offered.name, 'replay-1-1.zrp');
  const downloaded = path.join(downloads, 'replay-1-1.zrp');
  for (let i = 0; i < 100 && !existsSync(downloaded); ++i) await pause(50);
  let bytes;
  try {
    bytes = readFileSync(downloaded);
  } finally {
    rmSync(downloads, { recursive: true, force: true });
  }
  assert.deepEqual([...bytes], offered.bytes, 'the browser saved what the game kept');
  const folder = mkdtempSync(path.join(os.tmpdir(), 'zandrix-replay-'));
  try {
    cpSync(path.join(levelsFolder, 'sokoban'), path.join(folder, 'levels'), { recursive: true });
    writeFileSync(path.join(folder, 'kept.zrp'), bytes);
    execFileSync(headlessProgram, ['--replay', 'kept.zrp', '--state', 'state.json'], { cwd: folder });
    const replayed = JSON.parse(readFileSync(path.join(folder, 'state.json'), 'utf8'));
    // The live attempt saved the passed level, kept it in the progress and
    // opened the passed menu; the replay does none of it and ends in its box.
    for (const shell of ['menuShown', 'paused', 'saveSlotExists', 'view', 'progress']) {
      delete played[shell];
      delete replayed[shell];
    }
    assert.deepEqual(replayed, played);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  assert.deepEqual(errors, []);
  await context.close();
});
