#include <cerrno>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/files.h"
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
  void TearDown() override {
    platform::setFileOperationHook(nullptr);
    platform::setReadFailureHook(nullptr);
    ShellTest::TearDown();
  }
  static std::vector<std::string> boxTextsOf(const StartUpPlatform& layer) {
    std::vector<std::string> texts;
    for (const BoxRecord& box : layer.boxes) texts.push_back(box.text);
    return texts;
  }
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

std::string slotBytes() {
  std::ifstream in("levels/999999.bin", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The journal of a save cut after its level file was renamed into place,
// naming the old copy that puts it back.
std::string cutSaveJournal() {
  const auto native = [](const char* path) { return platform::nativePath(path); };
  return "Zandrix replacement journal 2\n" + native("levels\\999999.bin") + "\t" +
         native("levels\\999999.bin.tmp-New123") + "\t" + native("levels\\999999.bin.tmp-Old123") + "\nend\n";
}

// A save cut between its renames, on a folder that cannot be written: the
// start cannot put the old slot back, says so, and plays level 1 without
// opening the slot, half of one save and half of another.
TEST_F(StartUpTest, ACutSaveThatCannotBeRolledBackIsNotOpenedAndTheStartSaysWhy) {
  writeLevel(1, 10);
  writeLevel(2, 20);
  std::filesystem::rename("levels/2.bin", "levels/999999.bin.tmp-Old123");
  writeLevel(SaveSlotLevel, 600, 9);
  std::ofstream("levels/999999.journal", std::ios::binary) << cutSaveJournal();
  const std::string mixed = slotBytes();
  platform::setFileOperationHook([](platform::FileOperation operation, const std::string&) {
    const bool changes = operation == platform::FileOperation::Rename || operation == platform::FileOperation::Remove;
    return changes ? EROFS : 0;
  });
  std::shared_ptr<Shell> played;
  run(layer, 1u, &played);
  platform::setFileOperationHook(nullptr);
  ASSERT_TRUE(played);
  EXPECT_EQ(boxTextsOf(layer), (std::vector<std::string>{
                                   "The saved game cannot be opened until the levels folder can be written: a "
                                   "save there was cut short."}));
  EXPECT_EQ(loadedMark(), 10);
  EXPECT_EQ(world.saveSlotExists, 0);
  EXPECT_TRUE(playing());
  EXPECT_TRUE(slotBytes() == mixed);
  EXPECT_TRUE(std::filesystem::exists("levels/999999.journal"));
  EXPECT_TRUE(std::filesystem::exists("levels/999999.bin.tmp-Old123"));
  // Once the folder can be written, a passed level still leaves the old slot
  // the player has not seen to be put back.
  answerLevelPassed(*played, world);
  EXPECT_TRUE(slotBytes() == mixed);
  EXPECT_TRUE(std::filesystem::exists("levels/999999.journal"));
}

// The disk fails while the slot is read at start: the start says so and
// plays level 1, and the slot it could not read is not saved over, by a
// passed level or by "Save", unless the player says so.
TEST_F(StartUpTest, ASlotThatCannotBeReadIsSaidAndNeverSavedOverWithoutAsking) {
  writeLevel(1, 10);
  writeLevel(SaveSlotLevel, 600, 9);
  const std::string unread = slotBytes();
  static bool diskFails;
  diskFails = true;
  platform::setReadFailureHook(
      [](const std::string& path) { return diskFails && path == platform::nativePath(SaveSlotPath) ? EIO : 0; });
  std::shared_ptr<Shell> played;
  run(layer, 1u, &played);
  ASSERT_TRUE(played);
  EXPECT_EQ(boxTextsOf(layer),
            (std::vector<std::string>{"The saved game cannot be read: the disk failed.\nIt is kept as it is: a level "
                                      "passed does not save over it, and \"Save\" asks first."}));
  EXPECT_EQ(loadedMark(), 10);
  EXPECT_EQ(world.saveSlotExists, 0);
  EXPECT_TRUE(playing());

  answerLevelPassed(*played, world);
  EXPECT_TRUE(slotBytes() == unread) << "a passed level saved over the slot";

  const auto save = [&](std::deque<platform::BoxAnswer> answers) {
    layer.boxes.clear();
    layer.answers = std::move(answers);
    world.paused = 1;
    world.menuShown = 1;
    const uint32_t saveBox = platform::makePoint(480, 165);
    layer.procedure(platform::Message{platform::MessageType::LeftButtonDown, 0, saveBox});
    return boxTextsOf(layer);
  };
  const std::string question = "The saved game that could not be opened will be replaced. Save over it ?";
  using Texts = std::vector<std::string>;
  EXPECT_EQ(save({platform::BoxAnswer::Yes, platform::BoxAnswer::No}), (Texts{"Save user level ?", question}));
  EXPECT_TRUE(slotBytes() == unread);
  // Asked while the disk still fails, the save cannot copy the old slot
  // aside and leaves it.
  EXPECT_EQ(save({platform::BoxAnswer::Yes, platform::BoxAnswer::Yes}),
            (Texts{"Save user level ?", question, "Could not save the game: the disk failed."}));
  EXPECT_TRUE(slotBytes() == unread);
  diskFails = false;
  EXPECT_EQ(save({platform::BoxAnswer::Yes, platform::BoxAnswer::Yes}),
            (Texts{"Save user level ?", question, "Ok !"}));
  EXPECT_FALSE(slotBytes() == unread);
  platform::setReadFailureHook(nullptr);
  // Once saved, the slot is the player's own again.
  EXPECT_EQ(save({platform::BoxAnswer::Yes}), (Texts{"Save user level ?", "Ok !"}));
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
