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
  const bool keyDown = event.kind == InputEvent::Kind::KeyDown;
  const bool leaving = matches(shell.bindings, event, Action::Menu) ||
                       (shell.world.menuShown && !shell.playback && matches(shell.bindings, event, Action::Back));
  // While a replay plays, the keys only watch it.
  if (shell.playback) {
    if (keyDown || event.kind == InputEvent::Kind::KeyUp) {
      if (keyDown) soundKey(shell, event);
      // The player's Esc ends it; the keyboard's, bound elsewhere, does not.
      const uint32_t key = leaving ? platform::vk::Escape : event.key == platform::vk::Escape ? 0 : event.key;
      replayInput(shell, keyDown, key);
    }
    return;
  }
  const bool menuBefore = shell.world.menuShown != 0;
  if (keyDown && leaving) {
    onEscape(shell);
  } else if (shell.world.menuShown) {
    if (keyDown) soundKey(shell, event);
    if (event.kind == InputEvent::Kind::MouseDown && !event.rightButton) soundForMenuClick(shell);
    menuInput(shell, event);
  } else {
    if (keyDown) soundKey(shell, event);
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

void tellWhereTabGoes(Shell& shell) {
  const bool inPlay = shell.screens.empty() && !shell.playback && shell.world.menuShown == 0 && shell.awaiting.empty();
  if (shell.tabToldGames == !inPlay) return;
  shell.tabToldGames = !inPlay;
  shell.layer.tabIsGames(!inPlay);
}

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
