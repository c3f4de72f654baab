// The game controllers the page reads from the browser (the Gamepad API, in
// its standard layout), turned into the keys of the pad mapping. The browser
// tells nothing when a button changes: the layer reads every pad's state on
// each round of its loop and this class makes the presses and releases of
// the differences. The first pad that sends input plays; the others are not
// heard until it is gone, and one that goes lets go of every key it held.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gui/input.h"
#include "platform/gui/pad_keys.h"

namespace platform::web {

// One pad as the page reads it.
struct PadReading {
  bool connected = false;
  uint32_t buttons = 0;  // bit i: the standard layout's buttons[i] is pressed
  int stickX = 0;        // the left stick, -32768 ... 32767 as the pads report it
  int stickY = 0;
  bool operator==(const PadReading&) const = default;
};

constexpr int PadSlots = 4;
using PadReadings = std::array<PadReading, PadSlots>;

class PagePads {
 public:
  // The key events that the pads' change since the last reading makes, for
  // the main window or a box (target).
  std::vector<InputEvent> read(const PadReadings& pads, PadTarget target);
  // Every key the playing pad holds goes up, and the next pad to send input
  // plays (the page lost the player's attention).
  std::vector<InputEvent> letGo();
  bool anyConnected() const { return anyConnected_; }
  int playing() const { return playing_; }

 private:
  std::vector<InputEvent> changes(const PadReading& now, PadTarget target);

  PadKeys keys_;
  int playing_ = -1;
  PadReading last_;  // the playing pad's last reading
  bool anyConnected_ = false;
};

}  // namespace platform::web
