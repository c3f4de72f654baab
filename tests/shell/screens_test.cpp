// The screens of assisted play over the shell: the collection's list of
// levels, the level select, the ending, and the menu's entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/shell/screens.h"
#include "game/world/layout.h"
#include "tests/shell/shell_fixture.h"

namespace zandrix::testing {

namespace {

// A file of the levels folder holding `size` zero bytes.
void writeZeros(const std::string& name, size_t size) {
  std::ofstream(std::filesystem::path("levels") / name, std::ios::binary) << std::string(size, '\0');
}

std::pair<int, int> centreOf(const Rect& box) { return {(box.l + box.r) / 2, (box.t + box.b) / 2}; }

class Screens : public ShellTest {
 protected:
  // Levels 1..count, each marked with its number times ten.
  void writeCollection(int count) {
    for (int n = 1; n <= count; ++n) writeLevel(n, static_cast<int16_t>(10 * n));
  }
  void startAt(int level) {
    world.levelNumber = level;
    ASSERT_FALSE(loadLevel(world, level).levelNotLoadable);
    world.paused = 0;
    world.menuShown = 0;
  }
  void passedMenu() {
    world.levelPassed = 1;
    enterMenu();
  }
  void clickRow(int row) {
    const auto [x, y] = centreOf(layout::menuBox(row));
    click(x, y);
  }
  std::string view() const { return topScreenName(&shell); }
};

}  // namespace

// Native levels up to the first missing number, each record of a grid pack.
TEST_F(Screens, TheCollectionListsEveryLevelAndEveryPackRecord) {
  writeCollection(2);
  writeZeros("3.bin", GridPackSize);
  writeZeros("3.sup", 0);
  writeLevel(5, 50);  // beyond the gap at 4
  const std::vector<LevelKey> keys = collectionLevelKeys();
  ASSERT_EQ(keys.size(), 2u + GridPackLevels);
  EXPECT_EQ(keys[1], (LevelKey{2, 0}));
  EXPECT_EQ(keys[2], (LevelKey{3, 1}));
  EXPECT_EQ(keys.back(), (LevelKey{3, GridPackLevels}));
  EXPECT_EQ(levelAfter(keys, {2, 0}), (LevelKey{3, 1}));
  EXPECT_EQ(levelAfter(keys, {3, GridPackLevels}), std::nullopt);
  EXPECT_EQ(levelAfter(keys, {5, 0}), std::nullopt);
}

// "Next Level..." after the last level: the ending in assisted play, the
// rules' "Game over !" in classic play. The ending goes on to the select,
// which starts the level chosen.
TEST_F(Screens, TheLastLevelEndsTheCollection) {
  writeCollection(2);
  for (const bool assisted : {true, false}) {
    SCOPED_TRACE(assisted ? "assisted" : "classic");
    fake.boxes.clear();
    shell.aids.on = assisted;
    shell.collection.reset();
    startAt(2);
    passedMenu();
    clickRow(layout::RestartRow);
    if (!assisted) {
      EXPECT_EQ(boxTexts(), std::vector<std::string>{"Game over !"});
      EXPECT_EQ(view(), "");
      continue;
    }
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(view(), "ending");
    pressKey(platform::vk::Return);
    EXPECT_EQ(view(), "levelSelect");
    pressKey(0x21);  // PageUp
    pressKey(platform::vk::Return);
    EXPECT_EQ(view(), "");
    EXPECT_TRUE(playing());
    EXPECT_EQ(loadedMark(), 10);
  }
}

// The select opens on the level being played; the keys move the choice
// within the collection and Enter starts it; a click starts the level under
// it; Esc goes back to where the select was opened.
TEST_F(Screens, TheSelectStartsTheLevelChosen) {
  writeCollection(3);
  shell.aids.on = true;
  const struct {
    std::vector<uint32_t> keys;
    int mark;
  } cases[] = {
      {{platform::vk::Return}, 20},
      {{platform::vk::Right, platform::vk::Return}, 30},
      {{platform::vk::Left, platform::vk::Left, platform::vk::Left, platform::vk::Return}, 10},
      {{0x22 /* PageDown */, platform::vk::Return}, 30},
      {{0x21 /* PageUp */, platform::vk::Space}, 10},
  };
  for (const auto& c : cases) {
    startAt(2);
    pressKey('L');
    ASSERT_EQ(view(), "levelSelect");
    for (uint32_t key : c.keys) pressKey(key);
    EXPECT_EQ(view(), "");
    EXPECT_EQ(loadedMark(), c.mark) << c.keys.size();
  }
  startAt(2);
  pressKey('L');
  click(10, 40);  // the first level's picture
  EXPECT_EQ(loadedMark(), 10);

  startAt(2);
  pressKey('L');
  pressKey(platform::vk::Escape);
  EXPECT_EQ(view(), "");
  EXPECT_TRUE(playing());
  EXPECT_EQ(loadedMark(), 20);
}

// Assisted play's menu has its entries below the eight; the keys reach them
// too. Classic play has none, and no L.
TEST_F(Screens, TheMenuOffersTheSelectInAssistedPlayOnly) {
  writeCollection(1);
  for (const bool assisted : {true, false}) {
    SCOPED_TRACE(assisted ? "assisted" : "classic");
    shell.aids.on = assisted;
    startAt(1);
    pressKey('L');
    EXPECT_EQ(view(), assisted ? "levelSelect" : "");
    if (assisted) pressKey(platform::vk::Escape);
    enterMenu();
    // The editor's entry comes first, the select's next.
    clickRow(layout::MenuRows + 1);
    EXPECT_EQ(view(), assisted ? "levelSelect" : "");
    if (!assisted) continue;
    pressKey(platform::vk::Escape);
    EXPECT_TRUE(inMenu());
    // "Continue Game" takes the first highlight, the editor's row and then
    // the select's follow it.
    pressKey(platform::vk::Down);
    pressKey(platform::vk::Down);
    pressKey(platform::vk::Down);
    pressKey(platform::vk::Return);
    EXPECT_EQ(view(), "levelSelect");
    pressKey(platform::vk::Escape);
  }
}

// F1 tells the collection's controls in assisted play; classic play keeps
// the rules' four lines.
TEST_F(Screens, HelpTellsTheControlsOfTheCollection) {
  writeCollection(1);
  startAt(1);
  shell.aids.on = false;
  pressKey(platform::vk::F1);
  shell.aids.on = true;
  world.goalMode = 1;
  pressKey(platform::vk::F1);
  world.goalMode = 0;
  world.gridMode = 1;
  pressKey(platform::vk::F1);
  const std::vector<std::string> texts = boxTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "Cursor - Move player\nEnter - Fire\nSpace - Set/Detonated Bomb\nEsc - Pause/Menu");
  for (const char* key : {"Undo", "H - ", "R - ", "F2", "F3", "F5", "L - ", "M - ", "Volume", "Speed"}) {
    EXPECT_NE(texts[1].find(key), std::string::npos) << key;
  }
  for (const char* word : {"Gravity", "Freeze", "Ports", "bomb"}) {
    EXPECT_NE(texts[2].find(word), std::string::npos) << word;
  }
}

}  // namespace zandrix::testing

