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

// A crate reaching its goal is no event of its own: the goal count after the
// tick tells it, within one level.
struct GoalWatch {
  int32_t level = -1;
  int32_t onGoals = 0;
};

GoalWatch& goalWatch() {
  static GoalWatch watch;
  return watch;
}

bool crateReachedGoal(const World& world) {
  GoalWatch& watch = goalWatch();
  const bool sameLevel = watch.level == world.levelNumber;
  const bool more = sameLevel && world.goalMode && world.boxesOnGoals > watch.onGoals;
  watch.level = world.levelNumber;
  watch.onGoals = world.goalMode ? world.boxesOnGoals : 0;
  return more;
}

void keepSettings(platform::Platform& layer, const audio::SoundPlayer& player) {
  layer.keepSoundSettings({player.volume(), player.muted()});
}

}  // namespace

namespace {

audio::SoundPlayer& gameSound() {
  // Outlives the layer, whose device may pull from it until the layer ends.
  static audio::SoundPlayer player;
  return player;
}

}  // namespace

void startSound(platform::Platform& layer) {
  audio::SoundPlayer& player = gameSound();
  const platform::SoundSettings settings = layer.soundSettings();
  player.setVolume(settings.volume);
  player.setMuted(settings.muted);
  player.stopAll();
  goalWatch() = GoalWatch{};
  layer.startSound(player.sampleRate(),
                   [&player](int16_t* samples, size_t frames) { player.mix(samples, frames); });
}

void soundAfterTick(const World& world) {
  audio::SoundPlayer& player = gameSound();
  for (const Event& event : world.events) {
    const EventSound sound = soundOf(event.kind);
    if (sound.sound != Sound::Count) player.play(sound.sound, sound.gain);
  }
  if (crateReachedGoal(world)) player.play(Sound::CrateOnGoal);
}

void soundForMenuClick() { gameSound().play(Sound::MenuChoose); }

void soundForMenuShown() { gameSound().play(Sound::MenuMove); }

bool soundKey(Shell& shell, uint32_t key) {
  audio::SoundPlayer& player = gameSound();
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
