// A shell test runs in a fresh working directory of its own, on the fake
// layer, with the one World as it is right after a failed load.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/levels/levels.h"
#include "game/shell/shell.h"
#include "game/world/world.h"
#include "platform/platform.h"
#include "tests/support/fake_platform.h"

namespace zandrix::testing {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    dir_ = std::filesystem::temp_directory_path() /
           ("zandrix-shell-" + name + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_ / "levels");
    std::filesystem::current_path(dir_);
    world = World{};
    world.setUpEmptyWorld();
  }

  void TearDown() override {
    std::filesystem::current_path(home_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  bool send(platform::MessageType type, uint32_t wParam = 0, uint32_t lParam = 0) {
    return windowProcedure(shell, platform::Message{type, wParam, lParam});
  }
  void pressKey(uint32_t key) { send(platform::MessageType::KeyDown, key); }
  void releaseKey(uint32_t key) { send(platform::MessageType::KeyUp, key); }
  void click(int x, int y) { send(platform::MessageType::LeftButtonDown, 0, platform::makePoint(x, y)); }
  void timer() { send(platform::MessageType::Timer, 1); }

  void enterMenu() {
    world.paused = 1;
    world.menuShown = 1;
  }
  bool inMenu() const { return world.paused == 1 && world.menuShown == 1; }
  bool playing() const { return world.paused == 0 && world.menuShown == 0; }

  // A level file of one block and one actor; the block's x tells which file
  // was loaded. Written by the game's own saver, which also leaves
  // "levels\user.bin" holding userLevel.
  static void writeLevel(int32_t n, int16_t mark, int32_t userLevel = 1) {
    auto level = std::make_unique<World>();
    level->blocks[0] = std::make_unique<Block>();
    level->blocks[0]->x = mark;
    level->blockCount = 1;
    level->actors[0] = std::make_unique<Actor>();
    level->actorCount = 1;
    level->levelNumber = userLevel;
    std::string path = "levels\\" + std::to_string(n) + ".bin";
    ASSERT_EQ(saveLevel(*level, path), 1);
  }
  // The mark of the level in play, -1 for the empty world.
  int loadedMark() const { return world.blockCount == 1 ? world.block(0).x : -1; }

  // Pack record k begins with the byte k + 1; the board holds 0xEE.
  void setUpGridWorld(int32_t subLevel) {
    world.gridMode = 1;
    world.subLevel = subLevel;
    for (int k = 0; k < GridPackLevels; ++k) {
      world.pack[static_cast<size_t>(k) * GridLevelSize] = static_cast<uint8_t>(k + 1);
    }
    world.board.fill(0xEE);
  }
  // The pack record on the board, -1 when the board was left alone.
  int boardRecord() const { return world.board[0] == 0xEE ? -1 : world.board[0] - 1; }

  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const BoxRecord& box : fake.boxes) texts.push_back(box.text);
    return texts;
  }

  // A run of the game over the fixture's own World, as the program starts
  // one; `made` gets the shell the run made, to go on from after it.
  int run(platform::Platform& layer, std::optional<uint32_t> seed = std::nullopt,
          std::shared_ptr<Shell>* made = nullptr) {
    GameStart start;
    start.seed = seed;
    start.world = ownedWorld;
    if (made) start.shellMade = [made](std::shared_ptr<Shell> given) { *made = std::move(given); };
    return runGame(layer, std::move(start));
  }

  FakePlatform fake;
  std::shared_ptr<World> ownedWorld = std::make_shared<World>();
  World& world = *ownedWorld;
  Shell shell{world, fake};

 private:
  std::filesystem::path home_;
  std::filesystem::path dir_;
};

}  // namespace zandrix::testing
