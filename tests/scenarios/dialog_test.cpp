// The cheat and level dialog opened from the menu: a cheat kept after Cancel,
// a level started from the level field, and the grid editor.
#include <optional>

#include "platform/png/png_file.h"
#include "tests/scenarios/scenario.h"

namespace zandrix::scenarios {
namespace {

// Pure red pixels in the centred part of the status line, where
// "[ Cheat mode ]" is written; nothing else there is drawn in that colour.
int redPixelsInStatusCentre(const fs::path& file) {
  const std::optional<platform::png::Image> image = platform::png::read(file.string());
  if (!image) return -1;
  int count = 0;
  for (int y = 481; y < 505 && y < image->height; ++y) {
    for (int x = 220; x < 420 && x < image->width; ++x) {
      if (image->pixels[static_cast<size_t>(y * image->width + x)] == platform::rgb(255, 0, 0)) {
        ++count;
      }
    }
  }
  return count;
}

using Dialog = Scenario;

TEST_F(Dialog, CheatCheckedBeforeCancelStaysOnAndShowsOnTheStatusLine) {
  writeSpriteLevel(1, 100);
  const struct {
    const char* name;
    const char* check;
    int cheat;
    bool red;
  } cases[] = {{"checked", "dialog check 1009\n", 1, true}, {"unchecked", "", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome result = play(std::string("press Esc\n") + ClickCheats + c.check +
                                "dialog cancel\nstate cancelled.json\npress Esc\nwait 5\nscreenshot play.png\n");
    const json cancelled = stateFile("cancelled.json");
    EXPECT_EQ(cancelled["menuShown"], 1);
    EXPECT_EQ(cancelled["paused"], 1);
    EXPECT_EQ(cancelled["cheats"]["playerNoDead"], c.cheat);
    EXPECT_EQ(result.state["menuShown"], 0);
    EXPECT_EQ(result.state["tickCount"], 5);
    EXPECT_EQ(result.state["cheats"]["playerNoDead"], c.cheat);
    const int red = redPixelsInStatusCentre(folder_ / "play.png");
    ASSERT_GE(red, 0);
    EXPECT_EQ(red > 0, c.red) << red;
  }
}

TEST_F(Dialog, StartLoadsTheLevelOfTheLevelFieldAndPlayResumes) {
  writeSpriteLevel(1, 100);
  writeSpriteLevel(2, 300);
  // With both fields empty "Start..." does nothing and the dialog stays open
  // (a later dialog command would otherwise be a script error).
  const Outcome result = play(std::string("wait 3\npress Esc\n") + ClickCheats +
                              "dialog press 1015\ndialog type 1014 2\ndialog press 1015\n"
                              "state started.json\nwait 7\n");
  const json started = stateFile("started.json");
  EXPECT_EQ(started["levelNumber"], 2);
  EXPECT_EQ(started["actors"][0]["x"], 300);
  EXPECT_EQ(started["menuShown"], 0);
  EXPECT_EQ(started["paused"], 0);
  EXPECT_EQ(started["tickCount"], 3);
  EXPECT_EQ(result.state["tickCount"], 10);
  EXPECT_EQ(result.state["levelNumber"], 2);
}

TEST_F(Dialog, SubLevelFieldStartsAPackEntryAndTakesPrecedence) {
  GridLevel first = borderedBoard(Soil);
  cell(first, 5, 5) = PlayerTile;
  GridLevel second = borderedBoard(Empty);
  cell(second, 7, 7) = PlayerTile;
  writePack(1, {first, second});
  const struct {
    const char* sub;
    int subLevel;
    std::string board;
  } cases[] = {{"2", 1, hexOf(second)}, {"111", 110, hexOf(GridLevel{})}, {"112", 0, hexOf(first)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sub);
    // The level field names a level that does not exist: it is not read.
    const Outcome result = play(std::string("press Esc\n") + ClickCheats + "dialog type 1014 5\ndialog type 1016 " +
                                c.sub + "\ndialog press 1015\nstate started.json\n");
    EXPECT_EQ(result.out, "");
    const json started = stateFile("started.json");
    EXPECT_EQ(started["levelNumber"], 1);
    EXPECT_EQ(started["subLevel"], c.subLevel);
    EXPECT_EQ(started["board"], c.board);
    EXPECT_EQ(started["menuShown"], 0);
    EXPECT_EQ(started["paused"], 0);
  }
}

TEST_F(Dialog, EditModeStopsTheGridWorldAndClicksEditTheBoard) {
  GridLevel board = borderedBoard(Soil);
  cell(board, 5, 5) = PlayerTile;
  cell(board, 2, 20) = Ball;
  cell(board, 3, 20) = Empty;  // the ball would fall at the first full step
  writePack(1, {board});

  const Outcome result = play(std::string("press Esc\n") + ClickCheats +
                              "dialog check 1017\ndialog press 1018\n"
                              "down Right\nwait 40\nstate frozen.json\n"
                              "click 35 65\nstate soil.json\n"
                              "click 25 65\nclick 75 155\n"
                              "click 55 65\nclick 95 165\nstate edited.json\n"
                              "press Esc\n" + ClickCheats + "dialog check 1019\ndialog press 1018\n");
  const json frozen = stateFile("frozen.json");
  EXPECT_EQ(frozen["editorTile"], 0);
  EXPECT_EQ(frozen["menuShown"], 0);
  EXPECT_EQ(frozen["tickCount"], 40);
  EXPECT_EQ(frozen["gridDivider"], 0);
  EXPECT_EQ(frozen["gridPhase"], 0);
  EXPECT_EQ(frozen["keys"]["keyRight"], 1);
  EXPECT_EQ(frozen["board"], hexOf(board));

  EXPECT_EQ(stateFile("soil.json")["editorTile"], 1);

  // The Ball goes into row 3, column 5; the Infotron into row 4, column 7,
  // which raises the infotrons needed from 0 to 1.
  GridLevel edited = board;
  cell(edited, 3, 5) = Ball;
  cell(edited, 4, 7) = Infotron;
  edited[InfotronsNeededOffset] = 1;
  const json editedState = stateFile("edited.json");
  EXPECT_EQ(editedState["editorTile"], 3);
  EXPECT_EQ(editedState["board"], hexOf(edited));
  EXPECT_EQ(editedState["gridDivider"], 0);

  // "Clear Level" leaves an empty field ringed by BorderWall, settings zero.
  EXPECT_EQ(result.state["board"], hexOf(borderedBoard(Empty)));
  EXPECT_EQ(result.state["editorTile"], 3);
  EXPECT_EQ(result.state["menuShown"], 0);
}

}  // namespace
}  // namespace zandrix::scenarios
