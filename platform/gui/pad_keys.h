// A game controller read as keys. Each backend reports the controller's
// buttons and its left stick in these terms; PadKeys turns them into the key
// presses and releases the game and the layer's boxes already understand, so
// that the rules and the views never learn that a pad exists.
//
// In play: the d-pad and the left stick are the arrows, South fires (Enter),
// West and East set or detonate a bomb (Space), Start is Esc and Back is F1;
// North undoes the last push (Backspace), the right shoulder redoes it
// (Ctrl+Y) and the left shoulder mutes the sound (M).
// In the layer's boxes and dialogs: the d-pad is the arrows, South chooses
// (Enter) and East goes back (Esc). The main window's events carry
// modifier::Pad, so that the game's menu can take East as going back too.
//
// A backend that reads its pads by polling (XInput) hands each reading to
// PolledPads, which finds the pad that plays and gives the keys that changed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gui/input.h"

namespace platform {

enum class PadButton {
  South, East, West, North, Back, Start, Up, Down, Left, Right, LeftShoulder, RightShoulder
};
constexpr size_t PadButtonCount = static_cast<size_t>(PadButton::RightShoulder) + 1;

// The buttons' names as settings files write them ("South", "LeftShoulder");
// padButtonOfName is none for a word that names no button (any case).
std::string_view padButtonName(PadButton button);
std::optional<PadButton> padButtonOfName(std::string_view name);

// Where the pad's presses go: the main window's play and menu, or a box.
enum class PadTarget { Window, View };

// The key a button stands for, 0 for none, and the modifiers it comes with.
uint32_t padKey(PadButton button, PadTarget target);
uint32_t padModifiers(PadButton button, PadTarget target);

// A stick axis, -32768 ... 32767 as the controllers report it, counts only
// beyond the dead zone: a resting stick never drifts the player.
constexpr int StickDeadZone = 12000;

// One reading of a pad: the buttons held, as bits 1 << PadButton, and the
// left stick with y growing downwards, as SDL reports it.
struct PadState {
  uint32_t buttons = 0;
  int stickX = 0;
  int stickY = 0;
};

constexpr uint32_t padBit(PadButton button) { return 1u << static_cast<unsigned>(button); }

// A pad sends input when a button is down or its stick beyond the dead zone.
bool sendsInput(const PadState& state);

// XInput's reading (XINPUT_GAMEPAD's wButtons, sThumbLX, sThumbLY; its y
// grows upwards) in our terms. The triggers and the right stick are not used.
PadState padStateOfXInput(uint16_t buttons, int16_t thumbX, int16_t thumbY);

// A reading in the standard layout that browsers report pads in (bit i: the
// Gamepad API's buttons[i] is pressed; the left stick scaled to our range,
// y growing downwards as there) in our terms. The triggers, the sticks'
// presses and the home button are not used; the stick is held in range.
PadState padStateOfStandardLayout(uint32_t buttons, int stickX, int stickY);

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
  // The changes from the last reading followed to this one.
  std::vector<InputEvent> follow(const PadState& now, PadTarget target);
  bool holds(uint32_t key) const;

 private:
  struct Held {
    uint32_t key = 0;
    int holders = 0;
    uint32_t modifiers = 0;
    PadButton button = PadButton::South;  // the first holder's
  };
  void press(uint32_t key, uint32_t modifiers, PadButton button, std::vector<InputEvent>& out);
  void release(uint32_t key, std::vector<InputEvent>& out);
  Held* find(uint32_t key);

  std::vector<Held> held_;
  // The key each button went down as, so that its release matches its press
  // even when the target changed in between.
  std::array<uint32_t, PadButtonCount> buttonKey_{};
  // The key each stick axis holds: [0] horizontal, [1] vertical.
  std::array<uint32_t, 2> stickKey_{};
  PadState last_;
};

// Pads read by polling, in numbered slots. The first pad that sends input
// plays; the others are ignored until it is gone, and a pad that goes lets
// go of every key it held.
class PolledPads {
 public:
  // One slot's reading; none when no pad is connected there.
  std::vector<InputEvent> reading(int slot, const std::optional<PadState>& state, PadTarget target);
  int playing() const { return playing_; }

 private:
  int playing_ = -1;
  PadKeys keys_;
};

}  // namespace platform
