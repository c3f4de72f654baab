// Any replay file: the reader takes it or says why not, and what it takes
// is written back to bytes that read as the same replay.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/simulation/replay_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const zandrix::ReplayReading reading =
      zandrix::decodeReplay(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!reading.replay) {
    if (reading.whyNot.empty()) std::abort();
    return 0;
  }
  if (reading.replay->ticks.size() > zandrix::MaxReplayTicks) std::abort();
  const zandrix::ReplayReading again = zandrix::decodeReplay(zandrix::encodeReplay(*reading.replay));
  if (!again.replay || !(*again.replay == *reading.replay)) std::abort();
  return 0;
}
