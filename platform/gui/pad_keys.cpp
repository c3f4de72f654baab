#include "platform/gui/pad_keys.h"

#include <algorithm>

#include "platform/gui/keys.h"

namespace platform {

namespace {

InputEvent keyEvent(InputEvent::Kind kind, uint32_t key) {
  InputEvent event;
  event.kind = kind;
  event.key = key;
  return event;
}

size_t indexOf(PadButton button) { return static_cast<size_t>(button); }

}  // namespace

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
    case PadButton::North: return 0;
  }
  return 0;
}

std::optional<PadButton> standardPadButton(int index) {
  switch (index) {
    case 0: return PadButton::South;
    case 1: return PadButton::East;
    case 2: return PadButton::West;
    case 3: return PadButton::North;
    case 8: return PadButton::Back;
    case 9: return PadButton::Start;
    case 12: return PadButton::Up;
    case 13: return PadButton::Down;
    case 14: return PadButton::Left;
    case 15: return PadButton::Right;
    default: return std::nullopt;
  }
}

PadKeys::Held* PadKeys::find(uint32_t key) {
  auto it = std::find_if(held_.begin(), held_.end(), [key](const Held& h) { return h.key == key; });
  return it == held_.end() ? nullptr : &*it;
}

bool PadKeys::holds(uint32_t key) const {
  return std::any_of(held_.begin(), held_.end(), [key](const Held& h) { return h.key == key; });
}

void PadKeys::press(uint32_t key, std::vector<InputEvent>& out) {
  if (key == 0) return;
  if (Held* h = find(key)) {
    ++h->holders;
    return;
  }
  held_.push_back({key, 1});
  out.push_back(keyEvent(InputEvent::Kind::KeyDown, key));
}

void PadKeys::release(uint32_t key, std::vector<InputEvent>& out) {
  Held* h = find(key);
  if (h == nullptr) return;
  if (--h->holders > 0) return;
  held_.erase(held_.begin() + (h - held_.data()));
  out.push_back(keyEvent(InputEvent::Kind::KeyUp, key));
}

std::vector<InputEvent> PadKeys::button(PadButton button, bool down, PadTarget target) {
  std::vector<InputEvent> out;
  uint32_t& key = buttonKey_[indexOf(button)];
  if (down) {
    if (key != 0) return out;  // a repeated report of a button already down
    key = padKey(button, target);
    press(key, out);
  } else {
    release(key, out);
    key = 0;
  }
  return out;
}

std::vector<InputEvent> PadKeys::stick(bool vertical, int value) {
  std::vector<InputEvent> out;
  uint32_t wanted = 0;
  if (value <= -StickDeadZone) wanted = vertical ? vk::Up : vk::Left;
  if (value >= StickDeadZone) wanted = vertical ? vk::Down : vk::Right;
  uint32_t& key = stickKey_[vertical ? 1 : 0];
  if (wanted == key) return out;
  release(key, out);
  key = wanted;
  press(key, out);
  return out;
}

std::vector<InputEvent> PadKeys::releaseAll() {
  std::vector<InputEvent> out;
  for (const Held& h : held_) out.push_back(keyEvent(InputEvent::Kind::KeyUp, h.key));
  held_.clear();
  buttonKey_.fill(0);
  stickKey_.fill(0);
  return out;
}

}  // namespace platform
