/*
 * Plays the cheat dialog against a fake platform layer and checks what is left in the world and
 * the shell. A test passes a list of actions to run(), which stores them in a driver;
 * openCheatDialog() reaches that driver, and the driver feeds the actions to the dialog's
 * procedure before the call returns. The tests then read the shared world together with what the
 * driver noted about the handle. Since the world outlives a dialog, a second run() in one test
 * opens on what the first one left. The last two tests need no world: they check the number
 * parsing and the dialog's layout directly.
 */
#include <climits>
#include <string>
#include <vector>

#include "game/resources/resources.h"
#include "tests/shell/shell_fixture.h"

namespace zandrix::testing {
namespace {

using platform::ControlKind;

// One thing the player does in the dialog.
struct Action {
  // Click flips a check box and notifies the procedure, Type fills a field without notifying it,
  // and Press only notifies. The text is read for Type alone.
  enum Kind { Click, Type, Press } kind;
  int id;
  std::string text;
};
Action toggle(int id) { return {Action::Click, id, ""}; }
Action type(int id, std::string text) { return {Action::Type, id, std::move(text)}; }
Action press(int id) { return {Action::Press, id, ""}; }

// The switches have no constants here: switch i of Cheats belongs to box 1005 + i, so playerNoDead
// at index 4 is box 1009.
constexpr int LevelField = 1014;
constexpr int StartButton = 1015;
constexpr int SubLevelField = 1016;
constexpr int EditMode = 1017;
constexpr int OkButton = 1018;
constexpr int ClearLevel = 1019;

class CheatDialogTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    enterMenu();
  }

  // Opens the dialog and acts until the actions run out or the dialog ends.
  void run(std::vector<Action> actions) {
    // The driver stays in the fake layer after run() returns, so it holds its own copy of the
    // actions rather than a reference to the parameter.
    fake.dialogDriver = [this, actions](const platform::DialogTemplate&, platform::DialogProcedure& procedure,
                                        platform::DialogHandle& dialog) {
      auto& handle = static_cast<FakeDialogHandle&>(dialog);
      // Copied before the first action, so it shows how the dialog opened and not what the clicks
      // made of it.
      checksAtStart = handle.checks;
      for (const Action& action : actions) {
        // Once the dialog has ended, the remaining actions are dropped.
        if (handle.ended) break;
        switch (action.kind) {
          // The box flips before the command arrives, so the procedure already sees the new state.
          case Action::Click: handle.setChecked(action.id, !handle.isChecked(action.id)); break;
          // Here continue belongs to the for loop and skips onCommand: typed text has no effect
          // until a later Press makes the procedure read it.
          case Action::Type: handle.setText(action.id, action.text); continue;
          case Action::Press: break;
        }
        procedure.onCommand(handle, action.id);
      }
      ended = handle.ended;
      endResult = handle.endResult;
      return handle.endResult;
    };
    // Cleared here so that an end noted by an earlier run() cannot pass for the end of this one.
    ended = false;
    openCheatDialog(shell);
  }

  std::map<int, bool> checksAtStart;
  bool ended = false;
  int endResult = 0;
};

TEST_F(CheatDialogTest, OpensShowingTheSwitches) {
  world.cheats.staticNoGravity = 1;
  world.cheats.monstersNoDead = 1;
  // A switch counts as on for any value but zero: this 5 must show box 1013 checked.
  world.cheats.noLimitPatrons = 5;
  world.editorTile = 25;
  run({});
  std::map<int, bool> expected{{1005, true},  {1006, false}, {1007, false}, {1008, true},
                               {1009, false}, {1010, false}, {1011, false}, {1012, false},
                               {1013, true},  {EditMode, true}};
  // Whole maps are compared, so an entry for Clear Level would fail the test too: opening must
  // leave that box untouched.
  EXPECT_EQ(checksAtStart, expected);

  world.editorTile = -1;
  run({});
  EXPECT_FALSE(checksAtStart[EditMode]);
}

