// The mixer: up to `voiceCount` sounds at once, summed in integers, a master
// volume in five steps and mute, and a limiter that lowers the level at
// once when the sum would leave the 16-bit range and lets it rise again
// slowly, so that any number of sounds together never clips.
//
// Everything is integer arithmetic in a fixed order, so one run's sound is
// the same bytes on every system (the headless program renders it tick for
// tick).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/audio/effects.h"

namespace zandrix::audio {

constexpr int volumeSteps = 5;    // volume 0..4; 4 is full
constexpr int defaultVolume = 3;
constexpr int tickMilliseconds = 30;

class Mixer {
 public:
  static constexpr int voiceCount = 24;

  explicit Mixer(int sampleRate);

  int sampleRate() const { return rate_; }

  // Starts `sound` at `gain` (256 = as designed). The same sound started
  // again in the same tick is not doubled: it only restarts.
  void play(Sound sound, int gain = 256);
  void stopAll();

  void setVolume(int step);  // clamped to 0..volumeSteps-1
  int volume() const { return volume_; }
  void setMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }

  // Mixes the next `frames` samples into `out` (replacing its contents).
  void mix(std::int16_t* out, std::size_t frames);

  // The samples of the next 30 ms tick: 720 at 24000 Hz; at rates that do
  // not divide evenly the ticks' lengths alternate so that none drifts.
  std::vector<std::int16_t> mixTick();

  // Voices sounding now, and the limiter's gain (65536 = no reduction).
  int activeVoices() const;
  std::int32_t limiterGain() const { return limiterGain_; }

 private:
  struct Voice {
    const std::vector<std::int16_t>* samples = nullptr;
    std::size_t position = 0;
    std::int32_t gain = 0;
    std::uint32_t startedAt = 0;  // mix generation, for stealing the oldest
    Sound sound = Sound::Count;
  };

  // A sound is rendered when it is first played: most runs play few of them.
  const std::vector<std::int16_t>& samplesOf(Sound sound);

  int rate_;
  SoundBank bank_;
  std::array<bool, soundCount> rendered_{};
  std::array<Voice, voiceCount> voices_{};
  std::uint32_t generation_ = 0;
  std::uint64_t ticksMixed_ = 0;
  int volume_ = defaultVolume;
  bool muted_ = false;
  std::int32_t limiterGain_ = 65536;
};

}  // namespace zandrix::audio