namespace zandrix::testing {

// Every line a screen draws fits its room, however long the catalogue's
// text (a damaged file's hundred thousand characters among them).
TEST(ScreenText, LinesFitTheirRoom) {
  constexpr int Room = 150;
  const std::string cases[] = {
      "",
      "Short",
      "A title far too long for the room it is given on the screen",
      std::string(100000, 'x'),
      "word " + std::string(5000, 'y') + " word",
  };
  for (const std::string& text : cases) {
    for (const platform::Font font : {platform::Font::System, platform::Font::Small}) {
      const std::string fitted = fittedText(font, text, Room);
      EXPECT_LE(platform::textWidth(font, fitted), Room) << text.size();
      if (platform::textWidth(font, text) <= Room) {
        EXPECT_EQ(fitted, text);
      }
      for (const std::string& line : wrappedText(font, text, Room)) {
        EXPECT_LE(platform::textWidth(font, line), Room) << text.size();
      }
    }
  }
  EXPECT_EQ(wrappedText(platform::Font::Small, "one two", 1000), std::vector<std::string>{"one two"});
}

TEST(ScreenText, TimesReadAsAPlayerReadsThem) {
  const struct {
    int64_t ticks;
    const char* text;
  } cases[] = {{0, "0.0 s"}, {1470, "44.1 s"}, {1999, "59.9 s"}, {2000, "1:00.0"}, {4177, "2:05.3"}, {-5, "0.0 s"}};
  for (const auto& c : cases) EXPECT_EQ(playTime(c.ticks), c.text) << c.ticks;
}

}  // namespace zandrix::testing
