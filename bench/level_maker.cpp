/*
 * Builds worlds in memory, block by block and actor by actor, and can write each out as a level
 * file. Two small helpers append a block or an actor at the end of the world's tables, and every
 * layout but the grid board is made of calls to them, so the order of the calls decides the index
 * each record gets. The player goes in before the monsters, and a table's count doubles as its
 * next free index. Random layouts draw from a generator with a fixed seed, so a run repeats the
 * same sequence of draws.
 */
#include "bench/level_maker.h"

#include <fstream>

#include "game/levels/levels.h"

namespace zandrix::bench {
namespace {

// A picture opaque in columns c1..c2 and rows r1..r2, in one colour.
Picture patch(int c1, int c2, int r1, int r2, uint32_t colour) {
  // Pixels are stored column by column, so column c, row r lies at c * 32 + r. The rest stay zero,
  // and both ends of each range are inclusive: 8..23 is 16 columns wide.
  Sprite32 pixels{};
  for (int c = c1; c <= c2; ++c) {
    for (int r = r1; r <= r2; ++r) pixels[static_cast<size_t>(c * 32 + r)] = colour;
  }
  Picture picture;
  picture.assign(pixels);
  return picture;
}

// Appends at index blockCount without checking for room, so a caller must stay below MaxBlocks.
// Coordinates are narrowed to 16 bits.
void addBlock(World& world, int x, int y, uint32_t flags, const Picture& image) {
  auto block = std::make_unique<Block>();
  block->x = static_cast<int16_t>(x);
  block->y = static_cast<int16_t>(y);
  block->flags = flags;
  block->image = image;
  world.blocks[static_cast<size_t>(world.blockCount++)] = std::move(block);
}

Actor& addActor(World& world, uint8_t kind, int x, int y, const Picture& look) {
  auto actor = std::make_unique<Actor>();
  actor->kind = kind;
  actor->health = 100;
  actor->x = static_cast<int16_t>(x);
  actor->y = static_cast<int16_t>(y);
  actor->exitsSeen = -1;
  // Every animation gets the same first frame, so the actor has this look whichever animation it
  // is in.
  for (Animation& animation : actor->animations) animation.frames[0] = look;
  // Taken before the move empties the pointer. The record itself stays where it is on the heap, so
  // the reference holds until the world lets go of that actor.
  Actor& added = *actor;
  world.actors[static_cast<size_t>(world.actorCount++)] = std::move(actor);
  return added;
}

// The corridors lie above the floors; floor k's top row is FloorTop(k).
constexpr int Floors = 6;
constexpr int Brick = 16;
constexpr int Slots = PlayWidth / Brick;
constexpr int FloorLayers = 3;
// The step of 80 is three layers of 16 plus a corridor 32 high, just the height of the actors'
// pictures. Floor 0 covers rows 32 to 79, its successor starts at 112.
int floorTop(int k) { return 32 + 80 * k; }

// The top row of the stress world's corridor floor.
constexpr int CorridorFloor = 40;
constexpr int StressShotRoom = 16;

// The slot pattern repeats every ten: 0 to 4 take loose bricks, 5 a ladder, 8 a crate, and 6, 7
// and 9 stay free. The three tests must not overlap, or two items would start in the same place.
bool ladderSlot(int s) { return s % 10 == 5; }
bool crateSlot(int s) { return s % 10 == 8; }
bool pileSlot(int s) { return s % 10 < 5; }
// Monsters start in the free room between a ladder and a crate.
int pocketX(int j) { return (10 * (j % 4) + 6) * Brick; }

void addFloors(World& world) {
  const Picture floor = patch(0, Brick - 1, 0, Brick - 1, 0xFF406080u);
  const Picture ladder = patch(0, Brick - 1, 0, Brick - 1, 0xFF30A0A0u);
  for (int k = 0; k < Floors; ++k) {
    // The lowest floor has nothing beneath it to climb to, so it is laid without ladders.
    const bool crossing = k < Floors - 1;
    for (int layer = 0; layer < FloorLayers; ++layer) {
      for (int s = 0; s < Slots; ++s) {
        const bool shaft = crossing && ladderSlot(s);
        addBlock(world, s * Brick, floorTop(k) + layer * Brick, shaft ? Ladder : 0u,
                 shaft ? ladder : floor);
      }
    }
    if (!crossing) continue;
    for (int s = 0; s < Slots; ++s) {
      if (!ladderSlot(s)) continue;
      // Two more ladder bricks carry the shaft up through the corridor's 32 rows, to the underside
      // of the floor above.
      for (int row = 1; row <= 2; ++row) addBlock(world, s * Brick, floorTop(k) - row * Brick, Ladder, ladder);
    }
  }
}

// Crates first, then loose bricks pile up on the floors in turn until the
// table is full.
void addFloorItems(World& world) {
  const Picture crate = patch(0, Brick - 1, 0, Brick - 1, 0xFF2070D0u);
  const Picture loose = patch(0, Brick - 1, 0, Brick - 1, 0xFF808020u);
  for (int k = 0; k < Floors; ++k) {
    for (int s = 0; s < Slots; ++s) {
      if (crateSlot(s)) addBlock(world, s * Brick, floorTop(k) - Brick, Pushable, crate);
    }
  }
  // The whole first row is laid before the second, so an upper brick has one beneath it even if
  // the table fills up early. With floors innermost the bricks spread evenly over the corridors.
  // With 40 slots the sum is 720 floor bricks, 40 ladder bricks above them, 24 crates and 240
  // loose bricks: 1024.
  for (int row = 1; row <= 2; ++row) {
    for (int s = 0; s < Slots; ++s) {
      for (int k = 0; k < Floors && world.blockCount < MaxBlocks; ++k) {
        if (pileSlot(s)) addBlock(world, s * Brick, floorTop(k) - row * Brick, Loose, loose);
      }
    }
  }
}

void addWalkers(World& world) {
  const Picture look = patch(8, 23, 0, 31, 0xFF3030C0u);
  Actor& player = addActor(world, Player, pocketX(0), floorTop(0) - 32, patch(8, 23, 0, 31, 0xFF20C020u));
  player.patrons = 5;
  // Consecutive monsters go to consecutive corridors and move on one pocket after each round of
  // six. Monster 7 gets corridor 1 and pocket 1, so x = 16 * 16 + 4 = 260 and y = 112 - 32 = 80.
  // Places repeat after 24 monsters, which then start on top of each other.
  for (int j = 1; world.actorCount < MaxActors; ++j) {
    const int corridor = j % Floors;
    Actor& monster = addActor(world, Monster, pocketX(j / Floors) + (j % 3) * 4,
                              floorTop(corridor) - 32, look);
    monster.anim = static_cast<uint8_t>(j % 2 == 0 ? 1 : 2);
    monster.patrons = 1;
  }
}

// Keeps the first `blocks` blocks and `actors` actors.
void truncate(World& world, int blocks, int actors) {
  // The surplus records are freed while the old counts still tell where they end; the counts drop
  // afterwards. A limit above the present count changes nothing.
  for (int k = blocks; k < world.blockCount; ++k) world.blocks[static_cast<size_t>(k)].reset();
  for (int k = actors; k < world.actorCount; ++k) world.actors[static_cast<size_t>(k)].reset();
  world.blockCount = std::min(world.blockCount, blocks);
  world.actorCount = std::min(world.actorCount, actors);
}

}  // namespace

std::unique_ptr<World> denseWorld() {
  auto world = std::make_unique<World>();
  for (int i = 0; i < MaxBlocks; ++i) {
    // Pictures 24 wide and 30 high at steps of 20 and 12 overlap their neighbours by 4 columns and
    // 18 rows. Adding i gives each block a colour of its own and, being at most 1023, never
    // reaches the alpha byte.
    addBlock(*world, (i % 32) * 20, 96 + (i / 32) * 12, 0,
             patch(4, 27, 2, 31, 0xFF2080C0u + static_cast<uint32_t>(i)));
  }
  const Picture look = patch(4, 27, 2, 31, 0xFF30C040u);
  for (int i = 0; i < MaxActors; ++i) addActor(*world, i < 2 ? Player : Monster, (i % 16) * 40, (i / 16) * 8, look);
  return world;
}

std::unique_ptr<World> liveWorld(int blocks, int actors) {
  auto world = std::make_unique<World>();
  addFloors(*world);
  addFloorItems(*world);
  addWalkers(*world);
  // Cutting the finished world, not building less, makes a smaller one an exact prefix of the
  // larger. The player is actor 0 and so survives any cut that keeps at least one actor.
  truncate(*world, blocks, actors);
  return world;
}

std::unique_ptr<World> busyGridWorld() {
  auto world = std::make_unique<World>();
  world->gridMode = 1;
  world->setUpEmptyWorld();
  // A tile's share is the number of times it is listed: Empty has 5 chances in 16, Ball 2, Wall 1.
  static constexpr uint8_t mix[] = {Empty,     Empty,   Empty,    Empty, Ball,     Ball,
                                    Infotron,  Infotron, Soil,    Soil,  StarEnemy, OrbEnemy,
                                    Blast,     Smoke,   Wall,     Empty};
  Random rng;
  rng.seed(7);
  for (int r = 0; r < GridRows; ++r) {
    for (int c = 0; c < GridColumns; ++c) {
      const bool edge = r == 0 || c == 0 || r == GridRows - 1 || c == GridColumns - 1;
      world->cell(r, c) = edge ? static_cast<uint8_t>(BorderWall) : mix[rng.draw() % static_cast<int>(sizeof mix)];
    }
  }
  // Set after the fill, which would otherwise overwrite it with a random tile.
  world->cell(1, 1) = PlayerTile;
  return world;
}

std::unique_ptr<World> scatteredWorld(int blocks, bool overlapping) {
  auto world = std::make_unique<World>();
  Random rng;
  rng.seed(static_cast<uint32_t>(blocks));
  const Picture brick = patch(0, 31, 0, 31, 0xFF506070u);
  // Apart: each block in a cell of its own, 16 pixels wide and 12 high, so
  // that their 16 x 12 pictures never meet.
  const Picture small = patch(0, 15, 0, 11, 0xFF506070u);
  for (int i = 0; i < blocks; ++i) {
    // Subtracting 32 keeps the whole picture inside the play area.
    if (overlapping) {
      addBlock(*world, rng.draw() % (PlayWidth - 32), rng.draw() % (PlayHeight - 32), 0, brick);
    } else {
      addBlock(*world, (i % 40) * 16, (i / 40) * 12, 0, small);
    }
  }
  // A level holds at least one actor: the player, standing clear at the bottom.
  addActor(*world, Player, 600, PlayHeight - 32, patch(8, 23, 0, 31, 0xFF20C020u));
  return world;
}

namespace {

// Blocks at random pixel positions below the corridor's floor until there
// are `blocks`: a third loose, a twelfth each ladder, crate and mesh.
void addJumble(World& world, Random& rng, int blocks) {
  const Picture brick = patch(0, 31, 0, 31, 0xFF506070u);
  const Picture loose = patch(0, 31, 0, 31, 0xFF808020u);
  const Picture ladder = patch(4, 27, 0, 31, 0xFF30A0A0u);
  const Picture crate = patch(2, 29, 2, 29, 0xFF2070D0u);
  const Picture mesh = patch(0, 31, 12, 19, 0xFF909090u);
  // The target counts blocks already in the table, such as the corridor's, and nothing is added if
  // they reach it.
  while (world.blockCount < blocks) {
    const int i = world.blockCount;
    const int x = rng.draw() % (PlayWidth - 32);
    // The lowest value is 72, the first row below the corridor's bricks, and the highest
    // PlayHeight - 33, so no picture leaves the play area.
    const int y = CorridorFloor + 32 + rng.draw() % (PlayHeight - CorridorFloor - 64);
    // Of every twelve indices 0 to 3 are loose, 4 to 6 one each of the special kinds, and the last
    // five plain brick.
    const int kind = i % 12;
    if (kind < 4) {
      addBlock(world, x, y, Loose, loose);
    } else if (kind == 4) {
      addBlock(world, x, y, Ladder, ladder);
    } else if (kind == 5) {
      addBlock(world, x, y, Pushable, crate);
    } else if (kind == 6) {
      addBlock(world, x, y, ActorPass, mesh);
    } else {
      addBlock(world, x, y, 0, brick);
    }
  }
}

// A floor of bricks along the top that the player walks to and fro on,
// firing into the monsters that come up, and the player on it.
void addCorridor(World& world) {
  const Picture brick = patch(0, 31, 0, 31, 0xFF506070u);
  for (int x = 0; x + 32 <= PlayWidth; x += 32) addBlock(world, x, CorridorFloor, 0, brick);
  Actor& player = addActor(world, Player, 300, CorridorFloor - 32, patch(8, 23, 0, 31, 0xFF20C020u));
  player.patrons = 200;
}

void addMonsters(World& world, Random& rng, int actors) {
  const Picture look = patch(8, 23, 0, 31, 0xFF3030C0u);
  // The limit includes the player already added: 32 gives 31 monsters. They may start inside
  // blocks.
  for (int j = 1; world.actorCount < actors; ++j) {
    Actor& monster = addActor(world, Monster, rng.draw() % (PlayWidth - 32), rng.draw() % (PlayHeight - 32), look);
    monster.anim = static_cast<uint8_t>(j % 2 == 0 ? 1 : 2);
    monster.patrons = 5;
  }
}

}  // namespace

std::unique_ptr<World> stressWorld() {
  auto world = std::make_unique<World>();
  Random rng;
  rng.seed(25);
  addCorridor(*world);
  // Blocks and monsters share one generator, so a change to the number of blocks also moves every
  // monster.
  addJumble(*world, rng, std::min(MaxBlocks, 1024));
  // Sixteen records stay free for the shots: in a full table nobody can fire.
  addMonsters(*world, rng, MaxActors - StressShotRoom);
  return world;
}

std::unique_ptr<World> growthWorld(int blocks) {
  auto world = std::make_unique<World>();
  Random rng;
  rng.seed(static_cast<uint32_t>(blocks));
  addCorridor(*world);
  addJumble(*world, rng, std::min(blocks, MaxBlocks));
  addMonsters(*world, rng, 32);
  return world;
}

std::vector<LevelFile> benchLevels() {
  std::vector<LevelFile> levels;
  levels.push_back({"dense", denseWorld()});
  levels.push_back({"live", liveWorld()});
  for (int blocks : {10, 100, 300}) {
    for (int actors : {1, 20, 128}) {
      levels.push_back({"live-" + std::to_string(blocks) + "-" + std::to_string(actors),
                        liveWorld(blocks, actors)});
    }
  }
  levels.push_back({"grid", busyGridWorld()});
  levels.push_back({"stress", stressWorld()});
  for (int blocks : {10, 100, 300, 1024}) {
    levels.push_back({"scatter-" + std::to_string(blocks), scatteredWorld(blocks, true)});
    levels.push_back({"apart-" + std::to_string(blocks), scatteredWorld(blocks, false)});
  }
  return levels;
}

bool writeBenchLevels(const std::string& folder) {
  for (LevelFile& level : benchLevels()) {
    const std::string path = folder + "/" + level.name + ".bin";
    if (!writeLevelFile(*level.world, path)) return false;
    // Opening the stream is enough to create the marker as an empty file; only grid levels get
    // one. The first failure ends the run and leaves the files written so far.
    if (level.world->gridMode && !std::ofstream(markerPath(path))) return false;
  }
  return true;
}

}  // namespace zandrix::bench
