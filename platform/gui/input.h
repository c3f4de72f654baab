// One input event: what the player did with the keyboard or the mouse. The
// backends decode each key, character and mouse message of the window system
// once into an InputEvent; the boxes and dialogs of the layer handle these
// events, and the window procedure hands the same events to the game's input
// handlers (the play, the menu and the editor), which read nothing else.
//
// The event is kept small and plain so that other devices fit in later: a
// game controller's buttons and a touch screen's taps arrive as further kinds
// with the same fields (a button as `key`, a touch point as the position).
#pragma once

#include <cstdint>

namespace platform {

// Modifier keys held at the moment of the event, as bits of `modifiers`.
namespace modifier {
constexpr uint32_t Shift = 1u << 0;
constexpr uint32_t Control = 1u << 1;
constexpr uint32_t Alt = 1u << 2;
// Not a key: the event came from a game controller's button or stick.
constexpr uint32_t Pad = 1u << 3;
}  // namespace modifier

struct InputEvent {
  enum class Kind {
    KeyDown,    // `key` went down (auto-repeat delivers further KeyDowns)
    KeyUp,      // `key` was released
    Character,  // `character` was typed (the boxes' and dialogs' text fields)
    MouseDown,  // a button went down at (x, y); `rightButton` tells which
    MouseUp,    // a button went up at (x, y)
    MouseMove,  // the mouse moved to (x, y)
  };
  Kind kind = Kind::KeyDown;
  uint32_t key = 0;    // KeyDown, KeyUp: virtual-key code (platform::vk)
  char character = 0;  // Character: printable ASCII typed
  // Mouse events: client coordinates, (0, 0) at the top left. The main
  // window's messages carry them as 16 unsigned bits each, so that a
  // position left of or above the client area arrives as a large value.
  int x = 0;
  int y = 0;
  bool rightButton = false;
  uint32_t modifiers = 0;  // bits of platform::modifier
  // KeyDown: the key was already down, the keyboard repeats it. The menu
  // moves only on fresh presses, so that a key held from play (a direction,
  // Enter that fires) does not run through the menu the moment it opens.
  bool repeat = false;
  // KeyDown, KeyUp from a game controller: the button (a PadButton,
  // platform/gui/pad_keys.h) the key stands for, the stick's directions as
  // the d-pad's; NoPadButton for the keyboard. The game's bindings read it.
  int padButton = NoPadButton;
  static constexpr int NoPadButton = -1;
};

}  // namespace platform
