// Game controllers through XInput. The library is looked up when the game
// starts (xinput1_4, the newest, then xinput1_3 and xinput9_1_0), so that the
// game starts and plays by keyboard on a system that has none of them. The
// four slots are read on every poll; a slot with no pad only now and then,
// since asking an empty slot costs the system more than reading a pad.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/pad_keys.h"

namespace platform::win32 {

class XInputPads {
 public:
  XInputPads();
  ~XInputPads();
  XInputPads(const XInputPads&) = delete;
  XInputPads& operator=(const XInputPads&) = delete;

  // The library's file name, empty when none could be loaded.
  const std::string& library() const { return library_; }
  bool available() const { return getState_ != nullptr; }

  // Reads the pads; the keys that changed on the one that plays. While the
  // game is not in front, every pad reads as at rest, so nothing stays held.
  std::vector<InputEvent> poll(PadTarget target, bool inFront);

 private:
  using GetState = unsigned long(__stdcall*)(unsigned long, void*);

  void* module_ = nullptr;  // HMODULE
  GetState getState_ = nullptr;
  std::string library_;
  std::array<bool, 4> connected_{};
  bool askedEmpty_ = false;
  uint32_t lastEmptyAsk_ = 0;  // the system's millisecond count
  PolledPads pads_;
};

}  // namespace platform::win32
