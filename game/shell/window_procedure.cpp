// The window procedure: the single entry for all activity of the game. Each
// input message is decoded here, once, into the event the handlers read.
#include <optional>

#include "game/shell/shell.h"
#include "platform/platform.h"

namespace zandrix {

namespace {

using platform::InputEvent;
using platform::MessageType;

// Input goes to the game while no menu is up, else to the menu. Esc is the
// shell's own key in every state. The sound's keys act and the key still
// goes where every key goes (a key after death restarts the level, whichever
// it is); a menu that opens or is clicked clicks.
void onInput(Shell& shell, const InputEvent& event) {
  if (screenInput(shell, event)) return;
  // While a replay plays, the keys only watch it.
  if (shell.playback) {
    if (event.kind == InputEvent::Kind::KeyDown || event.kind == InputEvent::Kind::KeyUp) {
      if (event.kind == InputEvent::Kind::KeyDown) soundKey(shell, event.key);
      replayInput(shell, event.kind == InputEvent::Kind::KeyDown, event.key);
    }
    return;
  }
  const bool menuBefore = shell.world.menuShown != 0;
  if (event.kind == InputEvent::Kind::KeyDown && event.key == platform::vk::Escape) {
    onEscape(shell);
  } else if (shell.world.menuShown) {
    if (event.kind == InputEvent::Kind::KeyDown) soundKey(shell, event.key);
    if (event.kind == InputEvent::Kind::MouseDown && !event.rightButton) soundForMenuClick(shell);
    menuInput(shell, event);
  } else {
    if (event.kind == InputEvent::Kind::KeyDown) soundKey(shell, event.key);
    gameInput(shell, event);
  }
  if (!menuBefore && shell.world.menuShown) soundForMenuShown(shell);
}

// Only the close request is ours; every other system command is the layer's.
bool onSysCommand(Shell& shell, uint32_t command) {
  if (command == platform::ScClose) return confirmExit(shell);
  return true;
}

}  // namespace

bool windowProcedure(Shell& shell, const platform::Message& message) {
  if (const std::optional<InputEvent> event = platform::inputEventOf(message)) {
    onInput(shell, *event);
    return false;
  }
  switch (message.type) {
    case MessageType::Destroy:
      shell.layer.postQuit(0);
      return false;
    case MessageType::SysCommand:
      return onSysCommand(shell, message.wParam);
    case MessageType::Timer:
      if (!screenTimer(shell)) onTimer(shell);
      return false;
    default:
      return true;
  }
}

}  // namespace zandrix
