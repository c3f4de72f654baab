// The remapping screen driven as a keyboard player and a pad player drive
// it: the keys it binds reach play, what it binds is kept by the layer, and
// it cannot be left while OK or Back has no key.
#include <gtest/gtest.h>

#include "game/shell/bindings.h"
#include "platform/gui/pad_keys.h"
#include "tests/shell/shell_fixture.h"

namespace zandrix::testing {
namespace {

namespace vk = platform::vk;
using platform::InputEvent;
using platform::PadButton;

// Drives the remapping screen through windowProcedure with key, pad and mouse messages, so each
// test takes the same path as real input. Bindings are checked in two places: shell.bindings,
// which play reads, and the text held by the fake layer, which kept() parses back. The highlighted
// cell carries over from one press to the next, so the order of presses in a test decides which
// cell is bound.
class RemapScreenTest : public ShellTest {
 protected:
  // Sends a full tap, press then release, so no key stays held between steps.
  void key(uint32_t code, uint32_t modifiers = 0) {
    InputEvent event;
    event.key = code;
    event.modifiers = modifiers;
    windowProcedure(shell, platform::inputMessage(event));
    event.kind = InputEvent::Kind::KeyUp;
    windowProcedure(shell, platform::inputMessage(event));
  }
  // Sends the press alone, with no release. The button travels both as a key code and as its own
  // index.
  void pad(PadButton button) {
    InputEvent event;
    event.key = platform::padKey(button, platform::PadTarget::Window);
    event.modifiers = platform::modifier::Pad;
    event.padButton = static_cast<int>(button);
    windowProcedure(shell, platform::inputMessage(event));
  }
  void rightClick(int x, int y) { send(platform::MessageType::RightButtonDown, 0, platform::makePoint(x, y)); }
  bool open() const { return topScreenName(&shell) == "remap"; }
  Bindings kept() const { return parseBindings(fake.play.bindings); }
};

TEST_F(RemapScreenTest, TheKeyboardBindsTheFirstCellInTwoPressesAndPlayReadsIt) {
  openRemapScreen(shell);
  key(vk::Return);
  key('A');
  EXPECT_EQ(bindingText(shell.bindings, Action::Left), "A");
  EXPECT_EQ(kept(), shell.bindings) << "the layer keeps it";
  // The highlight stayed on the cell just bound, so one Down reaches the row of Action::Right.
  key(vk::Down);
  key(vk::Return);
  key('D', platform::modifier::Control);
  EXPECT_EQ(bindingText(shell.bindings, Action::Right), "Ctrl+D");
  key(vk::Escape);
  EXPECT_FALSE(open());

  world.started = 1;
  // Built by hand because key() would release A before the held state could be checked.
  InputEvent down;
  down.key = 'A';
  windowProcedure(shell, platform::inputMessage(down));
  EXPECT_EQ(world.keys[keyLeft], 1) << "A holds the left key";
  down.kind = InputEvent::Kind::KeyUp;
  windowProcedure(shell, platform::inputMessage(down));
  EXPECT_EQ(world.keys[keyLeft], 0);
  key(vk::Left);
  EXPECT_EQ(world.keys[keyLeft], 0);
}

TEST_F(RemapScreenTest, APadBindsAPadCellAndTheDefaultsComeBack) {
  openRemapScreen(shell);
  pad(PadButton::Down);
  pad(PadButton::Down);
  pad(PadButton::Down);
  pad(PadButton::Down);  // Fire
  pad(PadButton::Right);
  pad(PadButton::Right);  // its first pad button
  // South opens the cell for binding, and the next button, North, becomes the binding instead of
  // acting on the screen.
  pad(PadButton::South);
  pad(PadButton::North);
  EXPECT_EQ(padBindingText(shell.bindings, Action::Fire), "North");
  EXPECT_EQ(padBindingText(shell.bindings, Action::Undo), "") << "North was undo's";
  pad(PadButton::Right);
  pad(PadButton::Right);  // defaults
  pad(PadButton::South);
  EXPECT_EQ(padBindingText(shell.bindings, Action::Fire), "South");
  EXPECT_EQ(kept().of(Action::Fire), defaultBindings().of(Action::Fire));
  pad(PadButton::East);
  EXPECT_FALSE(open()) << "East goes back";
}

TEST_F(RemapScreenTest, TheScreenStaysWhileOkOrBackHasNoKey) {
  openRemapScreen(shell);
  const int okRow = static_cast<int>(Action::Ok);
  const int backRow = static_cast<int>(Action::Back);
  // Rows are 18 pixels apart: row 0 gives y = 54, row 1 gives 72.
  const auto cellY = [](int row) { return 46 + 18 * row + 8; };
  rightClick(237, cellY(backRow));
  key(vk::Escape);
  EXPECT_TRUE(open()) << "Back has no key: Esc stands in, and the screen stays";
  // Back gets its keys again first, so that the refusals below come from OK alone.
  click(603, cellY(backRow));  // Back's defaults
  rightClick(237, cellY(okRow));
  // The same cell is cleared twice, because OK must have no key left for the next check.
  rightClick(237, cellY(okRow));
  EXPECT_TRUE(unbound(shell.bindings, Action::Ok));
  click(322, 489);  // the "Back" box
  EXPECT_TRUE(open());
  key(vk::Escape);
  EXPECT_TRUE(open());
  // A left click opens the cell for binding, so K is taken as OK's key and Escape can then leave.
  click(237, cellY(okRow));
  key('K');
  key(vk::Escape);
  EXPECT_FALSE(open());
  EXPECT_EQ(bindingText(kept(), Action::Ok), "K");
}

}  // namespace
}  // namespace zandrix::testing
