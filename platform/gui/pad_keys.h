// A game controller read as keys. Each backend reports the controller's
// buttons and its left stick in these terms; PadKeys turns them into the key
// presses and releases the game and the layer's boxes already understand, so
// that the rules and the views never learn that a pad exists.
//
// In play: the d-pad and the left stick are the arrows, South fires (Enter),
// West and East set or detonate a bomb (Space), Start is Esc and Back is F1.
// In the layer's boxes and dialogs: the d-pad is the arrows, South chooses
// (Enter) and East goes back (Esc). The main window's events carry
// modifier::Pad, so that the game's menu can take East as going back too.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gui/input.h"

namespace platform {

enum class PadButton { South, East, West, North, Back, Start, Up, Down, Left, Right };

// Where the pad's presses go: the main window's play and menu, or a box.
enum class PadTarget { Window, View };

// The key a button stands for, 0 for none.
uint32_t padKey(PadButton button, PadTarget target);

// A button of the standard layout that browsers report pads in (the Gamepad
// API's buttons[index]), as ours; none for the buttons we do not use (the
// shoulders, the triggers, the sticks' presses, the home button).
std::optional<PadButton> standardPadButton(int index);

// A stick axis, -32768 ... 32767 as the controllers report it, counts only
// beyond the dead zone: a resting stick never drifts the player.
constexpr int StickDeadZone = 12000;

// The keys of one pad, each held by its button or by the stick, and the
// events that the changes make. A key held twice (d-pad and stick) goes up
// only when both let go.
class PadKeys {
 public:
  std::vector<InputEvent> button(PadButton button, bool down, PadTarget target);
  // The stick's position on one axis: false horizontal, true vertical.
  std::vector<InputEvent> stick(bool vertical, int value);
  // Every key the pad holds goes up: the pad was pulled out.
  std::vector<InputEvent> releaseAll();
  bool holds(uint32_t key) const;

 private:
  struct Held {
    uint32_t key = 0;
    int holders = 0;
  };
  void press(uint32_t key, std::vector<InputEvent>& out);
  void release(uint32_t key, std::vector<InputEvent>& out);
  Held* find(uint32_t key);

  std::vector<Held> held_;
  // The key each button went down as, so that its release matches its press
  // even when the target changed in between.
  std::array<uint32_t, 10> buttonKey_{};
  // The key each stick axis holds: [0] horizontal, [1] vertical.
  std::array<uint32_t, 2> stickKey_{};
};

}  // namespace platform
