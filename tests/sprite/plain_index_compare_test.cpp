// The game's sprite steps with the block index in its two modes: random worlds
// run side by side, tick by tick, with the same keys, once asking the index's
// cells and once every block in table order, and the whole world compared
// after every tick. Faults planted in the index's upkeep must show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "game/shell/shell.h"
#include "game/sprite/block_index.h"
#include "game/sprite/sprite_local.h"
#include "tests/sprite/sprite_fixture.h"

namespace zandrix::testing {
namespace {

constexpr int WorldCount = 300;
constexpr int TicksPerWorld = 120;

class Dice {
 public:
  explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  int upTo(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
  int between(int lo, int hi) { return lo + upTo(hi - lo + 1); }
  bool chance(int percent) { return upTo(100) < percent; }

 private:
  uint32_t state_;
};

// Mostly whole cells, some with smaller opaque parts, a few without opaque
// pixels at all (their first edges lie beyond their last).
void randomBounds(Dice& dice, uint8_t& l, uint8_t& t, uint8_t& r, uint8_t& b) {
  const int kind = dice.upTo(10);
  if (kind < 6) {
    l = 0, t = 0, r = 31, b = 31;
  } else if (kind < 9) {
    l = static_cast<uint8_t>(dice.between(0, 20));
    t = static_cast<uint8_t>(dice.between(0, 20));
    r = static_cast<uint8_t>(dice.between(l, 31));
    b = static_cast<uint8_t>(dice.between(t, 31));
  } else {
    l = 32, t = 32, r = 0, b = 0;
  }
}

// Near the cells of the play area, now and then over its edges.
int16_t nearCell(Dice& dice, int cells, int spread) {
  return static_cast<int16_t>(dice.between(-1, cells) * 32 + dice.between(-spread, spread));
}

uint32_t randomFlags(Dice& dice) {
  struct Odds {
    uint32_t flag;
    int percent;
  };
  static constexpr Odds odds[] = {
      {Loose, 30},       {Pushable, 20},   {Ladder, 20},       {ActorPass, 15},
      {BlockPass, 15},   {Dissolver, 6},   {Dissolvable, 10},  {Teleport, 3},
      {Exit, 1},         {Harmful, 3},     {HealthPickup, 3},  {Vanish, 3},
      {BombPickup, 3},   {PatronPickup, 3}, {Door, 3},
  };
  uint32_t flags = 0;
  for (const Odds& o : odds) {
    if (dice.chance(o.percent)) flags |= o.flag;
  }
  return flags;
}

void addRandomBlock(World& world, Dice& dice) {
  auto block = std::make_unique<Block>();
  block->x = nearCell(dice, 20, dice.chance(50) ? 0 : 6);
  block->y = nearCell(dice, 15, dice.chance(50) ? 0 : 6);
  block->flags = randomFlags(dice);
  block->targetX = static_cast<int16_t>(dice.between(-40, 660));
  block->targetY = static_cast<int16_t>(dice.between(-40, 500));
  randomBounds(dice, block->left, block->top, block->right, block->bottom);
  // A thin post off the middle of its cell: a ladder whose middle columns lie
  // outside its opaque part.
  if (dice.chance(10)) {
    block->left = static_cast<uint8_t>(dice.chance(50) ? dice.between(0, 8) : dice.between(20, 28));
    block->right = static_cast<uint8_t>(block->left + 3);
  }
  if (dice.chance(50)) block->image.setPixel(dice.upTo(32), dice.upTo(32), 0xFF000000u | dice.next());
  world.blocks[static_cast<size_t>(world.blockCount++)] = std::move(block);
}

uint8_t randomKind(Dice& dice, int index) {
  if (index < 2) return Player;
  const int roll = dice.upTo(20);
  if (roll < 14) return Monster;
  if (roll < 16) return PlacedBomb;
  if (roll < 18) return MonsterShot;
  return roll < 19 ? PlayerShot : Player;
}

void addRandomActor(World& world, Dice& dice) {
  auto actor = std::make_unique<Actor>();
  actor->kind = randomKind(dice, world.actorCount);
  actor->x = nearCell(dice, 20, 12);
  actor->y = nearCell(dice, 15, 12);
  actor->health = static_cast<int16_t>(dice.chance(10) ? 0 : dice.between(1, 150));
  actor->patrons = static_cast<uint8_t>(dice.upTo(4));
  actor->bombs = static_cast<uint8_t>(dice.upTo(3));
  actor->anim = static_cast<uint8_t>(dice.upTo(5));
  actor->exitsSeen = static_cast<int16_t>(dice.between(-1, 4));
  actor->animPeriod = static_cast<uint8_t>(dice.upTo(4));
  uint8_t l = 0, t = 0, r = 0, b = 0;
  randomBounds(dice, l, t, r, b);
  for (Animation& animation : actor->animations) {
    animation.left = l, animation.top = t, animation.right = r, animation.bottom = b;
    animation.lastFrame = static_cast<uint8_t>(dice.upTo(4));
  }
  world.actors[static_cast<size_t>(world.actorCount++)] = std::move(actor);
}

// Crates in a row on a floor beside the first player, pushed to the right,
// and monsters waiting beside the last crate and further on, so that a crate
// crossing into a new part of the play area meets them within the same tick.
void addPushLane(World& world, Dice& dice) {
  Actor& player = world.actor(0);
  const int crateX = dice.between(2, 14) * 32;
  const int top = dice.between(2, 12) * 32;
  player.x = static_cast<int16_t>(crateX - 1 - player.animations[0].right);
  player.y = static_cast<int16_t>(top - player.animations[0].top);
  const int count = dice.between(1, 3);
  auto add = [&](int x, int y, uint32_t flags) {
    if (world.blockCount >= MaxBlocks) return;
    auto block = std::make_unique<Block>();
    block->x = static_cast<int16_t>(x);
    block->y = static_cast<int16_t>(y);
    block->flags = flags;
    block->right = 31;
    block->bottom = 31;
    world.blocks[static_cast<size_t>(world.blockCount++)] = std::move(block);
  };
  for (int k = 0; k < count; ++k) add(crateX + 32 * k, top, Pushable | (dice.chance(30) ? Ladder : 0u));
  for (int x = crateX - 64; x < crateX + 32 * count + 96; x += 32) add(x, top + 32, 0);
  for (int k = 0; k < 3 && world.actorCount < MaxActors; ++k) {
    auto monster = std::make_unique<Actor>();
    monster->kind = Monster;
    monster->health = 100;
    monster->x = static_cast<int16_t>(crateX + 32 * count + (k == 0 ? 1 : dice.between(0, 40)));
    monster->y = static_cast<int16_t>(top + (k == 0 ? 0 : dice.between(-34, 34)));
    monster->anim = 1;
    monster->exitsSeen = -1;
    for (Animation& animation : monster->animations) animation.right = animation.bottom = 31;
    world.actors[static_cast<size_t>(world.actorCount++)] = std::move(monster);
  }
  world.keys[keyRight] = 1;
}

// A column of thin ladders and monsters standing in the same column, so that
// the ladders' middle columns decide their climbing.
void addLadderShaft(World& world, Dice& dice) {
  const int x = dice.between(0, 600);
  const uint8_t left = static_cast<uint8_t>(dice.chance(50) ? dice.between(0, 8) : dice.between(20, 28));
  for (int row = dice.between(2, 6); row < 15 && world.blockCount < MaxBlocks; ++row) {
    auto block = std::make_unique<Block>();
    block->x = static_cast<int16_t>(x);
    block->y = static_cast<int16_t>(row * 32);
    block->flags = Ladder | (dice.chance(20) ? ActorPass : 0u);
    block->left = left;
    block->right = static_cast<uint8_t>(left + 3);
    block->bottom = 31;
    world.blocks[static_cast<size_t>(world.blockCount++)] = std::move(block);
  }
  for (int k = 0; k < 3 && world.actorCount < MaxActors; ++k) {
    auto monster = std::make_unique<Actor>();
    monster->kind = Monster;
    monster->health = 100;
    monster->x = static_cast<int16_t>(x + dice.between(-2, 2));
    monster->y = static_cast<int16_t>(dice.between(1, 13) * 32 + dice.between(-2, 2));
    monster->anim = static_cast<uint8_t>(dice.between(3, 4));
    monster->exitsSeen = -1;
    for (Animation& animation : monster->animations) animation.right = animation.bottom = 31;
    world.actors[static_cast<size_t>(world.actorCount++)] = std::move(monster);
  }
}

std::unique_ptr<World> randomWorld(uint32_t seed) {
  Dice dice(seed);
  auto world = std::make_unique<World>();
  const int mode = dice.upTo(10);
  world->goalMode = mode >= 6 && mode < 8;
  world->topDownMode = mode >= 8;
  for (int c = 0; c < Cheats::Count; ++c) world->cheats.at(c) = dice.chance(8) ? 1 : 0;
  world->rng.seed(seed);
  world->frameSkip = 1 << 20;  // frames play no part here
  world->renderCountdown = 1 << 20;
  const int blocks = dice.chance(8) ? dice.between(150, 300) : dice.between(0, 120);
  for (int k = 0; k < blocks; ++k) addRandomBlock(*world, dice);
  const int actors = dice.between(1, 30);
  for (int k = 0; k < actors; ++k) addRandomActor(*world, dice);
  if (dice.chance(30)) addPushLane(*world, dice);
  if (dice.chance(30)) addLadderShaft(*world, dice);
  world->bombTemplate.right = 31;
  world->bombTemplate.bottom = 31;
  return world;
}

// The first field in which two worlds differ, named; empty when they agree.
class Difference {
 public:
  // Names the record the next fields belong to.
  void record(std::string_view kind, int index) {
    kind_ = kind;
    index_ = index;
  }
  template <typename T>
  void field(const char* name, const T& a, const T& b, int element = -1) {
    if (first_.empty() && !(a == b)) {
      std::ostringstream out;
      out << kind_;
      if (index_ >= 0) out << ' ' << index_;
      out << ' ' << name;
      if (element >= 0) out << '[' << element << ']';
      out << ": game " << +a << ", plain " << +b;
      first_ = out.str();
    }
  }
  template <typename T, size_t N>
  void table(const char* name, const std::array<T, N>& a, const std::array<T, N>& b) {
    if (a == b) return;
    for (size_t k = 0; k < N; ++k) field(name, a[k], b[k], static_cast<int>(k));
  }
  void picture(const char* name, const Picture& a, const Picture& b, int element = -1) {
    const bool same = a.empty() == b.empty() && (a.empty() || *a.columns() == *b.columns());
    if (!same) field(name, a.empty() ? 0 : 1, b.empty() ? 0 : 1, element);
    if (!same && first_.empty()) first_ = std::string(kind_) + " " + name + ": pictures differ";
  }
  const std::string& first() const { return first_; }

