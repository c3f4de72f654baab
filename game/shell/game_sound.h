// The game's sound as the shell keeps it: the player a device pulls from,
// and what the sound of assisted play remembers from one tick to the next.
#pragma once

#include <cstdint>
#include <memory>

#include "game/audio/player.h"

namespace zandrix {

// What the sound remembers from one tick to the next, within one level: a
// crate reaching its goal is no event of its own (the goal count after the
// tick tells it), and the steps and scrapes of assisted play sound by the
// distance walked, climbed and pushed.
struct SoundWatch {
  int32_t level = -1;
  int32_t onGoals = 0;
  bool playerSeen = false;
  int32_t playerX = 0, playerY = 0;
  int32_t walked = 0, climbed = 0;  // pixels since the last step's sound
  bool pushing = false;             // a crate moved in the last tick
  int32_t pushX = 0, pushY = 0;
  int32_t pushed = 0;               // pixels since the last scrape
};

struct GameSound {
  // Shared with the layer's source, which may pull from it until the layer
  // lets the source go.
  std::shared_ptr<audio::SoundPlayer> player = std::make_shared<audio::SoundPlayer>();
  SoundWatch watch{};
};

}  // namespace zandrix
