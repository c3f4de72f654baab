// The level editor as a player sees it: the level with its grid and frame,
// the bar of buttons, and the palette open over the level.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "game/shell/editor.h"
#include "game/shell/shell.h"
#include "platform/gui/keys.h"
#include "tests/render/fixtures.h"
#include "tests/render/golden.h"

namespace zandrix {
namespace {

using testing::addActor;
using testing::addBlock;
using testing::paintedPicture;
using testing::solidPicture;
using testing::spritePixel;

// Builds a small crate-pushing level in code and compares two pictures of the editor opened on it
// with golden files. The fixture gives the test a temporary working directory of its own. Keys go
// one at a time through the window procedure to the same shell, so the second picture depends on
// the keys sent before the first.
std::unique_ptr<World> sokobanLevel() {
  auto world = testing::emptyWorld();
  world->goalMode = 1;
  world->fileVersion = 2;
  // Bricks with transparent joints: rows 7, 15, 23 and 31 are gaps, and the upright gaps shift by
  // half a brick, at columns 15 and 31 in even courses, 7 and 23 in odd ones.
  const Picture wall = paintedPicture(spritePixel(120, 120, 140), [](int c, int r) {
    return r % 8 != 7 && (c + (r / 8 % 2) * 8) % 16 != 15;
  });
  const char* rows[] = {"#######", "#  $ .#", "# #  ##", "#   $.#", "#######"};
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 7; ++c) {
      if (rows[r][c] == '#') addBlock(*world, (6 + c) * 32, (5 + r) * 32, wall);
      if (rows[r][c] == '$') {
        addBlock(*world, (6 + c) * 32, (5 + r) * 32, solidPicture(spritePixel(200, 150, 80))).flags = Pushable;
      }
    }
  }
  // A second pass gives the goal marks higher indices than every wall and crate; later blocks are
  // drawn over earlier ones.
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 7; ++c) {
      if (rows[r][c] != '.') continue;
      addBlock(*world, (6 + c) * 32, (5 + r) * 32, paintedPicture(spritePixel(40, 40, 200), [](int x, int y) {
        return (x - 16) * (x - 16) + (y - 16) * (y - 16) < 64;
      })).flags = ActorPass | BlockPass;
    }
  }
  addActor(*world, 7 * 32, 6 * 32, Player, paintedPicture(spritePixel(40, 160, 40), [](int c, int r) {
    return c >= 10 && c < 22 && r >= 4;
  })).health = 100;
  return world;
}

class EditorPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    // The process id keeps test processes running at the same time out of each other's directory.
    dir_ = std::filesystem::temp_directory_path() / ("zandrix-editor-picture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "levels");
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // Leave the directory before deleting it, or the process would be left with a working
    // directory that no longer exists.
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(dir_);
  }

  void key(Shell& shell, uint32_t code) {
    platform::InputEvent event;
    event.key = code;
    windowProcedure(shell, platform::inputMessage(event));
  }

  std::filesystem::path home_, dir_;
};

TEST_F(EditorPicture, TheEditorAndItsPieces) {
  testing::FakePlatform fake;
  auto world = sokobanLevel();
  world->levelNumber = 7;
  Shell shell{*world, fake};
  shell.aids.on = true;
  // A separate world from the one in play, stored under the same number as levelNumber.
  shell.built.levels[7] = sokobanLevel();
  openEditor(shell);
  ASSERT_EQ(topScreenName(&shell), "editor");
  // A crate placed below the player, and the frame left on it.
  key(shell, platform::vk::Tab);
  key(shell, platform::vk::Down);
  key(shell, platform::vk::Down);
  key(shell, platform::vk::Return);
  testing::expectMatchesGolden(fake.surface, "editor");
  key(shell, 'P');
  testing::expectMatchesGolden(fake.surface, "editor_pieces");
}

}  // namespace
}  // namespace zandrix
