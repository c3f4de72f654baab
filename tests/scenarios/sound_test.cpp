// The run's sound as zandrix-headless renders it with --audio: each event's
// effect starts in the timer period of the tick that noted it, at the
// volume the player would hear, the same bytes for the same run, and writing
// it changes nothing of the run.
#include <algorithm>
#include <sstream>

#include "game/audio/effects.h"
#include "game/audio/mixer.h"
#include "game/audio/player.h"
#include "game/audio/wav.h"
#include "tests/scenarios/scenario.h"

namespace zandrix::scenarios {
namespace {

using audio::Sound;

// Where period n (counted from 1) begins in the recording.
size_t periodStart(int64_t period) {
  return static_cast<size_t>((period - 1) * audio::gameSampleRate * 30 / 1000);
}

class RunSound : public Scenario {
 protected:
  // A player on the floor with patrons and bombs: a shot to the right, a
  // bomb set on its head and set off, which takes the player too.
  void writeArmedLevel() {
    auto world = newWorld();
    addBlock(*world, 0, FloorY, 0);
    Actor& player = addActor(*world, Player, 300, FloorY);
    player.patrons = 5;
    player.bombs = 2;
    writeNativeLevel(1, *world);
  }

  static constexpr const char* Script =
      "tick 10\ndown Right\ndown Enter\nwait 3\nup Right\nup Enter\ntick 80\n"
      "down Space\nwait 3\nup Space\ntick 100\ndown Space\nwait 3\nup Space\ntick 160\n";

  audio::WavData sound(const std::string& name) const {
    auto wav = audio::parseWav(slurp(folder_ / name));
    EXPECT_TRUE(wav) << name;
    return wav ? *wav : audio::WavData{};
  }

  // The first period that noted `kind`, from the --events file.
  int64_t periodOf(const std::string& kind) const {
    std::istringstream lines(slurp(folder_ / "events.txt"));
    int64_t period = 0;
    std::string name;
    int x = 0, y = 0;
    while (lines >> period >> name >> x >> y) {
      if (name == kind) return period;
    }
    ADD_FAILURE() << "no " << kind << " in the events";
    return 0;
  }
};

TEST_F(RunSound, EachEventSoundsFromTheTickThatNotedIt) {
  writeArmedLevel();
  play(Script, 7, {"--audio", "run.wav", "--events", "events.txt", "--ticks", "160"});
  const audio::WavData wav = sound("run.wav");
  ASSERT_EQ(wav.sampleRate, audio::gameSampleRate);
  // 160 periods of 30 ms.
  EXPECT_EQ(wav.samples.size(), periodStart(161));

  const int64_t shot = periodOf("shot-fired");
  const int64_t bombSet = periodOf("bomb-set");
  const int64_t blast = periodOf("explosion");
  ASSERT_TRUE(shot > 0 && shot < bombSet && bombSet < blast);
  const auto firstSound = std::find_if(wav.samples.begin(), wav.samples.end(), [](int16_t v) { return v != 0; });
  EXPECT_EQ(static_cast<size_t>(firstSound - wav.samples.begin()) / periodStart(2), static_cast<size_t>(shot - 1))
      << "silence until the shot's period";

  // The shot alone, as designed, at the default volume (3 of 0..4: 192/256).
  const audio::SoundBank bank = audio::renderSounds(audio::gameSampleRate);
  const auto& designed = bank[static_cast<size_t>(Sound::Shot)];
  const size_t start = periodStart(shot);
  ASSERT_LE(start + designed.size(), wav.samples.size());
  for (size_t i = 0; i < designed.size(); ++i) {
    ASSERT_EQ(wav.samples[start + i], designed[i] * 192 / 256) << "sample " << i << " of the shot";
  }
  // The explosion's noise sounds from its period on, half a second long.
  const auto loud = [&](size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < to && i < wav.samples.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(wav.samples[i])));
    return peak;
  };
  EXPECT_EQ(loud(periodStart(blast - 1), periodStart(blast)), 0) << "silence just before the blast";
  EXPECT_GT(loud(periodStart(blast), periodStart(blast + 1)), 4000);
  EXPECT_GT(loud(periodStart(blast) + audio::gameSampleRate * 4 / 10, periodStart(blast) + audio::gameSampleRate / 2), 0);
}

