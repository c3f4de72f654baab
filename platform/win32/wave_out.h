// The game's sound through the system's waveOut interface: a few short
// buffers that a thread of its own refills from the game's source as the
// device finishes each. No device, or a busy one, leaves the game silent.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace platform::win32 {

class WaveOut {
 public:
  // Nothing when no device would open.
  static std::unique_ptr<WaveOut> open(int sampleRate, SoundSource source);
  ~WaveOut();
  WaveOut(const WaveOut&) = delete;
  WaveOut& operator=(const WaveOut&) = delete;

  struct State;

 private:
  explicit WaveOut(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace platform::win32
