// The time from a tick's sound being started to the moment the device plays
// it, through SDL's disk driver (which plays in real time, buffer by buffer):
// the wait for the device's next request plus the one buffer it then plays
// before the next. Every iteration starts a shot at a different moment of the
// device's cycle; the medians are what a player waits at most by half.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "game/audio/player.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/support/scratch_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

void SoundLatencySdl(benchmark::State& state) {
  // The device's output goes into a folder of its own, removed at the end.
  const zandrix::testing::ScratchFolder folder("latency");
  if (!folder.made()) {
    state.SkipWithError("cannot make a folder for the device's output");
    return;
  }
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", (folder / "sound.raw").c_str(), 1);
  platform::sdl::SdlPlatform layer("zandrix-bench");
  // The device opens once the first frame is on the screen, as in the game.
  if (!layer.createMainWindow("zandrix-bench", 650, 530, [](const platform::Message&) { return true; })) {
    state.SkipWithError("no SDL window");
    return;
  }
  layer.showMainWindow();
  layer.invalidate();
  layer.paint();
  zandrix::audio::SoundPlayer player;
  std::atomic<int64_t> heardAt{0};
  std::atomic<bool> waiting{false};
  const bool started = layer.startSound(player.sampleRate(), [&](int16_t* out, size_t frames) {
    player.mix(out, frames);
    if (!waiting.load()) return;
    for (size_t i = 0; i < frames; ++i) {
      if (out[i] != 0) {
        heardAt = Clock::now().time_since_epoch().count();
        waiting = false;
        return;
      }
    }
  });
  if (!started) {
    state.SkipWithError("no SDL sound device");
    return;
  }
  const double bufferSeconds = 256.0 / player.sampleRate();
  int round = 0;
  for (auto _ : state) {
    // A different phase of the device's cycle each time.
    std::this_thread::sleep_for(std::chrono::microseconds(600 + 1700 * (round++ % 7)));
    waiting = true;
    const auto playedAt = Clock::now();
    player.play(zandrix::audio::Sound::Shot);
    while (waiting.load()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    const double mixed = std::chrono::duration<double>(
        Clock::time_point(Clock::duration(heardAt.load())) - playedAt).count();
    state.SetIterationTime(mixed + bufferSeconds);
    player.stopAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
}
BENCHMARK(SoundLatencySdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
