// The level editor in the page: opened by a tap on the assisted menu's box,
// a crate moved by taps on the level, the level won in its test play, and
// the editor found again as it was left.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { startBrowser } from './browser.mjs';
import { clickPicture, openTab, pause, stateOf, waitForState } from './page-driver.mjs';
import { servePage } from './serve.mjs';

const pageFolder = process.env.ZANDRIX_PAGE;
assert.ok(pageFolder, 'ZANDRIX_PAGE names the page');

// The assisted menu's box below "Continue Game", and the editor's "Pieces..."
// and "Test play" buttons, in client coordinates.
const EditorBox = [480, 240];
const PiecesButton = [236, 492];
const TestPlayButton = [442, 492];
// In the pieces over the level: the eraser and the crate.
const EraserPiece = [74, 60];
const CratePiece = [374, 60];
// Sokoban level 1, "#@ $  .#" from column 6 of row 7: the crate's cell and
// the one left of it.
const cell = (column, row) => [column * 32 + 16, row * 32 + 16];

let chromium;
let server;

before(async () => {
  server = await servePage(pageFolder);
  chromium = await startBrowser();
});

after(async () => {
  await chromium?.close();
  await server?.close();
});

test('a level made by taps in the editor is won in its test play', async () => {
  const { page, errors, context } = await openTab(chromium.browser, server.url + '#sokoban');
  await waitForState(page, (s) => s.started === 1 || s.actorCount > 0, 'Sokoban level 1');
  await page.keyboard.press('Escape');
  await waitForState(page, (s) => s.menuShown === 1, 'the menu');
  await clickPicture(page, ...EditorBox);
  await waitForState(page, (s) => s.view === 'editor', 'the editor');
  // The crate comes one cell nearer the player.
  await clickPicture(page, ...PiecesButton);
  await clickPicture(page, ...EraserPiece);
  await clickPicture(page, ...cell(9, 7));
  await clickPicture(page, ...PiecesButton);
  await clickPicture(page, ...CratePiece);
  await clickPicture(page, ...cell(8, 7));
  await clickPicture(page, ...TestPlayButton);
  const playing = await waitForState(page, (s) => s.view === 'play' && s.menuShown === 0, 'the test play');
  assert.notEqual(playing.levelNumber, 1, 'the test play is the level the player makes, not level 1');
  const crates = playing.blocks.filter((b) => (b.flags & 2) !== 0).map((b) => b.x);
  assert.deepEqual(crates, [8 * 32]);
  // Four pushes to the goal: each tap of an arrow is a whole cell.
  for (let i = 0; i < 4; ++i) {
    await page.keyboard.press('ArrowRight');
    await pause(300);
  }
  await waitForState(page, (s) => s.levelPassed === 1, 'the test play won');
  await page.keyboard.press('KeyE');
  await waitForState(page, (s) => s.view === 'editor', 'the editor again');
  assert.deepEqual(errors, []);
  await context.close();
});
