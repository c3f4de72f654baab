// The window procedure: the single entry for all activity of the game.
#include "game/shell/shell.h"
#include "platform/platform.h"

namespace zandrix {

namespace {

using platform::MessageType;

// Input goes to the game while no menu is up, else to the menu.
void route(World& world, InputKind kind) {
  if (world.menuShown) {
    soundForMenu(kind);
    menuInput(world, kind);
  } else {
    gameInput(world, kind);
  }
}

void onKeyDown(World& world, uint32_t key) {
  if (key == platform::vk::Escape) {
    const bool menuBefore = world.menuShown != 0;
    onEscape(world);
    if (!menuBefore && world.menuShown) soundForMenuShown();
  } else {
    // The sound's keys act and still go where every key goes (a key after
    // death restarts the level, whichever it is).
    soundKey(key);
    route(world, InputKind::KeyDown);
  }
}

// Only the close request is ours; every other system command is the layer's.
bool onSysCommand(World& world, uint32_t command) {
  if (command == platform::ScClose) return confirmExit(world);
  return true;
}

void onTimer(World& world) {
  if (!world.paused && !world.levelPassed) tick(world);
}

}  // namespace

bool windowProcedure(const platform::Message& message) {
  // The handlers read the key code and the mouse position from here.
  lastMessage() = LastMessage{message.type, message.wParam, message.lParam};
  World& world = theWorld();
  switch (message.type) {
    case MessageType::Destroy:
      platform::current().postQuit(0);
      return false;
    case MessageType::Paint:
      platform::current().paint();
      return false;
    case MessageType::KeyDown:
      onKeyDown(world, message.wParam);
      return false;
    case MessageType::KeyUp:
      route(world, InputKind::KeyUp);
      return false;
    case MessageType::SysCommand:
      return onSysCommand(world, message.wParam);
    case MessageType::Timer:
      onTimer(world);
      return false;
    case MessageType::MouseMove:
      route(world, InputKind::MouseMove);
      return false;
    case MessageType::LeftButtonDown:
      route(world, InputKind::LeftButton);
      return false;
    case MessageType::RightButtonDown:
      route(world, InputKind::RightButton);
      return false;
  }
  return true;
}

}  // namespace zandrix
