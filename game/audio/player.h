// The mixer as the game and a sound device share it: the game starts sounds
// between ticks while the device pulls samples, often from a thread of its
// own, so every call takes one lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "game/audio/mixer.h"

namespace zandrix::audio {

// Every sound of the game is rendered at this rate: mono, 22050 samples a
// second, so that a tick's sound is the same bytes wherever it is mixed.
constexpr int gameSampleRate = 22050;

class SoundPlayer {
 public:
  explicit SoundPlayer(int sampleRate = gameSampleRate) : mixer_(sampleRate) {}

  int sampleRate() const { return mixer_.sampleRate(); }

  void play(Sound sound, int gain = 256);
  void stopAll();

  void setVolume(int step);
  int volume() const;
  void setMuted(bool muted);
  bool muted() const;

  void mix(std::int16_t* out, std::size_t frames);
  std::vector<std::int16_t> mixTick();

 private:
  mutable std::mutex lock_;
  Mixer mixer_;
};

}  // namespace zandrix::audio
