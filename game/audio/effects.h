// The game's sounds: one effect (or a small family) for each thing a player
// notices, plus menu moves, steps and the tunes. Each is a few synthesizer
// parameters; `renderSounds` makes all of them at once, the mixer each on
// its first use.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/audio/synth.h"

namespace zandrix::audio {

enum class Sound : std::uint8_t {
  Shot,
  BombSet,
  Explosion,
  PickupHealth,
  PickupPatron,
  PickupBomb,
  CratePushed,
  CrateOnGoal,
  DoorOpened,
  Teleport,
  ExitReached,
  PlayerHurt,
  PlayerDied,
  BlockDissolved,
  Infotron,
  ExitOpened,
  Landing,
  EnemyDestroyed,
  PortPassed,
  LevelPassed,  // the passed level's tune: the loudest sound of the game
  MenuMove,
  MenuChoose,
  LauncherTune,
  Footstep,        // a step on the ground, quiet, one per stride walked
  LadderStep,      // a rung of a ladder climbed
  Undo,            // a move taken back...
  Redo,            // ...and made again
  HelpShown,       // the help box opening
  SokobanPassed,   // each collection's own passed-level tune (LevelPassed is the lands')
  SupaplexPassed,
  CollectionDone,  // the last level of a collection passed: the longest tune
  Count
};

constexpr std::size_t soundCount = static_cast<std::size_t>(Sound::Count);

// The stable name of a sound ("shot", "explosion", ...), for tools and tests.
std::string_view soundName(Sound sound);

// The notes a sound is made of (one note for a plain effect).
const std::vector<Note>& soundNotes(Sound sound);

using SoundBank = std::array<std::vector<std::int16_t>, soundCount>;
SoundBank renderSounds(int sampleRate);

}  // namespace zandrix::audio
