// What a tick did that a player would notice: the rules append an event where
// it happens, and the shell starts every tick from an empty list. Sound,
// controller rumble and replays read the list between ticks; no rule ever
// reads it, so it changes nothing the rules do.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zandrix {

// The kinds in a stable order with stable names: the names are what
// zandrix-headless writes, and what recorded runs are compared by. New kinds
// go at the end.
enum class EventKind : uint8_t {
  ShotFired,          // a player's shot, at the shot
  MonsterShotFired,   // a monster's shot, at the shot
  BombSet,            // at the bomb (sprite) or the player's cell (grid)
  Explosion,          // a placed bomb goes off at the bomb; a grid blast at its centre
  HealthPickup,       // at the block collected
  PatronPickup,       // at the block collected
  BombPickup,         // at the block (sprite) or the cell (grid) collected
  BlockPushed,        // at the pushed block or object, where it now stands
  DoorOpened,         // at the door block
  Teleport,           // at the place the actor comes out
  ExitReached,        // at the exit block or the ExitDoor cell
  PlayerHurt,         // at the player
  PlayerDied,         // at the player
  BlockDissolved,     // at the dissolved block
  InfotronCollected,  // at the cell the player collected it from
  ExitOpened,         // the last infotron needed is gone; at the first ExitDoor
  BlockLanded,        // a falling block has come to rest, where it rests
  BallLanded,         // a grid ball fell onto something, at its new cell
  InfotronLanded,     // a grid infotron fell onto something, at its new cell
  EnemyDestroyed,     // a monster killed, or a grid enemy caught by a blast
  PortPassed,         // at the port's cell
  LevelPassed,        // no place
  BlockDestroyed,     // a loose block shot or blown up, at the block
  BlockVanished,      // a vanishing block touched by the player, at the block
};
constexpr int EventKindCount = static_cast<int>(EventKind::BlockVanished) + 1;

// Where an event happened: pixels of the play area in the sprite world (the
// record's x and y), column and row in the grid world; NoPlace where the
// event has none.
struct Event {
  EventKind kind = EventKind::LevelPassed;
  int32_t x = NoPlace;
  int32_t y = NoPlace;

  static constexpr int32_t NoPlace = -1;
  bool operator==(const Event&) const = default;
};

// A tick appends at most this many; later ones are dropped, so that a list
// nobody clears stays small.
constexpr size_t MaxEventsPerTick = 4096;

// The stable name of a kind, such as "shot-fired"; the kind of a name.
std::string_view eventName(EventKind kind);
std::optional<EventKind> eventKindNamed(std::string_view name);

// Appends an event; when memory is short the event is dropped rather than
// the tick stopped.
void noteEvent(std::vector<Event>& events, EventKind kind, int32_t x = Event::NoPlace,
               int32_t y = Event::NoPlace);

}  // namespace zandrix
