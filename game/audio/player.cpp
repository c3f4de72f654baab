/*
 * Passes calls on to the one Mixer while holding the mutex, so a start, stop or volume change
 * falls between two mixes, never inside one. The methods here don't call each other, because the
 * mutex can't be locked twice by one thread.
 */
#include "game/audio/player.h"

namespace zandrix::audio {

void SoundPlayer::play(Sound sound, int gain) {
  std::lock_guard hold(lock_);
  mixer_.play(sound, gain);
}

void SoundPlayer::stopAll() {
  std::lock_guard hold(lock_);
  mixer_.stopAll();
}

void SoundPlayer::setVolume(int step) {
  std::lock_guard hold(lock_);
  mixer_.setVolume(step);
}

int SoundPlayer::volume() const {
  std::lock_guard hold(lock_);
  return mixer_.volume();
}

void SoundPlayer::setMuted(bool muted) {
  std::lock_guard hold(lock_);
  mixer_.setMuted(muted);
}

bool SoundPlayer::muted() const {
  std::lock_guard hold(lock_);
  return mixer_.muted();
}

void SoundPlayer::mix(std::int16_t* out, std::size_t frames) {
  std::lock_guard hold(lock_);
  mixer_.mix(out, frames);
}

std::vector<std::int16_t> SoundPlayer::mixTick() {
  std::lock_guard hold(lock_);
  return mixer_.mixTick();
}

}  // namespace zandrix::audio
