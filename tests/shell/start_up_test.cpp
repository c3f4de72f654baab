#include <fstream>
#include <string>

#include "tests/shell/shell_fixture.h"

namespace zandrix::testing {
namespace {

// A fake layer that also writes down how the game set up its window and timer.
class StartUpPlatform : public FakePlatform {
 public:
  bool createMainWindow(std::string_view title, int outerWidth, int outerHeight,
                        platform::WindowProcedure proc) override {
    windowTitle = std::string(title);
    width = outerWidth;
    height = outerHeight;
    if (refuseWindow) return false;
    return FakePlatform::createMainWindow(title, outerWidth, outerHeight, std::move(proc));
  }
  void showMainWindow() override { shownBeforeLoad = world && world->blockCount == 0; }
  void startTimer(uint32_t periodMs) override {
    period = periodMs;
    FakePlatform::startTimer(periodMs);
  }
  int runMessageLoop() override {
    loopRanWithTimer = timerRunning;
    return FakePlatform::runMessageLoop();
  }

  // The World the run plays in, to look at as the window is shown.
  const zandrix::World* world = nullptr;
  bool refuseWindow = false;
  std::string windowTitle;
  int width = 0;
  int height = 0;
  bool shownBeforeLoad = false;
  uint32_t period = 0;
  bool loopRanWithTimer = false;
};

class StartUpTest : public ShellTest {
 protected:
  StartUpPlatform layer;  // the current layer from here on
};

TEST_F(StartUpTest, WithoutASaveSlotLevelOnePlaysAtOnce) {
  layer.world = &world;
  writeLevel(1, 10);
  world.cheats.playerNoClip = 1;  // left from an earlier run in this process
  world.paused = 1;
  world.frameSkip = 0;
  layer.quitCode = 3;

  EXPECT_EQ(run(layer, 77u), 3);

  EXPECT_EQ(layer.windowTitle, "Zandrix  (press F1 for help)");
  EXPECT_EQ(layer.width, 650);
  EXPECT_EQ(layer.height, 530);
  EXPECT_TRUE(layer.shownBeforeLoad);
  EXPECT_EQ(layer.period, 30u);
  EXPECT_TRUE(layer.loopRanWithTimer);
  EXPECT_FALSE(layer.timerRunning);
  EXPECT_EQ(world.rng.state, 77u);
  EXPECT_EQ(loadedMark(), 10);
  EXPECT_EQ(world.levelNumber, 1);
  EXPECT_EQ(world.saveSlotExists, 0);
  EXPECT_TRUE(playing());
  EXPECT_EQ(world.frameSkip, 4);
  EXPECT_EQ(world.editorTile, -1);
  EXPECT_FALSE(world.cheats.any());
  EXPECT_TRUE(layer.boxes.empty());

  // The procedure given to the window is the game's.
  layer.procedure(platform::Message{platform::MessageType::Destroy, 0, 0});
  EXPECT_TRUE(layer.quitPosted);
}

TEST_F(StartUpTest, TheRandomGeneratorIsSeededFromTheClockWithoutASeed) {
  layer.seconds = 1700000000;
  run(layer);
  EXPECT_EQ(world.rng.state, 1700000000u);
}

TEST_F(StartUpTest, ASaveSlotStartsPausedInTheMenu) {
  writeLevel(SaveSlotLevel, 600, 9);
  run(layer, 1u);
  EXPECT_EQ(world.saveSlotExists, 1);
  EXPECT_TRUE(inMenu());
  EXPECT_EQ(loadedMark(), 600);
  EXPECT_EQ(world.levelNumber, 9);
  // No tick runs until the menu is left.
  layer.procedure(platform::Message{platform::MessageType::Timer, 1, 0});
  EXPECT_EQ(world.tickCount, 0);
}

TEST_F(StartUpTest, AnUnreadableFirstLevelIsReportedBeforeTheTimerRuns) {
  std::ofstream("levels/999999.bin") << "not a level";
  bool timerInBox = true;
  layer.whileBoxOpen = [&] { timerInBox = layer.timerRunning; };
  run(layer, 1u);
  ASSERT_EQ(layer.boxes.size(), 1u);
  EXPECT_EQ(layer.boxes[0].text, "Game over !");
  EXPECT_FALSE(timerInBox);
  EXPECT_EQ(world.saveSlotExists, 1);
  EXPECT_TRUE(inMenu());
  EXPECT_EQ(world.blockCount, 0);
}

TEST_F(StartUpTest, NoWindowNoGame) {
  layer.refuseWindow = true;
  world.levelNumber = 55;
  EXPECT_EQ(run(layer, 1u), 0);
  EXPECT_EQ(layer.period, 0u);
  EXPECT_EQ(world.levelNumber, 55);
}

}  // namespace
}  // namespace zandrix::testing
