#include <cerrno>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/world/layout.h"
#include "platform/files/files.h"
#include "tests/shell/shell_fixture.h"

namespace zandrix::testing {
namespace {

using platform::BoxAnswer;
using platform::BoxButtons;
using Texts = std::vector<std::string>;

class MenuTest : public ShellTest {
 protected:
  // Level n carries mark 10 * n, and the save slot carries mark 600 and level number 4, so no two
  // files can be taken for each other. The files must exist before a test chooses a command that
  // loads one.
  void SetUp() override {
    ShellTest::SetUp();
    for (int n = 1; n <= 6; ++n) writeLevel(n, static_cast<int16_t>(10 * n));
    writeLevel(SaveSlotLevel, 600, 4);
    enterMenu();
  }
};

// The tables fill this by position, so the order of the fields must not change without changing
// the constants below.
struct Flags {
  int gridMode = 0;
  int levelPassed = 0;
  int playerDead = 0;
  int saveSlotExists = 0;
};

struct MenuCase {
  const char* name;
  int x;
  int y;
  Flags flags;
  // Handed to the boxes in order. With none queued a question is answered yes, which the save
  // tests below rely on.
  std::deque<BoxAnswer> answers;
  Texts boxes;       // the boxes shown first, in order
  bool leaves;       // the menu is left
  int loaded;        // mark of the level loaded, -1 none
  int record;        // pack record brought onto the board, -1 none
  int levelNumber;   // from 3
  int subLevel;      // from 3; a load sets 0
};

const Flags sprite{};
const Flags grid{1, 0, 0, 0};
const Flags passed{0, 1, 0, 0};
const Flags gridPassed{1, 1, 0, 0};
const Flags dead{0, 0, 1, 0};
const Flags slot{0, 0, 0, 1};

// The boxes span x 330 to 630, both ends included. Their bands begin every 25 rows from y 30 and
// are 21 rows high, leaving 4 rows between them that choose nothing. For y 115, 85 rows below the
// first top, 85 / 25 gives band 3, Restart, with 10 rows to spare; y 104 is 24 rows into band 2
// and so falls in the gap.
const MenuCase menuCases[] = {
    // The first band, at its corners and just beyond them.
    {"restart at the top left corner", 330, 105, sprite, {}, {}, true, 30, -1, 3, 0},
    {"restart at the bottom right corner", 630, 125, sprite, {}, {}, true, 30, -1, 3, 0},
    {"left of the boxes", 329, 115, sprite, {}, {}, false, -1, -1, 3, 3},
    {"right of the boxes", 631, 115, sprite, {}, {}, false, -1, -1, 3, 3},
    {"between two bands", 480, 104, sprite, {}, {}, false, -1, -1, 3, 3},
    {"between the next two", 480, 126, sprite, {}, {}, false, -1, -1, 3, 3},
    {"above every band", 480, 29, sprite, {}, {}, false, -1, -1, 3, 3},
    {"below every band", 480, 226, sprite, {}, {}, false, -1, -1, 3, 3},
    {"restart in grid mode", 480, 110, grid, {}, {}, true, -1, 3, 3, 3},
    {"restart while dead", 480, 110, dead, {}, {}, true, 30, -1, 3, 0},
    {"next level", 480, 110, passed, {}, {}, true, 40, -1, 4, 0},
    {"next sub-level", 480, 110, gridPassed, {}, {}, true, -1, 4, 3, 4},
    // Open.
    {"open without a slot", 480, 130, sprite, {}, {}, false, -1, -1, 3, 3},
    {"open, yes", 480, 150, slot, {BoxAnswer::Yes}, {"Open user level ?"}, true, 600, -1, 4, 0},
    {"open, no", 480, 140, slot, {BoxAnswer::No}, {"Open user level ?"}, false, -1, -1, 3, 3},
    // Save.
    {"save while dead", 480, 155, dead, {}, {}, false, -1, -1, 3, 3},
    {"save, yes", 480, 175, sprite, {BoxAnswer::Yes}, {"Save user level ?", "Ok !"}, true, -1, -1, 3, 3},
    {"save, yes, passed", 480, 160, passed, {BoxAnswer::Yes}, {"Save user level ?", "Ok !"}, true, -1, -1, 3, 3},
    {"save, no", 480, 160, sprite, {BoxAnswer::No}, {"Save user level ?"}, false, -1, -1, 3, 3},
    // New game.
    {"new game, yes", 480, 180, grid, {BoxAnswer::Yes}, {"Start new game ?"}, true, 10, -1, 1, 0},
    {"new game, no", 480, 200, sprite, {BoxAnswer::No}, {"Start new game ?"}, false, -1, -1, 3, 3},
    // Continue.
    {"continue", 480, 205, sprite, {}, {}, true, -1, -1, 3, 3},
    {"continue while dead", 480, 225, dead, {}, {}, false, -1, -1, 3, 3},
    {"continue when passed", 480, 215, passed, {}, {}, false, -1, -1, 3, 3},
    // Settings.
    {"controls help", 480, 55, sprite, {}, {"Cursor - Move player\nEnter - Fire\nSpace - Set/Detonated Bomb\nEsc - Pause/Menu"}, false, -1, -1, 3, 3},
    {"cheat codes, cancelled", 480, 100, sprite, {}, {}, false, -1, -1, 3, 3},
};

TEST_F(MenuTest, Commands) {
  for (const MenuCase& c : menuCases) {
    SCOPED_TRACE(c.name);
    world.setUpEmptyWorld();
    enterMenu();
    world.levelNumber = 3;
    // Checked again after the click: no command here, not even a load, may change the quality
    // setting.
    world.frameSkip = 4;
    world.playerDead = c.flags.playerDead;
    world.levelPassed = c.flags.levelPassed;
    world.saveSlotExists = c.flags.saveSlotExists;
    if (c.flags.gridMode) {
      setUpGridWorld(3);
    } else {
      world.gridMode = 0;
      world.subLevel = 3;
      // A board of this filler counts as no pack record, so boardRecord gives -1 unless the
      // command brings one in.
      world.board.fill(0xEE);
    }
    // Set before the click to tell a load, which empties the table, from commands that leave it
    // alone.
    world.keys[keyLeft] = 1;
    fake.boxes.clear();
    fake.answers = c.answers;

    click(c.x, c.y);

    Texts shown = boxTexts();
    // Stops the test when too few boxes came up, since the slice below would otherwise run past
    // the end of shown. Boxes after the listed ones are not compared.
    ASSERT_GE(shown.size(), c.boxes.size());
    EXPECT_EQ(Texts(shown.begin(), shown.begin() + static_cast<long>(c.boxes.size())), c.boxes);
    EXPECT_EQ(playing(), c.leaves);
    if (!c.leaves) {
      // Not playing could also mean paused without a menu, so the menu itself is checked too.
      EXPECT_TRUE(inMenu());
    }
    EXPECT_EQ(loadedMark(), c.loaded);
    EXPECT_EQ(boardRecord(), c.record);
    EXPECT_EQ(world.levelNumber, c.levelNumber);
    EXPECT_EQ(world.subLevel, c.subLevel);
    EXPECT_EQ(world.frameSkip, 4);
    // A load clears the keys; a grid restart does not.
    EXPECT_EQ(world.keys[keyLeft], c.loaded >= 0 ? 0 : 1);
  }
}

TEST_F(MenuTest, QuestionsAndTheirButtons) {
  world.saveSlotExists = 1;
  // The three refusals keep the menu open, so the next click lands without entering it again. The
  // last yes brings a second box, which makes five boxes for four clicks.
  fake.answers = {BoxAnswer::No, BoxAnswer::No, BoxAnswer::No, BoxAnswer::Yes};
  click(480, 140);
  click(480, 165);
  click(480, 190);
  click(480, 165);
  ASSERT_EQ(fake.boxes.size(), 5u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(fake.boxes[static_cast<size_t>(i)].caption, "Zandrix");
    EXPECT_EQ(fake.boxes[static_cast<size_t>(i)].buttons, BoxButtons::YesNo);
  }
  EXPECT_EQ(fake.boxes[4].text, "Ok !");
  EXPECT_EQ(fake.boxes[4].caption, "Saving...");
  EXPECT_EQ(fake.boxes[4].buttons, BoxButtons::Ok);
}

TEST_F(MenuTest, SaveWritesTheSlotThatOpenReadsBack) {
  // Without the slot written in SetUp, what Open reads back can only come from the save made here.
  std::filesystem::remove("levels/999999.bin");
  world.levelNumber = 5;
  loadLevel(world, 5);
  ASSERT_EQ(loadedMark(), 50);
  enterMenu();
  click(480, 165);  // Save, yes
  EXPECT_EQ(world.saveSlotExists, 1);
  enterMenu();
  // Replaces level 5 in the world with level 1, so that mark 50 and level number 5 can return only
  // by way of the disk.
  click(480, 190);  // New Game, yes
  EXPECT_EQ(loadedMark(), 10);
  EXPECT_EQ(world.levelNumber, 1);
  enterMenu();
  click(480, 140);  // Open, yes
  EXPECT_EQ(loadedMark(), 50);
  EXPECT_EQ(world.levelNumber, 5);
  EXPECT_TRUE(playing());
}

// The journal of a save cut after its level file was renamed into place,
// naming the old copy that puts it back.
std::string cutSaveJournal() {
  const auto native = [](const char* path) { return platform::nativePath(path); };
  return "Zandrix replacement journal 2\n" + native("levels\\999999.bin") + "\t" +
         native("levels\\999999.bin.tmp-New123") + "\t" + native("levels\\999999.bin.tmp-Old123") + "\nend\n";
}

// A save cut between its renames that cannot be put back now (the disk
// went bad during it) is not opened: the game in play stays, and the box
// says why, instead of "Game over !" and the empty world.
TEST_F(MenuTest, OpenLeavesTheGameInPlayWhenACutSaveCannotBePutBack) {
  loadLevel(world, 5);
  world.saveSlotExists = 1;
  std::filesystem::copy_file("levels/2.bin", "levels/999999.bin.tmp-Old123");
  std::ofstream("levels/999999.journal", std::ios::binary) << cutSaveJournal();
  platform::setFileOperationHook([](platform::FileOperation operation, const std::string&) {
    return operation == platform::FileOperation::Rename ? EIO : 0;
  });
  click(480, 140);  // Open, yes
  platform::setFileOperationHook(nullptr);
  EXPECT_EQ(boxTexts(), (Texts{"Open user level ?",
                               "The saved game cannot be opened until the levels folder can be written: a save "
                               "there was cut short."}));
  EXPECT_EQ(loadedMark(), 50);
  EXPECT_TRUE(inMenu());
  // Once the old slot can be put back, it opens.
  fake.boxes.clear();
  click(480, 140);  // Open, yes
  EXPECT_EQ(boxTexts(), (Texts{"Open user level ?"}));
  EXPECT_EQ(loadedMark(), 20);
  EXPECT_TRUE(playing());
}

// "Ok !" only for a slot on the disk: a save that fails says why, keeps the
// menu open and leaves the previous slot as it was.
TEST_F(MenuTest, ASaveThatFailsSaysSoAndStaysInTheMenu) {
  // Reads the slot byte by byte, whitespace included, so that any change to it shows in the
  // comparison.
  const auto slotBytes = [] {
    std::ifstream in("levels/999999.bin", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string previous = slotBytes();
  // Two empty strings would compare equal at the end and prove nothing.
  ASSERT_FALSE(previous.empty());
  // A folder holding this name makes the grid save fail, because a file cannot be written in its
  // place.
  std::filesystem::create_directory("levels/user_sup.bin");
  setUpGridWorld(3);
  // Cleared although a slot file exists, to show that a failed save does not set it.
  world.saveSlotExists = 0;
  fake.boxes.clear();
  click(480, 165);  // Save, yes
  EXPECT_EQ(boxTexts(), (Texts{"Save user level ?", "Could not save the game: a folder is in the way."}));
  ASSERT_EQ(fake.boxes.size(), 2u);
  EXPECT_EQ(fake.boxes[1].caption, "Saving...");
  EXPECT_EQ(fake.boxes[1].buttons, BoxButtons::Ok);
  EXPECT_TRUE(inMenu());
  EXPECT_EQ(world.saveSlotExists, 0);
  EXPECT_EQ(slotBytes(), previous);
  // The failed save may not leave a partner file behind beside the old slot.
  EXPECT_FALSE(std::filesystem::exists("levels/999999.sup"));
}

TEST_F(MenuTest, NextLevelAfterTheLastSubLevelLoadsTheNextLevel) {
  // 110 is the last sub-level, so the next step leaves the pack and loads level 2 + 1, whose mark
  // is 30.
  setUpGridWorld(110);
  world.levelPassed = 1;
  world.levelNumber = 2;
  click(480, 115);
  EXPECT_EQ(world.levelNumber, 3);
  EXPECT_EQ(loadedMark(), 30);
  EXPECT_EQ(world.levelPassed, 0);
  EXPECT_TRUE(playing());
}

TEST_F(MenuTest, NextLevelAfterTheLargestNumberDoesNotOverflow) {
  world.levelPassed = 1;
  // The largest 32-bit signed value: adding one would be undefined behaviour, so the number must
  // stay and the game end instead.
  world.levelNumber = 2147483647;
  click(480, 115);
  EXPECT_EQ(world.levelNumber, 2147483647);
  EXPECT_EQ(boxTexts(), Texts{"Game over !"});
  EXPECT_TRUE(playing());
}

TEST_F(MenuTest, SaveWhenPassedClosesTheMenuAndEscapeBringsItBack) {
  world.levelPassed = 1;
  click(480, 165);
  EXPECT_TRUE(playing());
  timer();
  // The menu is closed and nothing is paused, yet a passed level does not tick; Escape is then the
  // way back to the menu.
  EXPECT_EQ(world.tickCount, 0);
  pressKey(platform::vk::Escape);
  EXPECT_TRUE(inMenu());
  EXPECT_EQ(world.levelPassed, 1);
}

TEST_F(MenuTest, QualityRisesByOnePerClickAndWraps) {
  std::vector<int> shown;
  for (int i = 0; i < 17; ++i) {
    // Alternates between the top left and bottom right corners of the Quality box, so both count
    // as inside.
    click(i % 2 ? 330 : 630, i % 2 ? 30 : 50);
    // Quality is 16 - frameSkip, so a click that raises it lowers frameSkip by one, and from 0 it
    // goes to 16. Starting from 4 the first click shows 13, the fifth wraps to 0, and seventeen
    // clicks, one for each value from 0 to 16, end at 4 again.
    shown.push_back(16 - world.frameSkip);
  }
  EXPECT_EQ(shown, (std::vector<int>{13, 14, 15, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(world.frameSkip, 4);
  EXPECT_TRUE(inMenu());
  world.frameSkip = -3;  // anything at or below 0 wraps
  click(480, 40);
  EXPECT_EQ(world.frameSkip, 16);
}

TEST_F(MenuTest, CheatCodesOpensTheDialogOverTheMenu) {
  std::string caption;
  int pausedInDialog = -1;
  // Stands in for the user: it runs while the dialog is open and sends one command. Here that ends
  // in play, unlike the cancelled case in menuCases, which stays in the menu.
  fake.dialogDriver = [&](const platform::DialogTemplate& dialog, platform::DialogProcedure& procedure,
                          platform::DialogHandle& handle) {
    caption = dialog.caption;
    pausedInDialog = world.paused;
    procedure.onCommand(handle, 1018);
    return 0;
  };
  click(480, 80);
  EXPECT_EQ(caption, "Cheat codes...");
  EXPECT_EQ(pausedInDialog, 1);
  EXPECT_TRUE(playing());
}

TEST_F(MenuTest, KeysAndOtherMouseEventsDoNothing) {
  world.saveSlotExists = 1;
  // The point lies on New Game, where a left click would open a question at once.
  send(platform::MessageType::RightButtonDown, 0, platform::makePoint(480, 190));
  send(platform::MessageType::MouseMove, 0, platform::makePoint(480, 190));
  pressKey(platform::vk::Return);
  pressKey('Q');
  releaseKey(platform::vk::Space);
  EXPECT_TRUE(fake.boxes.empty());
  EXPECT_TRUE(inMenu());
  EXPECT_EQ(world.keys, KeyTable{});
}

// The keys' way through the menu: the arrows and Tab move a highlight over the
// boxes that can be chosen (the first key only shows it), Enter or Space
// chooses, a click takes the highlight away.
struct MenuKeysCase {
  const char* name;
  Flags flags;
  std::vector<uint32_t> keys;
  int focus;    // the highlighted row afterwards, Shell::NoMenuFocus for none
  bool leaves;  // the menu is left
  int loaded;   // mark of the level loaded, -1 none
};

namespace vk = platform::vk;
constexpr int None = Shell::NoMenuFocus;

// The first arrow or Tab shows Continue Game, or the Restart row when Continue is greyed. Greyed
// rows are stepped over: without a slot, Down and three Ups go Continue, New Game, Save, Restart,
// while with a slot the third Up stops at Open. On a passed level four Downs go Next Level, Save,
// New Game and then past Continue round to Quality.
const MenuKeysCase menuKeysCases[] = {
    {"Enter before any arrow chooses nothing", sprite, {vk::Return}, None, false, -1},
    {"Space before any arrow chooses nothing", sprite, {vk::Space}, None, false, -1},
    {"the first arrow shows Continue Game", sprite, {vk::Up}, layout::ContinueRow, false, -1},
    {"Down, Enter continues", sprite, {vk::Down, vk::Return}, None, true, -1},
    {"Tab, Space continues", sprite, {vk::Tab, vk::Space}, None, true, -1},
    {"Down wraps round to the top", sprite, {vk::Down, vk::Down}, layout::QualityRow, false, -1},
    {"Up passes over greyed Open", sprite, {vk::Down, vk::Up, vk::Up, vk::Up}, layout::RestartRow, false, -1},
    {"Up stops at Open with a slot", slot, {vk::Down, vk::Up, vk::Up, vk::Up}, layout::OpenRow, false, -1},
    {"Left and Right move as Up and Down", sprite, {vk::Right, vk::Left, vk::Right}, layout::ContinueRow, false, -1},
    {"restart chosen by keys", sprite, {vk::Down, vk::Up, vk::Up, vk::Up, vk::Return}, None, true, 30},
    {"passed: the first arrow shows Next Level", passed, {vk::Down}, layout::RestartRow, false, -1},
    {"passed: arrow and Enter go to the next level", passed, {vk::Down, vk::Return}, None, true, 40},
    {"passed: greyed Continue is passed over", passed, {vk::Down, vk::Down, vk::Down, vk::Down}, layout::QualityRow, false, -1},
    {"dead: the first arrow shows Restart", dead, {vk::Down}, layout::RestartRow, false, -1},
    {"dead: greyed Open, Save and Continue passed over", dead, {vk::Down, vk::Down, vk::Down}, layout::QualityRow, false, -1},
    {"dead: restart by keys", dead, {vk::Down, vk::Return}, None, true, 30},
    {"other keys leave the highlight", sprite, {vk::Down, 'Q', vk::Home}, layout::ContinueRow, false, -1},
};

TEST_F(MenuTest, KeysMoveAHighlightAndChoose) {
  for (const MenuKeysCase& c : menuKeysCases) {
    SCOPED_TRACE(c.name);
    world.setUpEmptyWorld();
    enterMenu();
    // Put back by hand because some cases end with a row highlighted, and the next one must begin
    // with none.
    shell.menuFocus = Shell::NoMenuFocus;
    world.levelNumber = 3;
    world.gridMode = 0;
    world.playerDead = c.flags.playerDead;
    world.levelPassed = c.flags.levelPassed;
    world.saveSlotExists = c.flags.saveSlotExists;
    fake.boxes.clear();

    for (uint32_t key : c.keys) pressKey(key);

    EXPECT_EQ(shell.menuFocus, c.focus);
    EXPECT_EQ(playing(), c.leaves);
    EXPECT_EQ(loadedMark(), c.loaded);
    EXPECT_TRUE(fake.boxes.empty());
  }
}

// A key held from play repeats into the menu: it moves nothing, and an Enter
// that fired a moment ago chooses nothing.
TEST_F(MenuTest, RepeatedKeysNeitherMoveNorChoose) {
  // On a passed level the first row shown is Next Level, so an Enter wrongly accepted would leave
  // the menu and be noticed.
  world.levelPassed = 1;
  const auto repeated = [this](uint32_t key) {
    send(platform::MessageType::KeyDown, key, platform::KeyRepeatBit);
  };
  repeated(vk::Right);
  repeated(vk::Right);
  EXPECT_EQ(shell.menuFocus, None);
  pressKey(vk::Down);
  ASSERT_EQ(shell.menuFocus, layout::RestartRow);
  repeated(vk::Down);
  repeated(vk::Return);
  EXPECT_EQ(shell.menuFocus, layout::RestartRow);
  EXPECT_TRUE(inMenu());
  pressKey(vk::Return);
  EXPECT_TRUE(playing());
}

// A pad's East arrives as Space marked as the pad's: in the menu it goes back
// as Esc does, where the keyboard's Space chooses.
TEST_F(MenuTest, APadsEastGoesBackWhereTheKeyboardsSpaceChooses) {
  const auto fromPad = [this](uint32_t key) {
    // Goes to the window procedure directly, because the message has to carry the pad's modifier.
    windowProcedure(shell, platform::Message{platform::MessageType::KeyDown, key, 0, platform::modifier::Pad});
  };
  fromPad(vk::Down);
  ASSERT_EQ(shell.menuFocus, layout::ContinueRow);
  // Moves on to New Game, so a Space taken as a choice would open its question; the empty box list
  // below shows that it went back instead.
  fromPad(vk::Up);
  fromPad(vk::Space);
  EXPECT_TRUE(playing());
  EXPECT_TRUE(fake.boxes.empty());
  world.levelPassed = 1;
  fromPad(vk::Escape);
  ASSERT_TRUE(inMenu());
  fromPad(vk::Space);  // the passed menu is left only through its commands
  EXPECT_TRUE(inMenu());
}

TEST_F(MenuTest, AClickTakesTheHighlightAwayAndTheNextMenuStartsPlain) {
  pressKey(vk::Down);
  ASSERT_EQ(shell.menuFocus, layout::ContinueRow);
  click(480, 104);  // between two boxes: nothing chosen
  EXPECT_EQ(shell.menuFocus, None);
  EXPECT_TRUE(inMenu());

  pressKey(vk::Down);
  // Leaves with a row still highlighted, to show that the menu opened next does not inherit it.
  pressKey(vk::Escape);
  EXPECT_TRUE(playing());
  pressKey(vk::Escape);
  EXPECT_TRUE(inMenu());
  EXPECT_EQ(shell.menuFocus, None);
}

TEST_F(MenuTest, AnswersToTheBoxesOpenedByKeysKeepTheHighlight) {
  fake.answers = {BoxAnswer::No};
  // Down shows Continue Game, Up moves to New Game and Enter asks. A refusal returns to the same
  // row, so the user can go on from there by keys.
  for (uint32_t key : {vk::Down, vk::Up, vk::Return}) pressKey(key);  // New Game, refused
  EXPECT_EQ(boxTexts(), Texts{"Start new game ?"});
  EXPECT_TRUE(inMenu());
  EXPECT_EQ(shell.menuFocus, layout::NewGameRow);
}

}  // namespace
}  // namespace zandrix::testing
