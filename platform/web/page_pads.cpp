#include "platform/web/page_pads.h"

#include <cstdlib>
#include <optional>

namespace platform::web {

namespace {

constexpr int ButtonBits = 32;

bool pressed(uint32_t buttons, int index) { return ((buttons >> index) & 1u) != 0; }

bool stickMoved(int value) { return std::abs(value) >= StickDeadZone; }

// A pad sends input when a button of ours is down or its stick is out of the
// dead zone: a resting pad, or one whose unused buttons are pressed, does not
// take the game from the one that plays.
bool sendsInput(const PadReading& pad) {
  if (!pad.connected) return false;
  for (int index = 0; index < ButtonBits; ++index) {
    if (pressed(pad.buttons, index) && standardPadButton(index)) return true;
  }
  return stickMoved(pad.stickX) || stickMoved(pad.stickY);
}

void append(std::vector<InputEvent>& out, const std::vector<InputEvent>& more) {
  out.insert(out.end(), more.begin(), more.end());
}

}  // namespace

std::vector<InputEvent> PagePads::read(const PadReadings& pads, PadTarget target) {
  std::vector<InputEvent> out;
  anyConnected_ = false;
  for (const PadReading& pad : pads) anyConnected_ = anyConnected_ || pad.connected;
  if (playing_ >= 0 && !pads[static_cast<size_t>(playing_)].connected) append(out, letGo());
  if (playing_ < 0) {
    for (int slot = 0; slot < PadSlots; ++slot) {
      if (!sendsInput(pads[static_cast<size_t>(slot)])) continue;
      playing_ = slot;
      last_ = PadReading{true, 0, 0, 0};
      break;
    }
  }
  if (playing_ >= 0) append(out, changes(pads[static_cast<size_t>(playing_)], target));
  return out;
}

std::vector<InputEvent> PagePads::changes(const PadReading& now, PadTarget target) {
  // The stick first: a direction passed from the d-pad to the stick in one
  // reading stays held.
  std::vector<InputEvent> out = keys_.stick(false, now.stickX);
  append(out, keys_.stick(true, now.stickY));
  for (int index = 0; index < ButtonBits; ++index) {
    const bool down = pressed(now.buttons, index);
    if (down == pressed(last_.buttons, index)) continue;
    if (const std::optional<PadButton> button = standardPadButton(index)) {
      append(out, keys_.button(*button, down, target));
    }
  }
  last_ = now;
  return out;
}

std::vector<InputEvent> PagePads::letGo() {
  playing_ = -1;
  last_ = PadReading{};
  return keys_.releaseAll();
}

}  // namespace platform::web
