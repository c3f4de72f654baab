/*
 * Turns game controller readings into key-down and key-up events. Two converters bring the XInput
 * and standard layouts into one PadState. PolledPads picks the slot that plays and hands its
 * readings to PadKeys::follow, which compares each with the last one and sends the differences
 * through button and stick. Both end in press and release, which count the holders of a key, so
 * that two sources of one key make one key-down and one key-up.
 */
#include "platform/gui/pad_keys.h"

#include <algorithm>

#include "platform/gui/keys.h"

namespace platform {

namespace {

InputEvent keyEvent(InputEvent::Kind kind, uint32_t key, uint32_t modifiers, PadButton button) {
  InputEvent event;
  event.kind = kind;
  event.key = key;
  event.modifiers = modifiers;
  event.padButton = static_cast<int>(button);
  return event;
}

size_t indexOf(PadButton button) { return static_cast<size_t>(button); }

// Must stay in the order of PadButton: the lookups below turn an index into a button and back by a
// cast.
constexpr std::string_view buttonNames[PadButtonCount] = {
    "South", "East", "West", "North", "Back", "Start", "Up", "Down", "Left", "Right",
    "LeftShoulder", "RightShoulder"};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string_view padButtonName(PadButton button) {
  const size_t index = indexOf(button);
  // A value outside the enum gives an empty name instead of reading past the table.
  return index < PadButtonCount ? buttonNames[index] : std::string_view{};
}

std::optional<PadButton> padButtonOfName(std::string_view name) {
  for (size_t i = 0; i < PadButtonCount; ++i) {
    if (sameIgnoringCase(name, buttonNames[i])) return static_cast<PadButton>(i);
  }
  return std::nullopt;
}

// In play, East and West both give Space, so one key can have two buttons holding it. A 0 is
// passed on to press, which ignores it.
uint32_t padKey(PadButton button, PadTarget target) {
  switch (button) {
    case PadButton::Up: return vk::Up;
    case PadButton::Down: return vk::Down;
    case PadButton::Left: return vk::Left;
    case PadButton::Right: return vk::Right;
    case PadButton::South: return vk::Return;
    case PadButton::East: return target == PadTarget::View ? vk::Escape : vk::Space;
    case PadButton::West: return target == PadTarget::View ? 0 : vk::Space;
    case PadButton::Start: return target == PadTarget::View ? 0 : vk::Escape;
    case PadButton::Back: return target == PadTarget::View ? 0 : vk::F1;
    case PadButton::North: return target == PadTarget::View ? 0 : vk::Back;
    case PadButton::RightShoulder: return target == PadTarget::View ? 0 : 'Y';
    case PadButton::LeftShoulder: return target == PadTarget::View ? 0 : 'M';
  }
  return 0;
}

uint32_t padModifiers(PadButton button, PadTarget target) {
  // Redo is Ctrl+Y on the keyboard.
  return button == PadButton::RightShoulder && target == PadTarget::Window ? modifier::Control : 0;
}

bool sendsInput(const PadState& state) {
  // The edge itself counts, as in PadKeys::stick: 12000 is input, 11999 is not.
  const auto beyond = [](int value) { return value <= -StickDeadZone || value >= StickDeadZone; };
  return state.buttons != 0 || beyond(state.stickX) || beyond(state.stickY);
}

PadState padStateOfXInput(uint16_t buttons, int16_t thumbX, int16_t thumbY) {
  // XINPUT_GAMEPAD_* bits, as the system's header gives them.
  struct Bit {
    uint16_t xinput;
    PadButton button;
  };
  static constexpr Bit bits[] = {
      {0x0001, PadButton::Up},           {0x0002, PadButton::Down},
      {0x0004, PadButton::Left},         {0x0008, PadButton::Right},
      {0x0010, PadButton::Start},        {0x0020, PadButton::Back},
      {0x0100, PadButton::LeftShoulder}, {0x0200, PadButton::RightShoulder},
      {0x1000, PadButton::South},        {0x2000, PadButton::East},
      {0x4000, PadButton::West},         {0x8000, PadButton::North},
  };
  PadState state;
  for (const Bit& bit : bits) {
    // Bits missing from the table are dropped. For example 0x1001 is Up and South, which become 1
    // << 6 and 1 << 0, together 0x41.
    if ((buttons & bit.xinput) != 0) state.buttons |= padBit(bit.button);
  }
  state.stickX = thumbX;
  // Upwards is negative here; -32768 turned round is kept within the range.
  state.stickY = thumbY == -32768 ? 32767 : -thumbY;
  return state;
}

PadState padStateOfStandardLayout(uint32_t buttons, int stickX, int stickY) {
  // The standard layout's buttons[index].
  struct Bit {
    int index;
    PadButton button;
  };
  static constexpr Bit bits[] = {
      {0, PadButton::South},        {1, PadButton::East},          {2, PadButton::West},
      {3, PadButton::North},        {4, PadButton::LeftShoulder},  {5, PadButton::RightShoulder},
      {8, PadButton::Back},         {9, PadButton::Start},         {12, PadButton::Up},
      {13, PadButton::Down},        {14, PadButton::Left},         {15, PadButton::Right},
  };
  PadState state;
  for (const Bit& bit : bits) {
    // Here the table holds bit positions, not masks: 0x1001 has bits 0 and 12 set, South and Up,
    // and again gives 0x41.
    if (((buttons >> bit.index) & 1u) != 0) state.buttons |= padBit(bit.button);
  }
  state.stickX = std::clamp(stickX, -32768, 32767);
  state.stickY = std::clamp(stickY, -32768, 32767);
  return state;
}

// The pointer leads into held_, so it is good only until an entry is added or erased.
PadKeys::Held* PadKeys::find(uint32_t key) {
  auto it = std::find_if(held_.begin(), held_.end(), [key](const Held& h) { return h.key == key; });
  return it == held_.end() ? nullptr : &*it;
}

bool PadKeys::holds(uint32_t key) const {
  return std::any_of(held_.begin(), held_.end(), [key](const Held& h) { return h.key == key; });
}

void PadKeys::press(uint32_t key, uint32_t modifiers, PadButton button, std::vector<InputEvent>& out) {
  if (key == 0) return;
  if (Held* h = find(key)) {
    // A further holder makes no event, and the entry keeps the modifiers and button of the first.
    ++h->holders;
    return;
  }
  held_.push_back({key, 1, modifiers, button});
  out.push_back(keyEvent(InputEvent::Kind::KeyDown, key, modifiers, button));
}

void PadKeys::release(uint32_t key, std::vector<InputEvent>& out) {
  Held* h = find(key);
  // Reached in normal use: button and stick also release a key of 0, which is never in held_.
  if (h == nullptr) return;
  if (--h->holders > 0) return;
  // Copied before the erase, since h points at the entry being removed. The key-up thus carries
  // the same modifiers and button as the key-down, even if another holder let go last.
  const Held gone = *h;
  held_.erase(held_.begin() + (h - held_.data()));
  out.push_back(keyEvent(InputEvent::Kind::KeyUp, key, gone.modifiers, gone.button));
}

// The target matters only on the way down. If East goes down in play as Space and comes up while a
// box is open, the stored key makes that a Space key-up, not an Esc one.
std::vector<InputEvent> PadKeys::button(PadButton button, bool down, PadTarget target) {
  std::vector<InputEvent> out;
  uint32_t& key = buttonKey_[indexOf(button)];
  if (down) {
    if (key != 0) return out;  // a repeated report of a button already down
    key = padKey(button, target);
    press(key, padModifiers(button, target), button, out);
  } else {
    release(key, out);
    key = 0;
  }
  return out;
}

std::vector<InputEvent> PadKeys::stick(bool vertical, int value) {
  std::vector<InputEvent> out;
  uint32_t wanted = 0;
  PadButton direction = PadButton::Up;
  if (value <= -StickDeadZone) {
    wanted = vertical ? vk::Up : vk::Left;
    direction = vertical ? PadButton::Up : PadButton::Left;
  }
  if (value >= StickDeadZone) {
    wanted = vertical ? vk::Down : vk::Right;
    direction = vertical ? PadButton::Down : PadButton::Right;
  }
  uint32_t& key = stickKey_[vertical ? 1 : 0];
  // Further movement in the same direction, or within the dead zone, makes no events.
  if (wanted == key) return out;
  // The old direction goes up before the new one goes down: a swing from -20000 to 20000 on the
  // horizontal axis gives Left up, then Right down.
  release(key, out);
  key = wanted;
  press(key, 0, direction, out);
  return out;
}

// Makes one key-up for a key however many holders it has. Clearing last_ as well means the next
// reading is compared with a pad at rest, so buttons held then count as new presses.
std::vector<InputEvent> PadKeys::releaseAll() {
  std::vector<InputEvent> out;
  for (const Held& h : held_) out.push_back(keyEvent(InputEvent::Kind::KeyUp, h.key, h.modifiers, h.button));
  held_.clear();
  buttonKey_.fill(0);
  stickKey_.fill(0);
  last_ = PadState{};
  return out;
}

std::vector<InputEvent> PadKeys::follow(const PadState& now, PadTarget target) {
  std::vector<InputEvent> out;
  const auto append = [&out](std::vector<InputEvent> events) {
    out.insert(out.end(), events.begin(), events.end());
  };
  // Buttons come before the stick. If one reading lets go of the d-pad's Left and pushes the stick
  // left, Left goes up and then down again.
  for (size_t i = 0; i < PadButtonCount; ++i) {
    const auto each = static_cast<PadButton>(i);
    const bool was = (last_.buttons & padBit(each)) != 0;
    const bool is = (now.buttons & padBit(each)) != 0;
    if (was != is) append(button(each, is, target));
  }
  // Passed on at every reading, since stick itself drops a direction that has not changed.
  append(stick(false, now.stickX));
  append(stick(true, now.stickY));
  // Stored last, because the loop above still needs the earlier reading.
  last_ = now;
  return out;
}

std::vector<InputEvent> PolledPads::reading(int slot, const std::optional<PadState>& state,
                                            PadTarget target) {
  if (!state) {
    // An empty slot matters only if its pad was the one playing. After that, playing_ is -1 and
    // the next reading with input, from whichever slot, takes over.
    if (slot != playing_) return {};
    playing_ = -1;
    return keys_.releaseAll();
  }
  // Chosen before follow is called, so the press that makes a pad the playing one is also sent as
  // a key. A pad at rest is not chosen.
  if (playing_ < 0 && sendsInput(*state)) playing_ = slot;
  if (slot != playing_) return {};
  return keys_.follow(*state, target);
}

}  // namespace platform
