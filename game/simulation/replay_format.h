// A replay: one attempt at a level as the rules saw it, kept as a small
// versioned file of our own (docs/replays.md describes its bytes). It holds
// the level, its file's checksum, the values the rules carry from one level
// into the next, and per tick the keys, the clock and the switches; played
// again from the level's start it gives back the attempt tick for tick.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/world.h"

namespace zandrix {

constexpr uint8_t ReplayVersion = 1;
// Far beyond any file of ours (an hour of play is a few kilobytes), and the
// ticks beyond four hours of play at 30 ms: no attempt at one level lasts
// that long, and a larger claim would keep a program playing it for minutes.
constexpr size_t MaxReplayBytes = size_t{16} * 1024 * 1024;
constexpr uint32_t MaxReplayTicks = 480000;
constexpr size_t MaxCollectionName = 64;
constexpr size_t MaxReplayClicks = 100000;

// What the rules read from outside the world at one tick.
struct ReplayTick {
  // Bit k: key table entry k (keyLeft .. keyEnter) held.
  uint8_t keys = 0;
  uint32_t now = 0;
  // Bit c: rule switch c on, in the dialog's order.
  uint16_t cheats = 0;
  int32_t frameSkip = 4;
  int32_t editorTile = -1;
  bool operator==(const ReplayTick&) const = default;
};

// An editor click on the grid board, taken just before tick `tick` runs.
struct ReplayClick {
  uint32_t tick = 0;
  uint32_t x = 0;
  uint32_t y = 0;
  bool operator==(const ReplayClick&) const = default;
};

// The values of the world that a load leaves as they were and the rules go
// on from, in the order the file keeps them.
struct CarriedValues {
  uint32_t rng = 0;
  int32_t tickCount = 0;
  int32_t renderCountdown = 0;
  uint32_t monsterFireTick = 0;
  uint32_t monsterFireInterval = 0;
  int32_t wanderCount = 0;
  int32_t gridDivider = 0;
  int32_t gridPhase = 0;
  int32_t gridToggle = 0;
  int32_t playerActed = 0;
  int32_t hitColumn = -1;
  int32_t hitRow = -1;
  int32_t bombColumn = -1;
  int32_t bombRow = -1;
  uint32_t deathTime = 0;
  uint32_t now = 0;
  bool operator==(const CarriedValues&) const = default;
};

// The bomb a player took last, which a load keeps: its record and picture.
struct CarriedBomb {
  int16_t x = 0, y = 0;
  uint32_t flags = 0;
  int16_t targetX = 0, targetY = 0;
  uint8_t left = 0, top = 0, right = 0, bottom = 0, falling = 0;
  Sprite32 pixels{};
  bool operator==(const CarriedBomb&) const = default;
};

struct Replay {
  // The collection folder the attempt was played in, as the player reads it.
  std::string collection;
  int32_t level = 1;
  // The pack record played (0 for the first) in a grid level; -1 otherwise.
  int32_t record = -1;
  uint64_t levelChecksum = 0;
  bool aids = false;
  CarriedValues carried;
  std::optional<CarriedBomb> bomb;
  std::vector<ReplayTick> ticks;
  std::vector<ReplayClick> clicks;
  bool operator==(const Replay&) const = default;
};

// The file's bytes.
std::string encodeReplay(const Replay& replay);
// The body of a replay file with its checksum after it, as encodeReplay ends
// a file: for tools and tests that write a file's fields themselves.
std::string withReplayChecksum(std::string body);

// The replay in bytes, or why they are none ("is cut short", "is damaged",
// "has its ticks out of order", ...), never anything else.
struct ReplayReading {
  std::optional<Replay> replay;
  std::string whyNot;
};
ReplayReading decodeReplay(std::string_view bytes);

// FNV-1a, 64 bits: the level file's fingerprint.
uint64_t levelChecksumOf(std::string_view bytes);

}  // namespace zandrix