TEST_F(CheatDialogTest, EachBoxSetsItsSwitchAndCancelKeepsIt) {
  for (int i = 0; i < Cheats::Count; ++i) {
    SCOPED_TRACE(Cheats::name(i));
    world.cheats.clear();
    run({toggle(1005 + i)});
    Cheats expected;
    expected.at(i) = 1;
    for (int k = 0; k < Cheats::Count; ++k) EXPECT_EQ(world.cheats.at(k), expected.at(k)) << k;
    // The second dialog opens with the box already checked, so the same click now clears the
    // switch.
    run({toggle(1005 + i)});
    EXPECT_EQ(world.cheats.at(i), 0);
  }
  // A switch takes effect on the click itself, so Cancel has nothing to take back. The loop left
  // all switches at 0, hence the 1 can only come from this click.
  run({toggle(1009), press(platform::IdCancel)});
  EXPECT_EQ(world.cheats.playerNoDead, 1);
  EXPECT_TRUE(ended);
  EXPECT_EQ(endResult, platform::IdCancel);
  EXPECT_TRUE(inMenu());
}

TEST_F(CheatDialogTest, EditModeTurnsTheEditorOnAndOff) {
  run({toggle(EditMode)});
  // Tile 0 means the editor is on with the first tile; -1 is the value for off.
  EXPECT_EQ(world.editorTile, 0);
  world.editorTile = 12;
  run({toggle(EditMode)});  // opens checked: the click unchecks
  EXPECT_EQ(world.editorTile, -1);
}

TEST_F(CheatDialogTest, ClearLevelWipesOnlyAGridBoardAndOnlyOnChecking) {
  world.board.fill(Soil);
  run({toggle(ClearLevel)});
  EXPECT_EQ(world.cell(5, 5), Soil);

  world.gridMode = 1;
  // The board still holds the Soil from above, because the first click came outside grid mode.
  run({toggle(ClearLevel)});
  for (int row = 0; row < GridRows; ++row) {
    for (int column = 0; column < GridColumns; ++column) {
      bool ring = row == 0 || row == GridRows - 1 || column == 0 || column == GridColumns - 1;
      ASSERT_EQ(world.cell(row, column), ring ? BorderWall : Empty) << row << "," << column;
    }
  }
  // The wipe reaches past the visible cells: the rest of the level record must be zero as well.
  for (int at = GridCells; at < GridLevelSize; ++at) ASSERT_EQ(world.board[static_cast<size_t>(at)], 0) << at;
  EXPECT_TRUE(inMenu());
}

TEST_F(CheatDialogTest, UncheckingClearLevelDoesNothing) {
  world.gridMode = 1;
  bool wiped = false;
  // run() cannot look at the board between two commands, so this test brings its own driver. It
  // refills the board after the wipe, which would expose a second wipe on unchecking.
  fake.dialogDriver = [&](const platform::DialogTemplate&, platform::DialogProcedure& procedure,
                          platform::DialogHandle& handle) {
    handle.setChecked(ClearLevel, true);
    procedure.onCommand(handle, ClearLevel);
    wiped = world.cell(1, 1) == Empty;
    world.board.fill(Soil);
    handle.setChecked(ClearLevel, false);
    procedure.onCommand(handle, ClearLevel);
    return 0;
  };
  world.board.fill(Soil);
  openCheatDialog(shell);
  EXPECT_TRUE(wiped);
  EXPECT_EQ(world.cell(1, 1), Soil);
  // A corner is checked too, as a wipe would have put BorderWall there.
  EXPECT_EQ(world.cell(0, 0), Soil);
}

TEST_F(CheatDialogTest, OkResumesPlayAndOtherIdsDoNothing) {
  // The dialog's own Ok button is 1018, so the platform's IdOk must not close it. 1004 and 1020
  // lie just outside the range of the dialog's ids.
  run({press(platform::IdOk), press(1014), press(1016), press(4242), press(1004), press(1020)});
  EXPECT_FALSE(ended);
  EXPECT_TRUE(inMenu());
  EXPECT_EQ(world.cheats.any(), false);
  run({press(OkButton)});
  EXPECT_TRUE(ended);
  EXPECT_TRUE(playing());
}

struct StartCase {
  const char* name;
  int gridMode;
  const char* subLevel;
  const char* level;
  bool ends;        // the dialog closes and play resumes
  int loaded;       // mark of the level loaded, -1 none
  int record;       // pack record started, -1 none
  int levelNumber;  // from 7
  int subLevelAfter;
};

