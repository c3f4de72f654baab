#include "game/audio/mixer.h"

#include <algorithm>
#include <cstdlib>

namespace zandrix::audio {
namespace {

// The master gain of each volume step, 256 = the designed level.
constexpr std::array<std::int32_t, volumeSteps> stepGain = {0, 64, 128, 192, 256};

// The limiter holds the sum below this level; it lets the gain back up by
// this much a sample (about 0.1 s from the deepest cut at 24000 Hz).
constexpr std::int32_t ceiling = 32000;
constexpr std::int32_t releasePerSample = 28;

}  // namespace

Mixer::Mixer(int sampleRate) : rate_(sampleRate) {}

// Each sound is one vector of the bank's own: rendering one leaves the
// samples that voices are playing from where they are.
const std::vector<std::int16_t>& Mixer::samplesOf(Sound sound) {
  const auto i = static_cast<std::size_t>(sound);
  if (!rendered_[i]) {
    bank_[i] = renderNotes(soundNotes(sound), rate_);
    rendered_[i] = true;
  }
  return bank_[i];
}

void Mixer::play(Sound sound, int gain) {
  if (sound >= Sound::Count) return;
  const auto& samples = samplesOf(sound);
  Voice* slot = nullptr;
  for (Voice& v : voices_)
    if (v.samples && v.sound == sound && v.startedAt == generation_) slot = &v;
  if (!slot)
    for (Voice& v : voices_)
      if (!v.samples) { slot = &v; break; }
  if (!slot)
    slot = &*std::min_element(voices_.begin(), voices_.end(),
                              [](const Voice& a, const Voice& b) { return a.startedAt < b.startedAt; });
  *slot = Voice{&samples, 0, std::clamp(gain, 0, 1024), generation_, sound};
}

void Mixer::stopAll() { voices_.fill(Voice{}); }

void Mixer::setVolume(int step) { volume_ = std::clamp(step, 0, volumeSteps - 1); }

int Mixer::activeVoices() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.samples; }));
}

void Mixer::mix(std::int16_t* out, std::size_t frames) {
  ++generation_;
  // Muting only zeroes the master gain, so voices still advance and end on time.
  const std::int32_t master = muted_ ? 0 : stepGain[static_cast<std::size_t>(volume_)];
  for (std::size_t i = 0; i < frames; ++i) {
    std::int32_t sum = 0;
    for (Voice& v : voices_) {
      if (!v.samples) continue;
      // A gain of at most 1024 keeps a voice within 131072, so 24 voices stay near 3.1 million,
      // and that times a master of 256 still fits 32 bits.
      sum += (*v.samples)[v.position] * v.gain / 256;
      if (++v.position >= v.samples->size()) v = Voice{};
    }
    sum = sum * master / 256;
    const std::int32_t magnitude = std::abs(sum);
    // A sum of 64000 sets the gain to 32768, one half, so this same sample already comes out at
    // 32000.
    if (magnitude > 0 && static_cast<std::int64_t>(magnitude) * limiterGain_ > std::int64_t{ceiling} * 65536)
      limiterGain_ = static_cast<std::int32_t>(std::int64_t{ceiling} * 65536 / magnitude);
    const auto limited = static_cast<std::int32_t>(static_cast<std::int64_t>(sum) * limiterGain_ / 65536);
    out[i] = static_cast<std::int16_t>(std::clamp(limited, -32767, 32767));
    limiterGain_ = std::min(limiterGain_ + releasePerSample, 65536);
  }
}

std::vector<std::int16_t> Mixer::mixTick() {
  const std::uint64_t perMille = static_cast<std::uint64_t>(rate_) * tickMilliseconds;
  // Both ends come from the running tick count, so rounding never builds up: at 22050 Hz the first
  // tick ends at 661 and the second at 1323, giving 661 and then 662 samples.
  const std::uint64_t end = (ticksMixed_ + 1) * perMille / 1000;
  const std::uint64_t begin = ticksMixed_ * perMille / 1000;
  ++ticksMixed_;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(end - begin));
  mix(samples.data(), samples.size());
  return samples;
}

}  // namespace zandrix::audio
