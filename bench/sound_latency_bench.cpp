// The time from a tick's sound being started to the moment the device plays
// it, through SDL's disk driver (which plays in real time, buffer by buffer):
// the wait for the device's next request plus the one buffer it then plays
// before the next. Every iteration starts a shot at a different moment of the
// device's cycle; the medians are what a player waits at most by half.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "game/audio/player.h"
#include "platform/sdl/sdl_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

void SoundLatencySdl(benchmark::State& state) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("zandrix-latency-" + std::to_string(::getpid()) + ".raw");
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  platform::sdl::SdlPlatform layer("zandrix-bench");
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
  std::filesystem::remove(file);
}
BENCHMARK(SoundLatencySdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