// A positive sub-level is looked at before the level and, even when unusable, keeps the level from
// loading: "112" with level "4" closes the dialog and loads nothing. Sub-levels count from 1 and
// records from 0, so "111" starts record 110. "4294967299" is 2^32 + 3; wrapped to 32 bits it
// would load level 3, but it saturates to INT_MAX, which has no file. The twenty-character text
// loses its final 3 and reads as 0.
const StartCase startCases[] = {
    {"empty fields", 0, "", "", false, -1, -1, 7, 0},
    {"zero", 0, "0", "0", false, -1, -1, 7, 0},
    {"negative", 0, "-2", "-5", false, -1, -1, 7, 0},
    {"not a number", 0, "abc", "x3", false, -1, -1, 7, 0},
    {"far below the int range", 0, "", "-99999999999", false, -1, -1, 7, 0},
    {"only the first 19 characters count", 0, "", "00000000000000000003", false, -1, -1, 7, 0},
    {"level 3", 0, "", "3", true, 30, -1, 3, 0},
    {"blanks, sign and trailing text", 0, "  ", "  +3 levels", true, 30, -1, 3, 0},
    {"the save slot", 0, "", "999999", true, 600, -1, 2, 0},
    {"a level without a file", 0, "", "8", true, -1, -1, 8, 0},
    {"beyond the int range saturates", 0, "", "4294967299", true, -1, -1, INT_MAX, 0},
    {"a sub-level outside grid mode starts nothing", 0, "3", "4", true, -1, -1, 7, 0},
    {"sub-level 1", 1, "1", "", true, -1, 0, 7, 0},
    {"sub-level 111", 1, "111", "", true, -1, 110, 7, 110},
    {"sub-level 112 starts nothing", 1, "112", "4", true, -1, -1, 7, 0},
    {"a huge sub-level starts nothing", 1, "99999999999999", "4", true, -1, -1, 7, 0},
    {"sub-level 3 wins over level 2", 1, "3", "2", true, -1, 2, 7, 2},
    {"level 3 from grid mode", 1, "0", "3", true, 30, -1, 3, 0},
};

TEST_F(CheatDialogTest, Start) {
  for (int n = 1; n <= 4; ++n) writeLevel(n, static_cast<int16_t>(10 * n));
  // The slot carries level number 2, which is why that case expects 2 and not the number typed.
  writeLevel(SaveSlotLevel, 600, 2);
  for (const StartCase& c : startCases) {
    SCOPED_TRACE(c.name);
    world.setUpEmptyWorld();
    enterMenu();
    // No case names level 7, so a number still at 7 afterwards means that no load was tried.
    world.levelNumber = 7;
    if (c.gridMode) {
      setUpGridWorld(5);
    } else {
      world.gridMode = 0;
      // Every case expects this 5 to be gone, even those that start nothing.
      world.subLevel = 5;
      world.board.fill(0xEE);
    }
    // These leftovers tell a fresh start from an untouched world: a start must clear them, and a
    // refused one must leave them.
    world.keys[keyUp] = 1;
    world.cellMarks[3] = 1;
    world.levelPassed = world.started = world.playerDead = 1;
    world.infotrons = 4;
    world.gridBombs = 2;

    run({type(SubLevelField, c.subLevel), type(LevelField, c.level), press(StartButton)});

    EXPECT_EQ(ended, c.ends);
    EXPECT_EQ(playing(), c.ends);
    EXPECT_EQ(loadedMark(), c.loaded);
    EXPECT_EQ(boardRecord(), c.record);
    EXPECT_EQ(world.levelNumber, c.levelNumber);
    EXPECT_EQ(world.subLevel, c.subLevelAfter);
    // Every load, failed or not, and every pack entry started begins afresh.
    bool begun = c.record >= 0 || c.levelNumber != 7;
    // A failed load counts as well: level 8 has no file, yet the number moves from 7 to 8 and the
    // leftovers are cleared.
    if (begun) {
      EXPECT_EQ(world.keys, KeyTable{});
      EXPECT_EQ(world.cellMarks[3], 0);
      EXPECT_EQ(world.levelPassed + world.started + world.playerDead, 0);
      EXPECT_EQ(world.infotrons + world.gridBombs, 0);
    } else {
      EXPECT_EQ(world.keys[keyUp], 1);
      EXPECT_EQ(world.levelPassed, 1);
    }
  }
}