TEST_F(RunSound, TheSameRunGivesTheSameBytesAndTheRunStaysAsItWas) {
  writeArmedLevel();
  const Outcome plain = play(Script, 7, {"--screenshot", "plain.png"});
  writeArmedLevel();
  const Outcome first = play(Script, 7, {"--audio", "first.wav", "--screenshot", "heard.png"});
  writeArmedLevel();
  play(Script, 7, {"--audio", "second.wav"});
  EXPECT_EQ(slurp(folder_ / "first.wav"), slurp(folder_ / "second.wav"));
  EXPECT_EQ(first.state, plain.state);
  EXPECT_EQ(bytesOf(folder_ / "heard.png"), bytesOf(folder_ / "plain.png"));
}

TEST_F(RunSound, MuteAndVolumeKeysChangeOnlyTheSound) {
  writeArmedLevel();
  // M pressed before the shot mutes the whole run; - lowers the volume a
  // step. Neither moves anything.
  const std::string keyed = std::string("tick 5\npress M\n") + Script;
  writeArmedLevel();
  const Outcome plain = play(Script, 7, {"--audio", "plain.wav", "--events", "events.txt"});
  const int64_t blast = periodOf("explosion");
  writeArmedLevel();
  const Outcome muted = play(keyed, 7, {"--audio", "muted.wav"});
  EXPECT_EQ(muted.state["actors"], plain.state["actors"]);
  const auto quiet = sound("muted.wav").samples;
  EXPECT_TRUE(std::all_of(quiet.begin() + static_cast<std::ptrdiff_t>(periodStart(7)), quiet.end(),
                          [](int16_t v) { return v == 0; }));

  writeArmedLevel();
  play(std::string("tick 5\npress 0xBD\n") + Script, 7, {"--audio", "lower.wav"});
  const auto lower = sound("lower.wav").samples;
  const auto full = sound("plain.wav").samples;
  const auto peakFrom = [&](const std::vector<int16_t>& s) {
    int peak = 0;
    for (size_t i = periodStart(blast); i < periodStart(blast + 10) && i < s.size(); ++i)
      peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
  };
  EXPECT_GT(peakFrom(lower), 0);
  EXPECT_LT(peakFrom(lower), peakFrom(full));
}

// The periods of a recording from `from` to `to` (counted from 1) in which
// anything sounds.
int soundingPeriods(const std::vector<int16_t>& samples, int64_t from, int64_t to) {
  int sounding = 0;
  for (int64_t period = from; period < to; ++period) {
    const size_t end = std::min(periodStart(period + 1), samples.size());
    for (size_t i = periodStart(period); i < end; ++i)
      if (samples[i] != 0) {
        ++sounding;
        break;
      }
  }
  return sounding;
}

// A crate pushed three cells: classic play sounds the push every tick (a
// buzz), assisted play scrapes once a cell with the player's steps between.
TEST_F(RunSound, AssistedPlayScrapesOnceACellWhereClassicPlayBuzzes) {
  const auto writePushLevel = [this] {
    auto world = newWorld();
    addBlock(*world, 132, 100, Pushable);
    addBlock(*world, 500, 300, ActorPass | BlockPass);  // a goal far off the way
    addActor(*world, GoalPlayer, 100, 100);
    writeNativeLevel(1, *world);
  };
  const std::string script = "down Right\ntick 100\nup Right\ntick 110\n";
  writePushLevel();
  const Outcome classic = play(script, 7, {"--audio", "classic.wav"});
  writePushLevel();
  const Outcome assisted = play(script, 7, {"--aids", "--audio", "assisted.wav"});
  // Both pushed the crate three cells and more (the aids walk it on to a
  // whole cell after the key is let go).
  EXPECT_GE(classic.state["blocks"][0]["x"], 228);
  EXPECT_GE(assisted.state["blocks"][0]["x"], 228);
  const int classicSounding = soundingPeriods(sound("classic.wav").samples, 5, 95);
  const int assistedSounding = soundingPeriods(sound("assisted.wav").samples, 5, 95);
  EXPECT_GE(classicSounding, 85);
  EXPECT_GT(assistedSounding, 10);
  EXPECT_LT(assistedSounding, 45);
}

TEST_F(RunSound, AnUnwritableFileIsReported) {
  writeArmedLevel();
  const Outcome result = run("tick 5\n", 7, {"--audio", "missing/run.wav"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("cannot write the audio 'missing/run.wav'"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace zandrix::scenarios
