// The level files the benchmarks run on, made in code so that every figure can
// be made again from the repository alone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/world/world.h"

namespace zandrix::bench {

// 1024 blocks in a grid of 32 x 32 overlapping cells and 128 actors dropped
// on them: the densest world a level file holds.
std::unique_ptr<World> denseWorld();

// Six corridors over floors three bricks thick, with ladders between them,
// loose bricks (some stacked) and crates on the floors, monsters walking and
// firing in every corridor and the first player at the top left. The whole
// world holds 1024 blocks and 128 actors; smaller ones keep the first blocks
// and actors of it.
std::unique_ptr<World> liveWorld(int blocks = MaxBlocks, int actors = MaxActors);

// A grid board of falling balls and infotrons, bugs and orbs, blasts and
// smoke between soil and walls.
std::unique_ptr<World> busyGridWorld();

// A floor of bricks along the top with the player on it, under it 1004
// blocks at random pixel positions (a third of them Loose, some Ladder,
// Pushable and ActorPass), and 111 monsters carrying patrons, which leaves
// the actor table room for their shots.
std::unique_ptr<World> stressWorld();

// `blocks` blocks of the stress world's kinds at random pixel positions, the
// player walking along a floor above them and 31 monsters: the same world
// growing denser block by block, to see how the rules' cost grows.
std::unique_ptr<World> growthWorld(int blocks);

// `blocks` blocks of one brick and the player alone: at random pixel
// positions, overlapping, or each in a cell of its own.
std::unique_ptr<World> scatteredWorld(int blocks, bool overlapping);

struct LevelFile {
  std::string name;  // the file's name within the folder, without ".bin"
  std::unique_ptr<World> world;
};

// Every world above under the name the benchmarks and the figures use:
// "dense", "live", "live-B-A" for B blocks and A actors, "grid", "stress",
// and "scatter-B" and "apart-B" for B blocks.
std::vector<LevelFile> benchLevels();

// Writes "NAME.bin" for every level into folder (and the grid's marker);
// false when a file could not be written.
bool writeBenchLevels(const std::string& folder);

}  // namespace zandrix::bench