// Leading blanks and one sign are accepted, and reading stops at the first character that is no
// digit: "12 34" gives 12 and "+-3" gives 0. The cases beside both int limits pin where saturation
// begins.
TEST(DecimalField, ReadsAsTheRunTimeConversionDoesAndSaturates) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {"+-3", 0},
      {"42", 42},
      {" \t -17x", -17},
      {"+5", 5},
      {"12 34", 12},
      {"007", 7},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-2147483649", INT_MIN},
      {"9999999999999999999", INT_MAX},
      {"-9999999999999999999", INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(decimalFieldValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(CheatDialogTemplate, IsDialog104) {
  const platform::DialogTemplate& dialog = cheatDialogTemplate();
  EXPECT_EQ(dialog.caption, "Cheat codes...");
  EXPECT_TRUE(dialog.hasCaption);
  EXPECT_EQ(dialog.width, 246);
  EXPECT_EQ(dialog.height, 117);

  struct Control {
    int id;
    ControlKind kind;
    const char* text;
    int x, y, width, height;
  };
  // The order matters, since controls are compared by position. Labels and the group box share the
  // id -1.
  const Control expected[] = {
      {1005, ControlKind::CheckBox, "Static Object No Gravity", 3, 3, 92, 10},
      {1006, ControlKind::CheckBox, "Monsters No Gravity", 3, 13, 79, 10},
      {1007, ControlKind::CheckBox, "Player No Gravity", 3, 23, 71, 10},
      {1008, ControlKind::CheckBox, "Monsters No Dead", 3, 33, 76, 10},
      {1009, ControlKind::CheckBox, "Player No Dead", 3, 43, 67, 10},
      {1010, ControlKind::CheckBox, "Monsters No Clip", 3, 53, 70, 10},
      {1011, ControlKind::CheckBox, "Player No Clip", 3, 63, 60, 10},
      {1012, ControlKind::CheckBox, "No Limit Bomb", 3, 73, 63, 10},
      {1013, ControlKind::CheckBox, "No Limit Patrons", 3, 83, 68, 10},
      {-1, ControlKind::GroupBox, "Select Level :", 119, 3, 124, 88},
      {1014, ControlKind::EditField, "", 197, 12, 40, 14},
      {1015, ControlKind::PushButton, "Start...", 189, 73, 50, 14},
      {1016, ControlKind::EditField, "", 197, 28, 40, 14},
      {-1, ControlKind::StaticText, "Sub Level :", 155, 31, 39, 8},
      {1017, ControlKind::CheckBox, "Edit Mode", 135, 48, 47, 8},
      {1018, ControlKind::PushButton, "Ok", 193, 100, 50, 14},
      {-1, ControlKind::StaticText, "Level :", 155, 15, 39, 8},
      {1019, ControlKind::CheckBox, "Clear Level", 188, 48, 49, 8},
  };
  // Must stop the test on a mismatch: the loop below indexes dialog.controls by the expected
  // count.
  ASSERT_EQ(dialog.controls.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const platform::ControlTemplate& control = dialog.controls[i];
    const Control& want = expected[i];
    SCOPED_TRACE(want.text);
    EXPECT_EQ(control.id, want.id);
    EXPECT_EQ(control.kind, want.kind);
    EXPECT_EQ(control.text, want.text);
    EXPECT_EQ(control.x, want.x);
    EXPECT_EQ(control.y, want.y);
    EXPECT_EQ(control.width, want.width);
    EXPECT_EQ(control.height, want.height);
    bool label = want.kind == ControlKind::StaticText || want.kind == ControlKind::GroupBox;
    EXPECT_EQ(control.tabStop, !label);
    EXPECT_FALSE(control.defaultButton);
    // Alignment is checked for static texts only; the group box is left out.
    if (want.kind == ControlKind::StaticText) {
      EXPECT_EQ(control.align, platform::TextAlign::Right);
    }
  }
}

}  // namespace
}  // namespace zandrix::testing
