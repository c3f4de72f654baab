// The game's sound: what each tick's events sound like, the start of the
// device, and the keys M, - and + that mute and set the volume. Sound only
// listens: it reads the list the rules wrote and changes nothing of the world.
#include <cstdint>
#include <optional>

#include "game/audio/player.h"
#include "game/shell/shell.h"
#include "platform/platform.h"

namespace zandrix {

namespace {

using audio::Sound;

struct EventSound {
  Sound sound;
  int gain;  // 256 = as designed
};

// Every kind has its sound; kinds a player notices less are quieter.
EventSound soundOf(EventKind kind) {
  switch (kind) {
    case EventKind::ShotFired: return {Sound::Shot, 256};
    case EventKind::MonsterShotFired: return {Sound::Shot, 150};
    case EventKind::BombSet: return {Sound::BombSet, 256};
    case EventKind::Explosion: return {Sound::Explosion, 256};
    case EventKind::HealthPickup: return {Sound::PickupHealth, 256};
    case EventKind::PatronPickup: return {Sound::PickupPatron, 256};
    case EventKind::BombPickup: return {Sound::PickupBomb, 256};
    case EventKind::BlockPushed: return {Sound::CratePushed, 256};
    case EventKind::DoorOpened: return {Sound::DoorOpened, 256};
    case EventKind::Teleport: return {Sound::Teleport, 256};
    case EventKind::ExitReached: return {Sound::ExitReached, 256};
    case EventKind::PlayerHurt: return {Sound::PlayerHurt, 256};
    case EventKind::PlayerDied: return {Sound::PlayerDied, 256};
    case EventKind::BlockDissolved: return {Sound::BlockDissolved, 256};
    case EventKind::InfotronCollected: return {Sound::Infotron, 256};
    case EventKind::ExitOpened: return {Sound::ExitOpened, 256};
    case EventKind::BlockLanded: return {Sound::Landing, 256};
    case EventKind::BallLanded: return {Sound::Landing, 256};
    case EventKind::InfotronLanded: return {Sound::Landing, 160};
    case EventKind::EnemyDestroyed: return {Sound::EnemyDestroyed, 256};
    case EventKind::PortPassed: return {Sound::PortPassed, 256};
    case EventKind::LevelPassed: return {Sound::LevelPassed, 256};
    case EventKind::BlockDestroyed: return {Sound::EnemyDestroyed, 170};
    case EventKind::BlockVanished: return {Sound::BlockDissolved, 200};
  }
  return {Sound::Count, 0};
}


// A stride of the hero, and a rung of a ladder, in pixels; a crate's scrape
// sounds once a cell.
constexpr int32_t StridePixels = 16;
constexpr int32_t RungPixels = 16;
constexpr int32_t CellPixels = 32;
constexpr int FootstepGain = 110;  // quiet: heard without standing out
constexpr int LadderStepGain = 120;

bool crateReachedGoal(const World& world, SoundWatch& watch) {
  const bool sameLevel = watch.level == world.levelNumber;
  const bool more = sameLevel && world.goalMode && world.boxesOnGoals > watch.onGoals;
  if (!sameLevel) {
    watch = SoundWatch{};
    watch.level = world.levelNumber;
  }
  watch.onGoals = world.goalMode ? world.boxesOnGoals : 0;
  return more;
}

const Actor* playerOf(const World& world) {
  for (int i = 0; i < world.actorCount; ++i) {
    const Actor& actor = world.actor(i);
    if (actor.kind == Player || actor.kind == GoalPlayer || actor.kind == TopDownPlayer) return &actor;
  }
  return nullptr;
}

int32_t distance(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
  const int32_t dx = toX - fromX, dy = toY - fromY;
  return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
}

// Footsteps on the ground and knocks on the rungs, by the distance the player
// moved without falling; seen from above every move is a step. A jump of more
// than a cell (a teleport, a restart) is no walk.
void stepSounds(audio::SoundPlayer& player, const World& world, SoundWatch& watch) {
  const Actor* hero = world.gridMode ? nullptr : playerOf(world);
  if (!hero) {
    watch.playerSeen = false;
    return;
  }
  const int32_t dx = hero->x - watch.playerX, dy = hero->y - watch.playerY;
  const bool walk = watch.playerSeen && hero->falling == 0 && distance(0, 0, dx, dy) <= CellPixels;
  watch.playerSeen = true;
  watch.playerX = hero->x;
  watch.playerY = hero->y;
  if (!walk) return;
  const bool fromAbove = world.topDownMode != 0 || world.goalMode != 0;
  watch.walked += fromAbove ? distance(0, 0, dx, dy) : (dx < 0 ? -dx : dx);
  watch.climbed += fromAbove ? 0 : (dy < 0 ? -dy : dy);
  if (watch.walked >= StridePixels) {
    watch.walked = 0;
    player.play(Sound::Footstep, FootstepGain);
  }
  if (watch.climbed >= RungPixels) {
    watch.climbed = 0;
    player.play(Sound::LadderStep, LadderStepGain);
  }
}

// A push scrapes as it begins and then once a cell, instead of once a tick.
void pushSounds(audio::SoundPlayer& player, const World& world, SoundWatch& watch) {
  const Event* push = nullptr;
  for (const Event& event : world.events)
    if (event.kind == EventKind::BlockPushed) {
      push = &event;
      break;
    }
  if (!push) {
    watch.pushing = false;
    return;
  }
  watch.pushed += watch.pushing ? distance(watch.pushX, watch.pushY, push->x, push->y) : CellPixels;
  watch.pushing = true;
  watch.pushX = push->x;
  watch.pushY = push->y;
  if (watch.pushed >= CellPixels) {
    watch.pushed = 0;
    player.play(Sound::CratePushed);
  }
}

// Each collection's own tune for a passed level: the grid pack's, the
// goal-mode puzzles', the lands'.
Sound passedTune(const World& world) {
  if (world.gridMode) return Sound::SupaplexPassed;
  if (world.goalMode) return Sound::SokobanPassed;
  return Sound::LevelPassed;
}

void keepSettings(platform::Platform& layer, const audio::SoundPlayer& player) {
  layer.keepSoundSettings({player.volume(), player.muted()});
}

}  // namespace

void startSound(Shell& shell) {
  platform::Platform& layer = shell.layer;
  audio::SoundPlayer& player = *shell.sound.player;
  const platform::SoundSettings settings = layer.soundSettings();
  player.setVolume(settings.volume);
  player.setMuted(settings.muted);
  player.stopAll();
  shell.sound.watch = SoundWatch{};
  // The device may pull from the player as long as the layer keeps the
  // source: the source keeps the player.
  layer.startSound(player.sampleRate(), [kept = shell.sound.player](int16_t* samples, size_t frames) {
    kept->mix(samples, frames);
  });
}

void soundAfterTick(Shell& shell) {
  const World& world = shell.world;
  const bool assisted = shell.aids.on;
  audio::SoundPlayer& player = *shell.sound.player;
  SoundWatch& watch = shell.sound.watch;
  for (const Event& event : world.events) {
    EventSound sound = soundOf(event.kind);
    if (assisted && event.kind == EventKind::BlockPushed) continue;  // once a cell, below
    if (assisted && event.kind == EventKind::LevelPassed) sound.sound = passedTune(world);
    if (sound.sound != Sound::Count) player.play(sound.sound, sound.gain);
  }
  const bool reached = crateReachedGoal(world, watch);
  if (assisted) {
    stepSounds(player, world, watch);
    pushSounds(player, world, watch);
  }
  if (reached) player.play(Sound::CrateOnGoal);
}

void playSound(Shell& shell, audio::Sound sound) { shell.sound.player->play(sound); }

void soundForMenuClick(Shell& shell) { playSound(shell, Sound::MenuChoose); }

void soundForMenuShown(Shell& shell) { playSound(shell, Sound::MenuMove); }

void soundForUndo(Shell& shell, bool redo) { playSound(shell, redo ? Sound::Redo : Sound::Undo); }

void soundForHelp(Shell& shell) { playSound(shell, Sound::HelpShown); }


bool soundKey(Shell& shell, uint32_t key) {
  audio::SoundPlayer& player = *shell.sound.player;
  switch (key) {
    case 'M': player.setMuted(!player.muted()); break;
    case platform::vk::OemMinus:
    case platform::vk::Subtract: player.setVolume(player.volume() - 1); break;
    case platform::vk::OemPlus:
    case platform::vk::Add: player.setVolume(player.volume() + 1); break;
    default: return false;
  }
  keepSettings(shell.layer, player);
  if (!player.muted()) player.play(Sound::MenuMove);
  return true;
}

}  // namespace zandrix