 private:
  std::string_view kind_ = "world";
  int index_ = -1;
  std::string first_;
};

void compareBlocks(Difference& d, const Block& a, const Block& b) {
  d.field("x", a.x, b.x);
  d.field("y", a.y, b.y);
  d.field("flags", a.flags, b.flags);
  d.field("targetX", a.targetX, b.targetX);
  d.field("targetY", a.targetY, b.targetY);
  d.field("bounds", a.left | a.top << 8 | a.right << 16 | uint32_t{a.bottom} << 24,
          b.left | b.top << 8 | b.right << 16 | uint32_t{b.bottom} << 24);
  d.field("falling", a.falling, b.falling);
  d.picture("image", a.image, b.image);
}

void compareActors(Difference& d, const Actor& a, const Actor& b) {
  d.field("x", a.x, b.x);
  d.field("y", a.y, b.y);
  d.field("health", a.health, b.health);
  d.field("exitsSeen", a.exitsSeen, b.exitsSeen);
  d.field("dyingTicks", a.dyingTicks, b.dyingTicks);
  d.field("kind", a.kind, b.kind);
  d.field("bombs", a.bombs, b.bombs);
  d.field("bombs2", a.bombs2, b.bombs2);
  d.field("bombs3", a.bombs3, b.bombs3);
  d.field("patrons", a.patrons, b.patrons);
  d.field("anim", a.anim, b.anim);
  d.field("animCountdown", a.animCountdown, b.animCountdown);
  d.field("falling", a.falling, b.falling);
  d.field("animPeriod", a.animPeriod, b.animPeriod);
  d.field("stepLatch", a.stepLatch, b.stepLatch);
  for (size_t n = 0; n < a.animations.size(); ++n) {
    const Animation& x = a.animations[n];
    const Animation& y = b.animations[n];
    d.field("animation bounds", x.left | x.top << 8 | x.right << 16 | uint32_t{x.bottom} << 24,
            y.left | y.top << 8 | y.right << 16 | uint32_t{y.bottom} << 24, static_cast<int>(n));
    d.field("animation frames", x.firstFrame | x.lastFrame << 8 | x.frame << 16,
            y.firstFrame | y.lastFrame << 8 | y.frame << 16, static_cast<int>(n));
    for (size_t f = 0; f < x.frames.size(); ++f) {
      d.picture("animation picture", x.frames[f], y.frames[f], static_cast<int>(n * 64 + f));
    }
  }
}

// Every field of the world a sprite tick can reach.
std::string firstDifference(const World& a, const World& b) {
  Difference d;
  d.field("blockCount", a.blockCount, b.blockCount);
  d.field("actorCount", a.actorCount, b.actorCount);
  d.field("paused", a.paused, b.paused);
  d.field("menuShown", a.menuShown, b.menuShown);
  d.field("levelPassed", a.levelPassed, b.levelPassed);
  d.field("playerDead", a.playerDead, b.playerDead);
  d.field("deathTime", a.deathTime, b.deathTime);
  d.field("started", a.started, b.started);
  d.field("tickCount", a.tickCount, b.tickCount);
  d.field("goalCount", a.goalCount, b.goalCount);
  d.field("boxesOnGoals", a.boxesOnGoals, b.boxesOnGoals);
  d.table("boxOnGoal", a.boxOnGoal, b.boxOnGoal);
  d.table("keys", a.keys, b.keys);
  d.field("rng", a.rng.state, b.rng.state);
  d.field("bombPlaced", a.bombPlaced, b.bombPlaced);
  d.field("bombActor", a.bombActor, b.bombActor);
  d.field("monsterFireTick", a.monsterFireTick, b.monsterFireTick);
  d.field("monsterFireInterval", a.monsterFireInterval, b.monsterFireInterval);
  d.field("wanderCount", a.wanderCount, b.wanderCount);
  for (int c = 0; c < Cheats::Count; ++c) d.field(Cheats::name(c), a.cheats.at(c), b.cheats.at(c));
  d.record("bombTemplate", -1);
  compareBlocks(d, a.bombTemplate, b.bombTemplate);
  for (int k = 0; k < std::min(a.blockCount, b.blockCount); ++k) {
    d.record("block", k);
    compareBlocks(d, a.block(k), b.block(k));
  }
  for (int k = 0; k < std::min(a.actorCount, b.actorCount); ++k) {
    d.record("actor", k);
    compareActors(d, a.actor(k), b.actor(k));
  }
  return d.first();
}

// Keys pressed and released at random, the same for both worlds.
void changeKeys(Dice& dice, World& fast, World& plain) {
  for (int k = 0; k < 6; ++k) {
    if (!dice.chance(6)) continue;
    const int held = fast.keys[static_cast<size_t>(k)] ? 0 : 1;
    fast.keys[static_cast<size_t>(k)] = held;
    plain.keys[static_cast<size_t>(k)] = held;
  }
}

// A tick of the game's steps on world with its block index in the given mode.
void tickWith(World& world, BlockIndex::Mode mode, const TickSteps& steps, uint32_t now) {
  BlockIndexScope index(world, mode);
  tick(world, now, steps);
}

// Runs world seed both ways; the first difference with the tick it showed
// after, empty when the runs agree throughout. betweenTicks, when given,
// changes both worlds alike before every tick, as a load or a tool does.
std::string firstDivergence(uint32_t& now, uint32_t seed, const TickSteps& steps,
                            void (*betweenTicks)(World&) = nullptr) {
  auto fast = randomWorld(seed);
  auto plain = randomWorld(seed);
  Dice keys(seed + 1000003u);
  for (int t = 0; t < TicksPerWorld && !fast->paused; ++t) {
    changeKeys(keys, *fast, *plain);
    if (betweenTicks) {
      betweenTicks(*fast);
      betweenTicks(*plain);
    }
    ++now;
    tickWith(*fast, BlockIndex::Mode::Cells, steps, now);
    tickWith(*plain, BlockIndex::Mode::EveryBlock, steps, now);
    const std::string difference = firstDifference(*fast, *plain);
    if (!difference.empty()) return "tick " + std::to_string(t + 1) + ": " + difference;
  }
  return "";
}

// The worlds are dealt out in shards that the test runner can run side by side.
constexpr int Shards = 6;
class SpriteStepsAgainstPlainScans : public ::testing::TestWithParam<int> {};

TEST_P(SpriteStepsAgainstPlainScans, RandomWorldsStayEqualAfterEveryTick) {
  ScratchFolder folder;
  uint32_t now = 1000000;
  for (uint32_t seed = 1 + static_cast<uint32_t>(GetParam()); seed <= WorldCount; seed += Shards) {
    ASSERT_EQ(firstDivergence(now, seed, gameTickSteps()), "") << "world " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, SpriteStepsAgainstPlainScans, ::testing::Range(0, Shards));

// Faults planted in the upkeep of the index: a step that moves a block, or
// reorders the table, and tells the index or forgets to. Told, the two modes
// must agree; forgotten, the cells go stale and some world must show it.
struct PlantedFault {
  const char* name;
  bool (*touch)(World& world, int i);  // runs before the game's touch step
  bool shows;
};

// Every actor's touch step first shifts a block by a cell and a bit, so that
// it leaves the cells it was entered in.
int shiftedBlock(const World& world, int i) {
  return world.blockCount > 0 ? (world.tickCount * 7 + i) % world.blockCount : -1;
}

void shiftBlock(World& world, int k) { world.block(k).x = static_cast<int16_t>(world.block(k).x + 37); }

bool moveTold(World& world, int i) {
  if (const int k = shiftedBlock(world, i); k >= 0) {
    shiftBlock(world, k);
    blockMoved(world, k);
  }
  return touchStep(world, i);
}

bool moveForgotten(World& world, int i) {
  if (const int k = shiftedBlock(world, i); k >= 0) shiftBlock(world, k);
  return touchStep(world, i);
}

// Two blocks trade places in the table: their records stay where they lie.
void swapBlocks(World& world, int i) {
  if (world.blockCount < 2) return;
  const int k = shiftedBlock(world, i);
  std::swap(world.blocks[static_cast<size_t>(k)], world.blocks[static_cast<size_t>(world.blockCount - 1 - k)]);
}

bool reorderTold(World& world, int i) {
  swapBlocks(world, i);
  blocksChanged(world);
  return touchStep(world, i);
}

bool reorderForgotten(World& world, int i) {
  swapBlocks(world, i);
  return touchStep(world, i);
}

constexpr PlantedFault plantedFaults[] = {
    {"a move told", moveTold, false},
    {"a move not told", moveForgotten, true},
    {"a reordering told", reorderTold, false},
    {"a reordering not told", reorderForgotten, true},
};
constexpr uint32_t PlantedFaultWorlds = 40;

TEST(PlainIndexComparison, FaultsPlantedInTheIndexUpkeepShow) {
  ScratchFolder folder;
  uint32_t now = 1000000;
  for (const PlantedFault& fault : plantedFaults) {
    TickSteps steps = gameTickSteps();
    steps.touch = fault.touch;
    uint32_t shown = 0;
    std::string example;
    for (uint32_t seed = 1; seed <= PlantedFaultWorlds; ++seed) {
      const std::string divergence = firstDivergence(now, seed, steps);
      if (divergence.empty()) continue;
      ++shown;
      if (example.empty()) example = "world " + std::to_string(seed) + ", " + divergence;
    }
    if (fault.shows) {
      EXPECT_GT(shown, 0u) << fault.name << " went unnoticed in " << PlantedFaultWorlds << " worlds";
    } else {
      EXPECT_EQ(shown, 0u) << fault.name << ": " << example;
    }
  }
}

// The index a world keeps from tick to tick is told nothing of what changes
// its tables between ticks; the tick must find each change on its own.
struct ChangeBetweenTicks {
  const char* name;
  void (*change)(World& world);
};

int changedBlock(const World& world) {
  return world.blockCount > 0 ? (world.tickCount * 13) % world.blockCount : -1;
}

constexpr ChangeBetweenTicks changesBetweenTicks[] = {
    {"a block moved",
     [](World& world) {
       if (const int k = changedBlock(world); k >= 0) shiftBlock(world, k);
     }},
    {"two blocks traded places", [](World& world) { swapBlocks(world, 0); }},
    {"a block made harmful",
     [](World& world) {
       if (const int k = changedBlock(world); k >= 0) world.block(k).flags ^= Harmful;
     }},
    {"a block made a ladder",
     [](World& world) {
       if (const int k = changedBlock(world); k >= 0) world.block(k).flags ^= Ladder;
     }},
    {"a block removed",
     [](World& world) {
       if (world.tickCount % 5 == 0) removeBlock(world, changedBlock(world));
     }},
};

TEST(PlainIndexComparison, ChangesBetweenTicksReachTheKeptIndex) {
  ScratchFolder folder;
  uint32_t now = 1000000;
  for (const ChangeBetweenTicks& change : changesBetweenTicks) {
    for (uint32_t seed = 1; seed <= PlantedFaultWorlds; ++seed) {
      ASSERT_EQ(firstDivergence(now, seed, gameTickSteps(), change.change), "")
          << change.name << ", world " << seed;
    }
  }
}

}  // namespace
}  // namespace zandrix::testing
