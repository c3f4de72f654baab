// The remapping screen as a player sees it: the default keys, and a cell
// waiting for its key with a binding changed beside it.
#include <gtest/gtest.h>

#include "game/shell/shell.h"
#include "tests/render/fixtures.h"
#include "tests/render/golden.h"

namespace zandrix {
namespace {

using testing::FakePlatform;

platform::Message clickAt(int x, int y) {
  return platform::Message{platform::MessageType::LeftButtonDown, 0, platform::makePoint(x, y)};
}

TEST(RemapScreen, Pictures) {
  FakePlatform fake;
  auto world = testing::emptyWorld();
  Shell shell{*world, fake};
  shell.aids.on = true;
  openRemapScreen(shell);
  testing::expectMatchesGolden(fake.surface, "remap_screen");

  bindKey(shell.bindings, Action::Left, 1, {'A', false});
  windowProcedure(shell, clickAt(330, 72));  // Right's second key
  testing::expectMatchesGolden(fake.surface, "remap_screen_waiting");
  EXPECT_EQ(topScreenName(&shell), "remap");
}

}  // namespace
}  // namespace zandrix
