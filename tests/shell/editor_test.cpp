// The level editor: its edits, and a level made by keys alone, won in its
// test play and saved as a level of the player's own.
#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/shell/editor.h"
#include "game/world/layout.h"
#include "game/xsb/xsb.h"
#include "platform/files/files.h"
#include "platform/gui/keys.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/goal_pieces.h"

namespace zandrix::testing {
namespace {

namespace vk = platform::vk;

// A goal-mode level as level n of the folder.
void writePuzzle(int n, const std::vector<std::string>& rows) {
  // Builds the level in memory with the shared goal pieces and writes it under a path relative to
  // the current folder. A failed ASSERT here ends this helper but not the test that called it.
  xsb::Puzzle puzzle;
  puzzle.rows = rows;
  auto level = std::make_unique<World>();
  xsb::buildLevel(puzzle, goalPieces(), *level);
  ASSERT_EQ(writeLevelFile(*level, "levels\\" + std::to_string(n) + ".bin"), 1);
}

// What is in cell (column, row): '#' wall, '$' crate, '.' goal, '*' crate
// on a goal, ' ' nothing, in the notation's letters.
char cellOf(const EditedLevel& level, int column, int row) {
  // A crate and the goal under it are two blocks at the same place, so the whole list is searched
  // before the answer is given. A wall wins over whatever shares its cell: '#' does not tell
  // whether a goal lies beneath. Actors are not looked at, so the player's start reads as ' '.
  bool wall = false, crate = false, goal = false;
  for (const Block& block : level.blocks) {
    if (block.x != column * 32 || block.y != row * 32) continue;
    if (block.has(Pushable)) crate = true;
    else if (block.has(ActorPass)) goal = true;
    else wall = true;
  }
  if (wall) return '#';
  if (crate) return goal ? '*' : '$';
  return goal ? '.' : ' ';
}

// Makes a session straight from rows, without a level file or a shell. The world is freed on
// return, so the level and the palette must not refer to anything it owns.
EditorSession sessionOn(const std::vector<std::string>& rows) {
  xsb::Puzzle puzzle;
  puzzle.rows = rows;
  auto world = std::make_unique<World>();
  xsb::buildLevel(puzzle, goalPieces(), *world);
  EditorSession session;
  session.level = editedLevelOf(*world);
  session.palette = paletteOf(*world);
  return session;
}

// Pieces are looked up by name because their places in the palette depend on what the level holds.
// A missing name marks the test as failed but does not stop it: it goes on with piece 0, the
// eraser.
int pieceNamed(const EditorSession& session, const std::string& name) {
  for (size_t i = 0; i < session.palette.size(); ++i) {
    if (session.palette[i].name == name) return static_cast<int>(i);
  }
  ADD_FAILURE() << "no piece " << name;
  return 0;
}

using EditorModel = ShellTest;

// The eraser and the player's start come first, then one piece for each kind in the level: its
// twelve walls give a single "Wall".
TEST_F(EditorModel, ThePaletteHoldsTheLevelsPieces) {
  const EditorSession session = sessionOn({"#####", "#@$.#", "#####"});
  std::vector<std::string> names;
  for (const Piece& piece : session.palette) names.push_back(piece.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Eraser", "Player's start", "Wall", "Crate", "Goal"}));
}

// Counting from column 7, the player stands in column 8, the crate in 9 and the goal in 10, all in
// row 7. A placed piece replaces what shares its layer, walls and crates being one layer and goals
// another.
TEST_F(EditorModel, EditsReplaceTheirLayerAndUndoGivesTheLevelBack) {
  // The level "#####/#@$.#/#####" lies from column 7, row 6.
  const struct {
    const char* name;
    const char* piece;
    int column, row;
    bool changes;
    char after;
  } cases[] = {
      {"a crate on a wall replaces it", "Crate", 7, 6, true, '$'},
      {"a goal under a crate keeps the crate", "Goal", 9, 7, true, '*'},
      {"a wall on a goal keeps the goal", "Wall", 10, 7, true, '#'},
      {"the same piece again changes nothing", "Wall", 7, 6, false, '#'},
      {"the eraser clears the cell", "Eraser", 9, 7, true, ' '},
      {"the eraser on an empty cell changes nothing", "Eraser", 0, 0, false, ' '},
      {"no wall where the player stands", "Wall", 8, 7, false, ' '},
      {"the player's start takes the place of a wall", "Player's start", 7, 6, true, ' '},
      {"nothing beyond the play area", "Wall", 20, 3, false, ' '},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new session, so no edit or undo step is carried over from the case
    // before.
    EditorSession session = sessionOn({"#####", "#@$.#", "#####"});
    const size_t blocksBefore = session.level.blocks.size();
    session.piece = pieceNamed(session, c.piece);
    EXPECT_EQ(placePiece(session, c.column, c.row), c.changes);
    // The play area is 20 columns wide, so column 20 is the first one outside it and has no cell
    // to compare.
    if (c.column < 20) {
      EXPECT_EQ(cellOf(session.level, c.column, c.row), c.after);
    }
    // An edit that changes nothing has no step to take back, so the undo and redo part is for real
    // changes.
    if (!c.changes) continue;
    ASSERT_TRUE(undoEdit(session));
    EXPECT_EQ(session.level.blocks.size(), blocksBefore);
    // Counting the blocks would not notice a moved player. This does: the start has to be back in
    // column 8 after the case that puts it on a wall.
    EXPECT_EQ(session.level.actors[0].x, 8 * 32);
    ASSERT_TRUE(redoEdit(session));
    if (c.column < 20) {
      EXPECT_EQ(cellOf(session.level, c.column, c.row), c.after);
    }
    // The one undone edit has been redone, so the history is at its end and a second redo is
    // refused.
    EXPECT_FALSE(redoEdit(session));
  }
}

TEST_F(EditorModel, GoalsStayAfterTheCratesTheyAreDrawnOver) {
  EditorSession session = sessionOn({"######", "#@$ .#", "######"});
  session.piece = pieceNamed(session, "Eraser");
  // Erasing the level's own crate first makes sure that the crate found below is the one placed by
  // the edit. Simply added at the end of the list, it would come after the goal.
  ASSERT_TRUE(placePiece(session, 9, 7));
  session.piece = pieceNamed(session, "Crate");
  ASSERT_TRUE(placePiece(session, 11, 7));  // onto the goal
  const auto crate = std::find_if(session.level.blocks.begin(), session.level.blocks.end(),
                                  [](const Block& b) { return b.has(Pushable); });
  const auto goal = std::find_if(session.level.blocks.begin(), session.level.blocks.end(),
                                 [](const Block& b) { return b.has(ActorPass); });
  // Compares places in the list, not positions on the board: the new crate has to be put in before
  // the goal that was already there.
  EXPECT_LT(crate - session.level.blocks.begin(), goal - session.level.blocks.begin());
}

TEST_F(EditorModel, MonstersArePlacedOneACellAndErased) {
  xsb::Puzzle puzzle;
  puzzle.rows = {"#####", "#@$.#", "#####"};
  auto made = std::make_unique<World>();
  xsb::buildLevel(puzzle, goalPieces(), *made);
  // The puzzle notation has no monsters, so one is added to the world by hand. It has to be there
  // before paletteOf() runs, because the palette offers the pieces the level holds.
  made->actors[1] = std::make_unique<Actor>();
  made->actor(1).kind = Monster;
  made->actor(1).animations[0].frames[0] = filledPicture(0xC020C0);
  made->actorCount = 2;
  EditorSession session;
  session.level = editedLevelOf(*made);
  session.palette = paletteOf(*made);
  session.piece = pieceNamed(session, "Monster");
  EXPECT_TRUE(placePiece(session, 3, 3));
  EXPECT_FALSE(placePiece(session, 3, 3)) << "one monster a cell";
  EXPECT_FALSE(placePiece(session, 8, 7)) << "not where the player stands";
  // The three are the player, the monster added by hand and the one just placed, which is the
  // last. Erasing its cell takes that one away and leaves the other two.
  ASSERT_EQ(session.level.actors.size(), 3u);
  EXPECT_EQ(session.level.actors[2].kind, Monster);
  EXPECT_TRUE(eraseCell(session, 3, 3));
  EXPECT_EQ(session.level.actors.size(), 2u);
  EXPECT_FALSE(eraseCell(session, 8, 7)) << "the player's start is never erased";
}

TEST_F(EditorModel, AnEmptiedLevelKeepsThePlayerAndComesBackByUndo) {
  EditorSession session = sessionOn({"#####", "#@$.#", "#####"});
  ASSERT_TRUE(emptyLevel(session));
  EXPECT_TRUE(session.level.blocks.empty());
  ASSERT_EQ(session.level.actors.size(), 1u);
  EXPECT_EQ(session.level.actors[0].kind, Player);
  EXPECT_FALSE(emptyLevel(session)) << "nothing left to empty";
  ASSERT_TRUE(undoEdit(session));
  // The twelve walls are two rows of five and one at each end of the middle row; the other two
  // blocks are the crate and the goal.
  EXPECT_EQ(session.level.blocks.size(), 12u + 1 + 1);
}

// With 1, 2 and 4 taken the answer is the gap at 3, not one more than the highest number.
TEST_F(EditorModel, TheNextFreeNumberPassesEveryLevelFile) {
  writePuzzle(1, {"#####", "#@$.#", "#####"});
  writePuzzle(2, {"#####", "#@$.#", "#####"});
  writePuzzle(4, {"#####", "#@$.#", "#####"});
  EXPECT_EQ(nextFreeLevelNumber(), 3);
}

// Drives the editor the way a player does, with input turned into messages for the window
// procedure, so the routing between game, menu and editor is tested along with the edits.
class EditorPlay : public ShellTest {
 protected:
  // Sends the press and its release, so no key is still held when the next one comes.
  void key(uint32_t code, uint32_t modifiers = 0) {
    platform::InputEvent event;
    event.kind = platform::InputEvent::Kind::KeyDown;
    event.key = code;
    event.modifiers = modifiers;
    windowProcedure(shell, platform::inputMessage(event));
    event.kind = platform::InputEvent::Kind::KeyUp;
    windowProcedure(shell, platform::inputMessage(event));
  }
  void keys(uint32_t code, int times) {
    for (int i = 0; i < times; ++i) key(code);
  }
  // The fake clock is moved on by 30 before each timer call; time does not pass by itself in these
  // tests.
  void ticks(int count) {
    for (int i = 0; i < count; ++i) {
      fake.now += 30;
      timer();
    }
  }
};

// The shipped level 1 is "#######/#@ $ .#/#######"; the player makes the
// crate's way one cell longer, wins the test play, comes back and saves.
TEST_F(EditorPlay, ALevelMadeByKeysAloneIsWonInItsTestPlayAndSaved) {
  const std::vector<std::string> shipped = {"#######", "#@ $ .#", "#######"};
  writePuzzle(1, shipped);
  // The editor belongs to assisted play: with the aids off, E would not open it.
  shell.aids.on = true;
  loadLevelOrSayGameOver(shell, 1);
  key('E');
  ASSERT_EQ(topScreenName(&shell), "editor");
  // The frame starts on the player (column 7, row 7): the crate goes one
  // cell to the left, then the test play.
  keys(vk::Right, 2);
  // The frame has gone from column 7 to 9, the crate's cell. The crate is taken away there and put
  // back in column 8, right beside the player.
  key(vk::Delete);
  key(vk::Left);
  while (shell.editor->palette[static_cast<size_t>(shell.editor->piece)].name != "Crate") key(vk::Tab);
  key(vk::Return);
  key('T');
  ASSERT_EQ(topScreenName(&shell), "");
  // The test play is the level the player makes, under the number it is
  // saved as: the collection's level 1 never plays in its place.
  ASSERT_EQ(world.levelNumber, 2);
  ASSERT_EQ(cellOf(editedLevelOf(world), 8, 7), '$') << "the test play plays the level as edited";
  // Right: three pushes.
  for (int step = 0; step < 3 && !world.levelPassed; ++step) {
    // The crate has to go from column 8 to the goal in column 11, hence three pushes. The 40 ticks
    // let one step finish before the next key, and the loop ends early once the level is passed.
    key(vk::Right);
    ticks(40);
  }
  EXPECT_TRUE(world.levelPassed) << "the test play is won";
  EXPECT_FALSE(platform::fileExists(SaveSlotPath)) << "a test play keeps no saved game";
  // Loading level 1 in the middle of the session must read its own file and not the edited level,
  // whose crate is in column 8 and not 9.
  loadLevelOrSayGameOver(shell, 1);
  EXPECT_EQ(cellOf(editedLevelOf(world), 9, 7), '$') << "the collection's level 1 stays its own";
  // This has to return to the same session, edits included, and not begin a new one on level 1:
  // the save that follows writes the moved crate.
  key('E');
  ASSERT_EQ(topScreenName(&shell), "editor") << "the passed menu's key comes back to the editor";
  key('S');
  ASSERT_TRUE(platform::fileExists("levels\\2.bin"));
  auto saved = std::make_unique<World>();
  ASSERT_FALSE(loadLevel(*saved, 2).levelNotLoadable);
  std::string whyNot;
  const std::optional<xsb::Puzzle> puzzle = xsb::puzzleOf(*saved, "", whyNot);
  ASSERT_TRUE(puzzle) << whyNot;
  // The crate now stands next to the player with two free cells before the goal, compared with one
  // on each side of it in the shipped rows.
  EXPECT_EQ(puzzle->rows, (std::vector<std::string>{"#######", "#@$  .#", "#######"}));
  // ... and as a puzzle to share, in the notation.
  std::string why;
  ASSERT_TRUE(platform::fileExists("level-2.xsb"));
  // The one save also wrote this text file. The reading is capped at 1 << 20 bytes, and the reason
  // for a failure comes back in why.
  const std::optional<std::string> shared = platform::readWholeFile("level-2.xsb", 1 << 20, why);
  ASSERT_TRUE(shared) << why;
  const xsb::Collection read = xsb::readPuzzles(*shared);
  ASSERT_EQ(read.puzzles.size(), 1u);
  EXPECT_EQ(read.puzzles[0].title, "Level 2");
  EXPECT_EQ(read.puzzles[0].rows, puzzle->rows);
  // The shipped level stays as it was, and plays again once the editor is left.
  key(vk::Escape);
  EXPECT_EQ(topScreenName(&shell), "");
  ASSERT_FALSE(loadLevel(*saved, 1).levelNotLoadable);
  EXPECT_EQ(xsb::puzzleOf(*saved, "", whyNot)->rows, shipped);
  EXPECT_EQ(cellOf(editedLevelOf(world), 9, 7), '$') << "level 1 plays from its own file again";
}

TEST_F(EditorPlay, TheAssistedMenuOpensTheEditorAndTheClassicOneHasNoBoxForIt) {
  writePuzzle(1, {"#####", "#@$.#", "#####"});
  loadLevelOrSayGameOver(shell, 1);
  // The clicks below are placed relative to the menu's box, near its top left corner, so they
  // follow the menu if its layout changes.
  const Rect box = layout::menuBox(layout::MenuRows);
  key(vk::Escape);
  click(box.l + 10, box.t + 5);
  EXPECT_EQ(topScreenName(&shell), "") << "classic play";
  key('E');
  EXPECT_EQ(topScreenName(&shell), "");
  // The aids are turned on while the menu is still up, so the same click at the same place now
  // opens the editor: nothing but the kind of play differs.
  shell.aids.on = true;
  click(box.l + 10, box.t + 5);
  ASSERT_EQ(topScreenName(&shell), "editor");
  key(vk::Escape);
  EXPECT_EQ(topScreenName(&shell), "");
  EXPECT_TRUE(inMenu()) << "the editor left as it was found";
}

TEST_F(EditorPlay, ThePiecesPanelIsWorkedByItsKeysAlone) {
  writePuzzle(1, {"#####", "#@$.#", "#####"});
  shell.aids.on = true;
  loadLevelOrSayGameOver(shell, 1);
  key('E');
  key('P');
  // From the wall, the piece placed: back over the player's start and the
  // eraser, round the end onto the button that empties the level, then the
  // last piece.
  keys(vk::Left, 4);
  key(vk::Return);
  EXPECT_EQ(shell.editor->palette[static_cast<size_t>(shell.editor->piece)].name, "Goal");
  key('P');
  keys(vk::Down, 3);  // past the last row: the button
  key(vk::Return);
  // One press of the button both empties the level and closes the panel.
  EXPECT_TRUE(shell.editor->level.blocks.empty());
  EXPECT_FALSE(shell.editor->piecesShown);
}

// Any keys, clicks and moves, over the screen and beyond it, with every box
// answered as it comes: the editor and its test plays stay within the
// tables and the screen, whatever is pressed.
TEST_F(EditorPlay, AnyInputLeavesTheLevelWithinItsLimits) {
  // Checks limits that must hold after any input rather than the result of particular keys, so
  // there are no expected edits here.
  writePuzzle(1, {"#######", "#@ $ .#", "#######"});
  shell.aids.on = true;
  loadLevelOrSayGameOver(shell, 1);
  const uint32_t keys[] = {vk::Left, vk::Right, vk::Up, vk::Down, vk::Return, vk::Space, vk::Tab, vk::Delete,
                           vk::Back, vk::Escape, vk::F1, 'E', 'P', 'T', 'S', 'N', 'Z', 'Y'};
  // A fixed seed makes the sequence the same in each run, so a failure can be repeated.
  std::mt19937 random(7);
  int inEditor = 0;
  for (int step = 0; step < 4000; ++step) {
    platform::InputEvent event;
    switch (random() % 4) {
      case 0:
        event.kind = platform::InputEvent::Kind::KeyDown;
        event.key = keys[random() % std::size(keys)];
        event.modifiers = static_cast<uint32_t>(random() % 16);
        break;
      case 1:
        event.kind = platform::InputEvent::Kind::MouseDown;
        event.rightButton = random() % 3 == 0;
        break;
      case 2: event.kind = platform::InputEvent::Kind::MouseMove; break;
      default: event.kind = platform::InputEvent::Kind::MouseUp; break;
    }
    // The positions run from -20 to 679 and from -20 to 539, a little past each edge. About one
    // event in fifty gets x = 65535, the largest 16-bit value, which reads as -1 if it is taken as
    // signed.
    event.x = static_cast<int>(random() % 700) - 20;
    event.y = static_cast<int>(random() % 560) - 20;
    if (random() % 50 == 0) event.x = 65535;
    windowProcedure(shell, platform::inputMessage(event));
    if (random() % 8 == 0) ticks(1);
    if (topScreenName(&shell) == "editor") ++inEditor;
    // Checked after each event while a session exists, thus also during a test play, when the
    // editor is not the screen on top.
    if (shell.editor) {
      ASSERT_LE(shell.editor->level.blocks.size(), static_cast<size_t>(MaxBlocks));
      ASSERT_LE(shell.editor->level.actors.size(), static_cast<size_t>(MaxActors));
      for (const Block& block : shell.editor->level.blocks) {
        ASSERT_TRUE(block.x >= 0 && block.y >= 0 && block.x < PlayWidth && block.y < PlayHeight);
      }
    }
  }
  // Without this the test could pass while the input never got past the game or the menu.
  EXPECT_GT(inEditor, 1000) << "the input reached the editor";
  ASSERT_FALSE(loadLevel(*std::make_unique<World>(), 1).levelNotLoadable) << "the shipped level stays";
}

TEST_F(EditorPlay, UnsavedChangesAreLeftOnlyWhenThePlayerSaysSo) {
  writePuzzle(1, {"#####", "#@$.#", "#####"});
  shell.aids.on = true;
  loadLevelOrSayGameOver(shell, 1);
  key('E');
  // The first Delete falls on the player's start, which cannot be erased. The second, one cell to
  // the right, takes the crate and is the change that has to be asked about.
  key(vk::Delete, 0);  // on the player: nothing to clear
  key(vk::Right);
  key(vk::Delete);  // the crate
  // The queued No is used up by the first Escape, which leaves the editor open. The second Escape
  // finds no queued answer, and the fake platform then says Yes.
  fake.answers.push_back(platform::BoxAnswer::No);
  key(vk::Escape);
  EXPECT_EQ(topScreenName(&shell), "editor");
  key(vk::Escape);  // Yes
  EXPECT_EQ(topScreenName(&shell), "");
  EXPECT_EQ(fake.boxes.back().text, "Leave the editor ?\nThe changes that are not saved are lost.");
}

}  // namespace
}  // namespace zandrix::testing
