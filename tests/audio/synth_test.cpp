/*
 * Checks the game's sound from single waves up to the mixed output, by measuring the rendered
 * 16-bit samples. A few helpers turn a run of samples into a peak, a level, a pitch or a share of
 * high-frequency energy, and the tests hold those figures to ranges or compare them between
 * sounds. The effect tests render the whole bank with renderSounds and index it by Sound, so a
 * sound's enum value is also its place in the bank. The mixer tests play sounds first and then
 * pull samples, since time in a Mixer moves on only as it is mixed. The last test takes samples
 * through the WAV writer and back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/audio/effects.h"
#include "game/audio/mixer.h"
#include "game/audio/player.h"
#include "game/audio/synth.h"
#include "game/audio/wav.h"

namespace zandrix::audio {
namespace {

constexpr int rate = gameSampleRate;

// Works in int because the magnitude of -32768 is 32768, one more than a 16-bit sample can hold.
// No samples give 0.
int peakOf(const std::vector<std::int16_t>& s) {
  int peak = 0;
  for (auto v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

// Takes 10 times the logarithm of the mean square, which equals 20 times that of the amplitude: a
// steady 16384 gives about -6 dB. Silence gives minus infinity, and an empty vector has no mean,
// so callers must pass at least one sample.
double rmsDbfs(const std::vector<std::int16_t>& s) {
  double sum = 0;
  for (auto v : s) sum += static_cast<double>(v) * v;
  return 10.0 * std::log10(sum / static_cast<double>(s.size()) / (32767.0 * 32767.0));
}

// Upward zero crossings a second: the pitch of a plain periodic wave.
double pitchOf(const std::vector<std::int16_t>& s, int sampleRate) {
  int crossings = 0;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
  // The count is whole, so the answer moves in steps of sampleRate / size: one second resolves 1
  // Hz, a tenth of a second only 10 Hz. The tolerances of the callers allow for this.
  return crossings * static_cast<double>(sampleRate) / static_cast<double>(s.size());
}

// The share of a sound's energy above `hz`, from the spectra of its
// successive 512-sample stretches (a plain DFT with a Hann window).
double shareAbove(const std::vector<std::int16_t>& s, int sampleRate, double hz) {
  constexpr std::size_t n = 512;
  std::vector<double> window(n), cosines(n), sines(n);
  for (std::size_t i = 0; i < n; ++i) {
    // The window fades each stretch to zero at its ends; without it the cut edges would spread a
    // low tone's energy into the high bins and raise the share.
    window[i] = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / n);
    cosines[i] = std::cos(2 * M_PI * static_cast<double>(i) / n);
    sines[i] = std::sin(2 * M_PI * static_cast<double>(i) / n);
  }
  double above = 0, all = 0;
  // Stretches do not overlap, and a tail of fewer than 512 samples is left out.
  for (std::size_t start = 0; start + n <= s.size(); start += n) {
    // Bin 0, the constant offset, is skipped because it is not sound; bins above n / 2 only mirror
    // the lower ones for real samples.
    for (std::size_t k = 1; k <= n / 2; ++k) {
      double re = 0, im = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const double v = s[start + i] * window[i];
        // Sine and cosine repeat every n steps, so the tables of one turn serve each bin: i = 100
        // and k = 10 give 1000, which wraps to entry 488.
        re += v * cosines[(i * k) % n];
        im -= v * sines[(i * k) % n];
      }
      const double power = re * re + im * im;
      all += power;
      if (static_cast<double>(k) * sampleRate / n > hz) above += power;
    }
  }
  // Silence, or a sound shorter than one stretch, has no energy counted and gives 0 instead of
  // dividing by zero.
  return all > 0 ? above / all : 0;
}

// The level of the loudest 50 ms of a sound, in dB of full scale.
double loudestDbfs(const std::vector<std::int16_t>& s, int sampleRate) {
  const std::size_t n = static_cast<std::size_t>(sampleRate / 20);
  double loudest = -200;
  // Stretches advance by a quarter of their length, so a short burst that straddles one stretch
  // falls mostly within another. A sound shorter than 50 ms never enters the loop and gives the
  // floor of -200.
  for (std::size_t start = 0; start + n <= s.size(); start += n / 4)
    loudest = std::max(loudest, rmsDbfs({s.begin() + static_cast<std::ptrdiff_t>(start),
                                         s.begin() + static_cast<std::ptrdiff_t>(start + n)}));
  return loudest;
}

TEST(Synth, SineApproximationIsClose) {
  // The argument counts turns, not radians, so the range covers six full turns, with negative
  // phases and wraps past one turn.
  for (double x = -3.0; x <= 3.0; x += 0.001)
    ASSERT_NEAR(sineTurns(static_cast<float>(x)), std::sin(2 * M_PI * x), 1e-4) << x;
}

TEST(Synth, SteadyWavesSoundAtTheirPitch) {
  for (Wave wave : {Wave::Square, Wave::Triangle, Wave::Saw, Wave::Sine}) {
    for (float hz : {110.0f, 440.0f, 1760.0f}) {
      EffectParams p;
      p.wave = wave;
      // Equal start and end pitch means no slide, and with no attack or decay the sound lasts
      // exactly the one second of sustain, so the crossings counted are the pitch in Hz.
      p.startHz = p.endHz = hz;
      p.attack = 0;
      p.sustain = 1.0f;
      p.decay = 0;
      const auto samples = renderEffect(p, rate);
      EXPECT_EQ(samples.size(), static_cast<std::size_t>(rate));
      // One percent plus 1 Hz: 110 Hz may be off by 2.1 Hz, 1760 Hz by 18.6 Hz. The extra 1 covers
      // a crossing lost at an edge.
      EXPECT_NEAR(pitchOf(samples, rate), hz, hz * 0.01 + 1) << static_cast<int>(wave);
    }
  }
}

TEST(Synth, SlideEnvelopeAndFiltersShapeTheSound) {
  EffectParams p;
  p.wave = Wave::Sine;
  p.startHz = 200;
  p.endHz = 800;
  p.attack = 0;
  p.sustain = 1.0f;
  p.decay = 0;
  const auto slide = renderEffect(p, rate);
  const std::vector<std::int16_t> first(slide.begin(), slide.begin() + rate / 10);
  const std::vector<std::int16_t> last(slide.end() - rate / 10, slide.end());
  // An even slide from 200 to 800 Hz in one second averages 230 Hz over its first tenth and 770 Hz
  // over its last. A tenth of a second counts pitch in steps of 10 Hz, hence the margin of 25.
  EXPECT_NEAR(pitchOf(first, rate), 230, 25);
  EXPECT_NEAR(pitchOf(last, rate), 770, 25);

  // The pitch is held at 200 Hz again so that only the envelope shapes the peaks: attack to 0.1 s,
  // sustain to 0.2 s, decay to 0.4 s.
  p.endHz = 200;
  p.attack = 0.1f;
  p.sustain = 0.1f;
  p.decay = 0.2f;
  const auto shaped = renderEffect(p, rate);
  // Peak of the 20 ms starting at the given second. That is four cycles at 200 Hz, so each window
  // contains full crests; a start later than 0.38 s would read past the end.
  const auto window = [&](float from) {
    const auto at = static_cast<std::ptrdiff_t>(from * rate);
    return peakOf({shaped.begin() + at, shaped.begin() + at + rate / 50});
  };
  EXPECT_LT(window(0.0f), window(0.08f));  // rising in the attack
  EXPECT_GT(window(0.12f), window(0.35f)); // falling in the decay

  EffectParams noise;
  noise.wave = Wave::Noise;
  noise.startHz = noise.endHz = 8000;
  noise.sustain = 0.5f;
  const auto open = renderEffect(noise, rate);
  noise.lowPass = 0.05f;
  // Only lowPass differs between the two renders, so the drop of more than 6 dB, about half the
  // amplitude, comes from the filter.
  EXPECT_LT(rmsDbfs(renderEffect(noise, rate)), rmsDbfs(open) - 6);
}

TEST(Effects, EveryEffectHasItsLengthALevelAndStaysBelowTheLevelPassed) {
  const SoundBank bank = renderSounds(rate);
  const int passedPeak = peakOf(bank[static_cast<std::size_t>(Sound::LevelPassed)]);
  const double passedRms = rmsDbfs(bank[static_cast<std::size_t>(Sound::LevelPassed)]);
  for (std::size_t i = 0; i < soundCount; ++i) {
    const auto sound = static_cast<Sound>(i);
    SCOPED_TRACE(std::string(soundName(sound)));
    const auto& samples = bank[i];
    float seconds = 0;
    // The expected length is the sum of the notes and the gaps after them, so a change to a
    // sound's notes carries into this check by itself.
    for (const Note& n : soundNotes(sound)) seconds += effectSeconds(n.params) + n.gap;
    EXPECT_NEAR(static_cast<double>(samples.size()) / rate, seconds, 0.002);
    EXPECT_GE(seconds, 0.025f);
    EXPECT_LE(seconds, 2.5f);
    EXPECT_LT(peakOf(samples), 32767);  // never clipped in itself
    EXPECT_LE(peakOf(samples), passedPeak);
    // The loudness limit leaves half a decibel of room, while the peak limit above leaves none;
    // LevelPassed is compared with itself and must fit both.
    EXPECT_LE(rmsDbfs(samples), passedRms + 0.5);
    std::printf("%-16s %5.2f s  peak %5d  rms %6.1f dBFS\n", std::string(soundName(sound)).c_str(),
                static_cast<double>(seconds), peakOf(samples), rmsDbfs(samples));
    EXPECT_GT(rmsDbfs(samples), -36.0);  // audible
    EXPECT_LT(rmsDbfs(samples), -6.0);   // and not a wall of sound
  }
}

// The designed length of some effects, and the pitch heard in a stretch of
// each (shares of its length): plain tones, the steps of the chimes, the
// start of a slide and the first note of the tune.
TEST(Effects, SoundForTheirDesignedLengthAndAtTheirDesignedPitch) {
  const struct {
    Sound sound;
    double seconds;
    double from, to;  // the stretch, as shares of the length
    double hz;
  } cases[] = {
      {Sound::PickupHealth, 0.173, 0.05, 0.35, 659.3},   // E5...
      {Sound::PickupHealth, 0.173, 0.45, 0.65, 989.0},   // ...then a fifth above
      {Sound::CrateOnGoal, 0.313, 0.05, 0.22, 784.0},    // G5, then a fourth above
      {Sound::CrateOnGoal, 0.313, 0.30, 0.50, 1046.5},
      {Sound::Undo, 0.103, 0.0, 0.15, 860.0},            // falling from A5...
      {Sound::Redo, 0.103, 0.0, 0.15, 600.0},            // ...rising from D5
      {Sound::Shot, 0.103, 0.0, 0.15, 1130.0},           // falling from 1200 Hz
      {Sound::BombSet, 0.093, 0.0, 0.45, 189.0},
      {Sound::Infotron, 0.088, 0.05, 0.40, 987.8},
      {Sound::LevelPassed, 1.258, 0.0, 0.07, 523.3},     // the fanfare opens on C5
      {Sound::MenuMove, 0.033, 0.1, 0.9, 660.0},
  };
  const SoundBank bank = renderSounds(rate);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(soundName(c.sound)) + " from " + std::to_string(c.from));
    const auto& samples = bank[static_cast<std::size_t>(c.sound)];
    EXPECT_NEAR(static_cast<double>(samples.size()) / rate, c.seconds, 0.003);
    // Shares are taken of the rendered length, which the check above has already tied to the
    // designed one.
    const auto at = [&](double share) {
      return samples.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(samples.size()));
    };
    // The margin must exceed the counting step of a short stretch. The first row spans 0.30 of
    // 0.173 s, about 52 ms, where one crossing is worth some 19 Hz; 5 percent plus 2 allows 35 Hz.
    EXPECT_NEAR(pitchOf({at(c.from), at(c.to)}, rate), c.hz, c.hz * 0.05 + 2);
  }
}

TEST(Effects, TimbresAreSoftLittleIsLeftAboveSixKilohertz) {
  const SoundBank bank = renderSounds(rate);
  for (std::size_t i = 0; i < soundCount; ++i) {
    const std::string name(soundName(static_cast<Sound>(i)));
    SCOPED_TRACE(name);
    const double share = shareAbove(bank[i], rate, 6000);
    std::printf("%-16s %.4f%% of its energy above 6 kHz\n", name.c_str(), 100 * share);
    EXPECT_LT(share, 0.01);
  }
}

TEST(Effects, ACrateOnItsGoalRingsWellAboveThePush) {
  const SoundBank bank = renderSounds(rate);
  // The loudest 50 ms are compared rather than the whole sounds, so a long quiet tail does not
  // lower a sound's figure. The 8 dB asked for below is about 2.5 times the amplitude.
  const double push = loudestDbfs(bank[static_cast<std::size_t>(Sound::CratePushed)], rate);
  const double goal = loudestDbfs(bank[static_cast<std::size_t>(Sound::CrateOnGoal)], rate);
  std::printf("push %.1f dBFS, crate on goal %.1f dBFS\n", push, goal);
  EXPECT_GE(goal - push, 8.0);
  // A push is a short scrape, so that one a cell never runs into a buzz.
  EXPECT_LE(bank[static_cast<std::size_t>(Sound::CratePushed)].size(), static_cast<std::size_t>(rate / 6));
}

TEST(Effects, EachCollectionHasATuneOfItsOwnAndTheEndTheLongest) {
  const SoundBank bank = renderSounds(rate);
  const auto& lands = bank[static_cast<std::size_t>(Sound::LevelPassed)];
  const auto& sokoban = bank[static_cast<std::size_t>(Sound::SokobanPassed)];
  const auto& supaplex = bank[static_cast<std::size_t>(Sound::SupaplexPassed)];
  const auto& done = bank[static_cast<std::size_t>(Sound::CollectionDone)];
  EXPECT_NE(lands, sokoban);
  EXPECT_NE(lands, supaplex);
  EXPECT_NE(sokoban, supaplex);
  // The closing tune must outlast each of the others by more than half a second.
  for (const auto* tune : {&lands, &sokoban, &supaplex}) EXPECT_GT(done.size(), tune->size() + static_cast<std::size_t>(rate / 2));
}

TEST(Effects, NamesAreDistinct) {
  std::vector<std::string_view> names;
  for (std::size_t i = 0; i < soundCount; ++i) names.push_back(soundName(static_cast<Sound>(i)));
  for (std::string_view name : names) EXPECT_FALSE(name.empty());
  // Sorting brings equal names side by side, where adjacent_find sees them; reaching the end means
  // there are no duplicates.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

TEST(Mixer, ManyExplosionsAtOnceNeverClip) {
  Mixer mixer(rate);
  mixer.setVolume(volumeSteps - 1);
  std::int16_t one = 0;
  for (int i = 0; i < 64; ++i) {
    mixer.play(Sound::Explosion, 1024);
    mixer.play(Sound::LevelPassed, 1024);
    mixer.mix(&one, 1);  // a new moment: each explosion is a voice of its own
  }
  // After 128 plays exactly voiceCount voices sound, so the level below is measured with the mixer
  // full.
  EXPECT_EQ(mixer.activeVoices(), Mixer::voiceCount);
  std::vector<std::int16_t> out(rate);
  mixer.mix(out.data(), out.size());
  EXPECT_LE(peakOf(out), 32000);
  EXPECT_GT(peakOf(out), 20000);  // limited, not silenced
  EXPECT_LT(mixer.limiterGain(), 65536);
}

TEST(Mixer, TheSameSoundTwiceInOneMomentIsNotDoubled) {
  // Nothing is mixed between the two plays, which makes them one moment. Comparing the samples as
  // well as the voice count also shows that the second play does not make the first louder.
  Mixer once(rate), twice(rate);
  once.play(Sound::Shot);
  twice.play(Sound::Shot);
  twice.play(Sound::Shot);
  EXPECT_EQ(twice.activeVoices(), 1);
  EXPECT_EQ(once.mixTick(), twice.mixTick());
}

TEST(Mixer, VolumeStepsAndMute) {
  // Starting at -1 lets the lowest step be silent, while each later step must be strictly louder
  // than the one before.
  int lastPeak = -1;
  for (int step = 0; step < volumeSteps; ++step) {
    // A new mixer for each step starts the sound from its beginning, so the peaks differ by volume
    // alone.
    Mixer mixer(rate);
    mixer.setVolume(step);
    mixer.play(Sound::PickupHealth);
    const int peak = peakOf(mixer.mixTick());
    EXPECT_GT(peak, lastPeak);
    lastPeak = peak;
  }
  Mixer muted(rate);
  muted.setMuted(true);
  muted.play(Sound::Explosion);
  EXPECT_EQ(peakOf(muted.mixTick()), 0);
  // A step beyond the range is held at the highest one.
  muted.setVolume(99);
  EXPECT_EQ(muted.volume(), volumeSteps - 1);
}

TEST(Mixer, TicksKeepTimeAtEveryRate) {
  // A tick is 30 ms, which at 22050 Hz is 661.5 samples. The half must be carried from tick to
  // tick to reach 66150 after 100; the other rates divide evenly, such as 1323 samples at 44100
  // Hz.
  for (int r : {22050, 24000, 44100, 48000}) {
    Mixer mixer(r);
    std::size_t total = 0;
    for (int t = 0; t < 100; ++t) total += mixer.mixTick().size();
    EXPECT_EQ(total, static_cast<std::size_t>(r) * 3) << r;  // 100 ticks = 3 s
  }
}

TEST(Mixer, TheSamePlaysGiveTheSameSamples) {
  // Each run has a mixer of its own and starts sounds at fixed ticks, both at tick 0 and then
  // apart, so any dependence on a clock or on state left from the earlier run would show as a
  // difference.
  const auto run = [] {
    Mixer mixer(rate);
    std::vector<std::int16_t> all;
    for (int t = 0; t < 60; ++t) {
      if (t % 7 == 0) mixer.play(Sound::Shot);
      if (t % 11 == 0) mixer.play(Sound::Explosion);
      const auto tick = mixer.mixTick();
      all.insert(all.end(), tick.begin(), tick.end());
    }
    return all;
  };
  EXPECT_EQ(run(), run());
}

TEST(Wav, RoundTripAndRefusals) {
  // Both ends of the 16-bit range and the values around zero are included, where sign or byte
  // order mistakes would show.
  const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 1234};
  const std::string bytes = wavBytes(samples, 22050);
  // A 44-byte header and two bytes a sample: six samples make 56 bytes.
  EXPECT_EQ(bytes.size(), 44 + samples.size() * 2);
  const auto back = parseWav(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->sampleRate, 22050);
  EXPECT_EQ(back->samples, samples);
  // With the last byte cut off, the data is shorter than the header declares.
  EXPECT_FALSE(parseWav(bytes.substr(0, bytes.size() - 1)));
  EXPECT_FALSE(parseWav("RIFF"));
  std::string stereo = bytes;
  // Byte 22 is the low byte of the channel count in the WAV header, so this turns a valid mono
  // file into one that claims stereo.
  stereo[22] = 2;
  EXPECT_FALSE(parseWav(stereo));
}

}  // namespace
}  // namespace zandrix::audio
