/*
 * Sends key, click and system messages through the window procedure and checks what they change in
 * the world, the boxes shown and the result handed back. Most tests follow one path: set the state
 * fields of the shared world, send a message, then read the world and the fake layer's records.
 * Tables of cases reuse one fixture, so each pass must first put back whatever the previous one
 * changed. The pause and menu flags decide who receives a key or click, and a death time holds
 * back the restart. Boxes are answered either inside the call or later through the shell.
 */
#include <cstdint>
#include <string>

#include "game/grid/grid.h"
#include "tests/shell/shell_fixture.h"

namespace zandrix::testing {
namespace {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::MessageType;
namespace vk = platform::vk;

TEST_F(ShellTest, WindowProcedureHandlesItsOwnMessages) {
  // A false result means the procedure has dealt with the message; true leaves it to the layer's
  // default handling.
  EXPECT_FALSE(send(MessageType::MouseMove, 7, platform::makePoint(12, 34)));
  EXPECT_FALSE(send(MessageType::RightButtonDown));
  EXPECT_FALSE(send(MessageType::KeyUp, vk::Left));
  // System commands other than close are the layer's.
  EXPECT_TRUE(send(MessageType::SysCommand, 0xF020));
  EXPECT_TRUE(fake.boxes.empty());

  EXPECT_FALSE(send(MessageType::Destroy));
  EXPECT_TRUE(fake.quitPosted);
  EXPECT_EQ(fake.quitCode, 0);
}

TEST_F(ShellTest, EscapeInEveryState) {
  struct State {
    int paused, menuShown, levelPassed, playerDead;
  };
  struct Case {
    const char* name;
    State before;
    State after;
  };
  // Each state lists paused, menuShown, levelPassed and playerDead. Escape may change only the
  // first two: the dead player goes from {0, 0, 0, 1} to {1, 1, 0, 1} and back. A passed level
  // can't be resumed, so its menu stays open.
  const Case cases[] = {
      {"playing opens the menu", {0, 0, 0, 0}, {1, 1, 0, 0}},
      {"dead opens the menu", {0, 0, 0, 1}, {1, 1, 0, 1}},
      {"menu resumes play", {1, 1, 0, 0}, {0, 0, 0, 0}},
      {"menu while dead resumes the dead", {1, 1, 0, 1}, {0, 0, 0, 1}},
      {"passed menu stays", {1, 1, 1, 0}, {1, 1, 1, 0}},
      {"passed, menu closed, opens the passed menu", {0, 0, 1, 0}, {1, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.paused = c.before.paused;
    world.menuShown = c.before.menuShown;
    world.levelPassed = c.before.levelPassed;
    world.playerDead = c.before.playerDead;
    world.keys[keyRight] = 1;
    EXPECT_FALSE(send(MessageType::KeyDown, vk::Escape));
    EXPECT_EQ(world.paused, c.after.paused);
    EXPECT_EQ(world.menuShown, c.after.menuShown);
    EXPECT_EQ(world.levelPassed, c.after.levelPassed);
    EXPECT_EQ(world.playerDead, c.after.playerDead);
    // Opening or closing the menu must not drop a key held in play.
    EXPECT_EQ(world.keys[keyRight], 1);
  }
}

TEST_F(ShellTest, TheSixKeysFillTheKeyTable) {
  struct Case {
    uint32_t key;
    KeyEntry entry;
  };
  const Case cases[] = {{vk::Left, keyLeft},   {vk::Right, keyRight}, {vk::Up, keyUp},
                        {vk::Down, keyDown},   {vk::Space, keySpace}, {vk::Return, keyEnter}};
  for (const Case& c : cases) {
    pressKey(c.key);
    EXPECT_EQ(world.keys[static_cast<size_t>(c.entry)], 1) << c.key;
    // Comparing the whole table also catches a key that sets a second entry besides its own.
    KeyTable expected{};
    expected[static_cast<size_t>(c.entry)] = 1;
    EXPECT_EQ(world.keys, expected) << c.key;
    releaseKey(c.key);
    EXPECT_EQ(world.keys, KeyTable{}) << c.key;
  }
  pressKey('A');
  pressKey(vk::Tab);
  EXPECT_EQ(world.keys, KeyTable{});
}

TEST_F(ShellTest, KeysAreIgnoredWhileABoxHasPausedPlay) {
  world.paused = 1;
  pressKey(vk::Left);
  EXPECT_EQ(world.keys[keyLeft], 0);
  // The release is ignored under a box just as the press is, so a key that went down before the
  // pause still reads 1.
  world.paused = 0;
  pressKey(vk::Left);
  world.paused = 1;
  releaseKey(vk::Left);
  EXPECT_EQ(world.keys[keyLeft], 1);
  pressKey(vk::F1);
  EXPECT_TRUE(fake.boxes.empty());
}

TEST_F(ShellTest, AHeldArrowReleasedInTheMenuKeepsItsEntry) {
  pressKey(vk::Left);
  pressKey(vk::Escape);
  ASSERT_TRUE(inMenu());
  releaseKey(vk::Left);
  pressKey(vk::Right);  // the menu takes no keys but F1
  pressKey(vk::Escape);
  ASSERT_TRUE(playing());
  EXPECT_EQ(world.keys[keyLeft], 1);
  EXPECT_EQ(world.keys[keyRight], 0);
  // The release in the menu was never recorded, so the entry stays 1 until a fresh press and
  // release in play clears it.
  pressKey(vk::Left);
  releaseKey(vk::Left);
  EXPECT_EQ(world.keys[keyLeft], 0);
}

TEST_F(ShellTest, ControlsBoxPausesPlayAndNotTheMenu) {
  const BoxRecord controls{
      "Cursor - Move player\nEnter - Fire\nSpace - Set/Detonated Bomb\nEsc - Pause/Menu",
      "Controls...", BoxButtons::Ok};
  int pausedInBox = -1;
  // Runs while the box is open. The timer call tries to tick the world there, and the tick count
  // of 0 checked below shows that the pause held.
  fake.whileBoxOpen = [&] {
    pausedInBox = world.paused;
    timer();
  };
  pressKey(vk::F1);
  EXPECT_EQ(pausedInBox, 1);
  EXPECT_EQ(world.paused, 0);
  EXPECT_EQ(world.tickCount, 0);

  // Play was already paused here, so closing the box must restore the earlier pause state and not
  // simply clear it.
  enterMenu();
  pressKey(vk::F1);
  EXPECT_TRUE(inMenu());
  ASSERT_EQ(fake.boxes.size(), 2u);
  for (const BoxRecord& box : fake.boxes) {
    EXPECT_EQ(box.text, controls.text);
    EXPECT_EQ(box.caption, controls.caption);
    EXPECT_EQ(box.buttons, controls.buttons);
  }
}

TEST_F(ShellTest, ExitQuestion) {
  struct Case {
    const char* name;
    bool fromMenu;
    BoxAnswer answer;
    bool closes;
    int pausedAfter;
  };
  const Case cases[] = {
      {"yes from play", false, BoxAnswer::Yes, true, 1},
      {"no from play resumes", false, BoxAnswer::No, false, 0},
      {"yes from the menu", true, BoxAnswer::Yes, true, 1},
      {"no from the menu stays paused", true, BoxAnswer::No, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.paused = c.fromMenu ? 1 : 0;
    world.menuShown = c.fromMenu ? 1 : 0;
    world.tickCount = 0;
    fake.boxes.clear();
    fake.answers = {c.answer};
    int pausedInBox = -1;
    fake.whileBoxOpen = [&] {
      pausedInBox = world.paused;
      timer();
    };
    // The result is true only on Yes, which lets the layer go on to close the window; No returns
    // false and stops it there.
    EXPECT_EQ(send(MessageType::SysCommand, platform::ScClose), c.closes);
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Exit ?");
    EXPECT_EQ(fake.boxes[0].caption, "Zandrix  (press F1 for help)");
    EXPECT_EQ(fake.boxes[0].buttons, BoxButtons::YesNo);
    EXPECT_EQ(pausedInBox, 1);
    EXPECT_EQ(world.tickCount, 0);
    // After Yes the world stays paused even when the question came from play; only No puts the
    // earlier state back.
    EXPECT_EQ(world.paused, c.pausedAfter);
    EXPECT_EQ(world.menuShown, c.fromMenu ? 1 : 0);
  }
}

TEST_F(ShellTest, DeathRestartWaitsMoreThan5000Ms) {
  struct Case {
    const char* name;
    uint32_t deathTime;
    uint32_t elapsed;
    bool restarts;
  };
  // The wait is the unsigned difference of two 32-bit clock values. A death at 0xFFFFF000 plus
  // 5001 ms gives a clock of 905, and 905 - 0xFFFFF000 wraps back to 5001, which is over the
  // limit. Comparing the clock with deathTime + 5000 would not be the same rule near the wrap.
  const Case cases[] = {
      {"at once", 1000000, 0, false},
      {"4999 ms", 1000000, 4999, false},
      {"5000 ms exactly", 1000000, 5000, false},
      {"5001 ms", 1000000, 5001, true},
      {"a minute", 1000000, 60000, true},
      {"across the clock's wrap", 0xFFFFF000u, 5001, true},
      {"4000 ms across the wrap", 0xFFFFF000u, 4000, false},
  };
  writeLevel(3, 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the level a previous case loaded, so that a mark of -1 means no restart took place.
    world.setUpEmptyWorld();
    world.levelNumber = 3;
    world.playerDead = 1;
    world.deathTime = c.deathTime;
    world.keys[keyRight] = 1;
    fake.now = c.deathTime + c.elapsed;
    pressKey(vk::Left);
    // A press while dead empties the whole table whether or not it restarts, and isn't entered
    // itself.
    EXPECT_EQ(world.keys, KeyTable{});
    EXPECT_EQ(loadedMark(), c.restarts ? 30 : -1);
    EXPECT_EQ(world.deathTime, c.restarts ? 0u : c.deathTime);
    EXPECT_EQ(world.playerDead, c.restarts ? 0 : 1);
    EXPECT_TRUE(playing());
  }
}

TEST_F(ShellTest, KeyRepeatWhileDeadClearsTheKeysUntilTheFirstLateOne) {
  world.gridMode = 1;
  setUpGridWorld(4);
  world.playerDead = 1;
  world.deathTime = 1000000;
  // These presses come 30, 2000 and 5000 ms after the death. None of them may move deathTime: the
  // press at 1005001 is only 1 ms after the last, yet it must restart.
  for (uint32_t at : {1000030u, 1002000u, 1005000u}) {
    fake.now = at;
    pressKey(vk::Up);
    EXPECT_EQ(world.keys, KeyTable{});
    EXPECT_EQ(world.playerDead, 1);
    EXPECT_EQ(boardRecord(), -1);
  }
  fake.now = 1005001;
  pressKey(vk::Up);
  EXPECT_EQ(world.playerDead, 0);
  EXPECT_EQ(world.deathTime, 0u);
  EXPECT_EQ(boardRecord(), 4);
  EXPECT_EQ(world.keys, KeyTable{});
}

TEST_F(ShellTest, GridRestartResetsTheSubLevelAndNothingElse) {
  // Every field below gets a value other than its reset value, so a field the restart misses, or
  // one it wrongly touches, shows up.
  setUpGridWorld(7);
  world.cellMarks[100] = 3;
  world.hitColumn = 5;
  world.hitRow = 6;
  world.levelPassed = world.started = world.playerDead = 1;
  world.infotrons = 9;
  world.gridBombs = 2;
  world.paused = world.menuShown = 1;
  world.keys[keyDown] = 1;
  world.levelNumber = 12;
  world.cheats.playerNoClip = 1;
  world.editorTile = 3;

  gridRestart(world);

  EXPECT_EQ(boardRecord(), 7);
  EXPECT_EQ(world.subLevel, 7);
  EXPECT_EQ(world.cellMarks[100], 0);
  EXPECT_EQ(world.hitColumn, -1);
  EXPECT_EQ(world.hitRow, -1);
  EXPECT_EQ(world.levelPassed + world.started + world.playerDead, 0);
  EXPECT_EQ(world.infotrons, 0);
  EXPECT_EQ(world.gridBombs, 0);
  // The restart leaves the pause and menu flags alone; closing the menu is up to the caller.
  EXPECT_TRUE(inMenu());
  EXPECT_EQ(world.keys[keyDown], 1);
  EXPECT_EQ(world.levelNumber, 12);
  EXPECT_EQ(world.cheats.playerNoClip, 1);
  EXPECT_EQ(world.editorTile, 3);
}

TEST_F(ShellTest, LeftClicksInPlayGoToTheEditorOnlyWhenItIsOnInGridMode) {
  struct Case {
    const char* name;
    int gridMode;
    int editorTile;
    int tileAfter;
  };
  // (65, 65) lies on palette entry 4.
  const Case cases[] = {
      {"editor on", 1, 0, 4},
      {"editor off", 1, -1, -1},
      {"sprite mode", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.gridMode = c.gridMode;
    world.editorTile = c.editorTile;
    click(65, 65);
    EXPECT_EQ(world.editorTile, c.tileAfter);
  }
  // On the board: x picks the column, y the row.
  world.gridMode = 1;
  world.board.fill(0);
  // The editor's tile number is one below the cell value it writes, so Wall - 1 puts down a Wall.
  world.editorTile = Wall - 1;
  // Cells are 10 pixels wide and high, with the board's corner at (20, 120). This click is at (95,
  // 145), the middle of a cell: 75 / 10 gives column 7 and 25 / 10 gives row 2.
  click(20 + 10 * 7 + 5, 120 + 10 * 2 + 5);
  EXPECT_EQ(world.cell(2, 7), Wall);
  // Clicks in the menu never edit.
  enterMenu();
  // Cleared again so that the Wall from the click in play can't be taken for an edit made from the
  // menu.
  world.board.fill(0);
  click(20 + 10 * 7 + 5, 120 + 10 * 2 + 5);
  EXPECT_EQ(world.cell(2, 7), 0);
}

// A layer that draws its boxes answers them later: until then the world
// stands still under a pausing box, and what follows the answer waits for it.
TEST_F(ShellTest, BoxesAnsweredLaterHoldTheWorldUntilTheAnswer) {
  struct Case {
    const char* name;
    MessageType type;
    uint32_t wParam;
    const char* text;
    BoxAnswer answer;
    int pausedAfter;
    bool destroyed;
  };
  const Case cases[] = {
      {"F1 in play", MessageType::KeyDown, vk::F1, "Cursor - Move player", BoxAnswer::Ok, 0, false},
      {"close, no", MessageType::SysCommand, platform::ScClose, "Exit ?", BoxAnswer::No, 0, false},
      {"close, yes", MessageType::SysCommand, platform::ScClose, "Exit ?", BoxAnswer::Yes, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.answersLater = true;
    fake.boxes.clear();
    bool destroyed = false;
    // Stands in for the layer's window procedure to note whether a Destroy message arrives.
    fake.procedure = [&destroyed](const platform::Message& m) {
      destroyed = destroyed || m.type == MessageType::Destroy;
      return false;
    };
    world.paused = 0;
    world.menuShown = 0;
    // With the answer still to come, even the close that will get a Yes returns false; the window
    // must not close yet.
    EXPECT_FALSE(send(c.type, c.wParam));
    ASSERT_EQ(fake.boxes.size(), 1u);
    // A match at position 0 means the box text starts with the case's text.
    EXPECT_EQ(fake.boxes[0].text.rfind(c.text, 0), 0u);
    EXPECT_EQ(world.paused, 1);
    // The tick count isn't reset between cases, so it is compared with its value just before the
    // timer call.
    const int32_t ticks = world.tickCount;
    timer();
    EXPECT_EQ(world.tickCount, ticks);
    // Delivers the answer and runs what waited for it: the pause is lifted, or on Yes a Destroy
    // message is sent. Nothing may be left waiting afterwards.
    answerRequest(shell, static_cast<int>(c.answer));
    EXPECT_EQ(world.paused, c.pausedAfter);
    EXPECT_EQ(destroyed, c.destroyed);
    EXPECT_TRUE(shell.awaiting.empty());
  }
}

}  // namespace
}  // namespace zandrix::testing
