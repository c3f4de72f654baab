// The event list: small worlds built in code are ticked through the window
// procedure, and each kind of event must appear at the tick it happens, at
// its place, in the list of that tick alone.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/world/events.h"
#include "tests/shell/shell_fixture.h"

namespace zandrix::testing {
namespace {

// The lowest place of a 32-pixel-high record: its bottom edge on row 478.
constexpr int FloorY = 447;

Block& addBlock(World& world, int x, int y, uint32_t flags) {
  auto block = std::make_unique<Block>();
  block->x = static_cast<int16_t>(x);
  block->y = static_cast<int16_t>(y);
  block->flags = flags;
  block->right = 31;
  block->bottom = 31;
  world.blocks[static_cast<size_t>(world.blockCount)] = std::move(block);
  return world.block(world.blockCount++);
}

Actor& addActor(World& world, uint8_t kind, int x, int y, int16_t health = 100) {
  auto actor = std::make_unique<Actor>();
  actor->kind = kind;
  actor->x = static_cast<int16_t>(x);
  actor->y = static_cast<int16_t>(y);
  actor->health = health;
  actor->exitsSeen = -1;
  for (Animation& animation : actor->animations) animation.right = animation.bottom = 31;
  world.actors[static_cast<size_t>(world.actorCount)] = std::move(actor);
  return world.actor(world.actorCount++);
}

// A player on the floor at x 100 with a block of the given flags right beside
// it, close enough to be touched on the first tick.
void playerBeside(World& world, uint32_t flags) {
  addBlock(world, 132, FloorY, flags);
  addActor(world, Player, 100, FloorY);
}

// A placed bomb at x 300 on the floor, set off by the player's Space.
void bombReady(World& world) {
  addActor(world, Player, 100, FloorY);
  addActor(world, PlacedBomb, 300, FloorY);
  world.bombPlaced = 1;
  world.bombActor = 1;
  world.keys[keySpace] = 1;
}

// A grid board of empty cells inside its border wall, with the player at
// row 5, column 5.
void gridBoard(World& world) {
  world.gridMode = 1;
  for (int r = 0; r < GridRows; ++r) {
    for (int c = 0; c < GridColumns; ++c) {
      const bool border = r == 0 || r == GridRows - 1 || c == 0 || c == GridColumns - 1;
      world.cell(r, c) = border ? BorderWall : Empty;
    }
  }
  world.cell(5, 5) = PlayerTile;
}

// The player steps right onto (5, 6), which holds tile.
void gridStepRightOnto(World& world, uint8_t tile) {
  gridBoard(world);
  world.cell(5, 6) = tile;
  world.keys[keyRight] = 1;
}

struct EventCase {
  const char* name;
  void (*build)(World& world);
  Event expected;
  int tick;  // the first tick whose list holds an event of the kind
};

void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }

// Grid steps run on ticks 1, 7, 13, ...; the first full step, in which balls
// and infotrons fall, is the one of tick 13.
const EventCase eventCases[] = {
    {"a player's shot",
     [](World& w) {
       Actor& player = addActor(w, Player, 100, FloorY);
       player.patrons = 1;
       w.keys[keyRight] = 1;
       w.keys[keyEnter] = 1;
     },
     {EventKind::ShotFired, 133, FloorY}, 1},
    {"a monster's shot",
     [](World& w) {
       Actor& monster = addActor(w, Monster, 300, FloorY);
       monster.patrons = 1;
       monster.anim = 2;
       w.playerDead = 1;  // monsters stand still
       w.tickCount = 1000;
       w.monsterFireInterval = 100;
     },
     {EventKind::MonsterShotFired, 332, FloorY}, 1},
    {"a bomb set",
     [](World& w) {
       addActor(w, Player, 100, FloorY).bombs = 1;
       w.keys[keySpace] = 1;
     },
     {EventKind::BombSet, 100, FloorY - 4}, 1},
    {"a bomb going off", bombReady, {EventKind::Explosion, 300, FloorY}, 1},
    {"a monster in the blast",
     [](World& w) {
       bombReady(w);
       addActor(w, Monster, 340, FloorY);
     },
     {EventKind::EnemyDestroyed, 340, FloorY}, 1},
    {"a loose block in the blast",
     [](World& w) {
       bombReady(w);
       addBlock(w, 340, FloorY, Loose);
     },
     {EventKind::BlockDestroyed, 340, FloorY}, 1},
    {"health collected", [](World& w) { playerBeside(w, HealthPickup); }, {EventKind::HealthPickup, 132, FloorY}, 1},
    {"patrons collected", [](World& w) { playerBeside(w, PatronPickup); }, {EventKind::PatronPickup, 132, FloorY}, 1},
    {"a bomb collected", [](World& w) { playerBeside(w, BombPickup); }, {EventKind::BombPickup, 132, FloorY}, 1},
    {"a block vanishing", [](World& w) { playerBeside(w, Vanish); }, {EventKind::BlockVanished, 132, FloorY}, 1},
    {"a harmful block", [](World& w) { playerBeside(w, Harmful); }, {EventKind::PlayerHurt, 100, FloorY}, 1},
    {"a teleport",
     [](World& w) {
       Block& teleport = addBlock(w, 132, FloorY, Teleport);
       teleport.targetX = 400;
       teleport.targetY = 200;
       addActor(w, Player, 100, FloorY);
     },
     {EventKind::Teleport, 400, 200}, 1},
    {"the exit", [](World& w) { playerBeside(w, Exit); }, {EventKind::ExitReached, 132, FloorY}, 1},
    {"the exit passing the level", [](World& w) { playerBeside(w, Exit); }, {EventKind::LevelPassed}, 1},
    {"a door opened from its square",
     [](World& w) {
       Block& door = addBlock(w, 300, 100, Door);
       door.targetX = 100;
       door.targetY = FloorY;
       addActor(w, Player, 100, FloorY);
     },
     {EventKind::DoorOpened, 300, 100}, 1},
    {"a crate pushed",
     [](World& w) {
       playerBeside(w, Pushable);
       w.keys[keyRight] = 1;
     },
     {EventKind::BlockPushed, 133, FloorY}, 1},
    {"a player without health", [](World& w) { addActor(w, Player, 100, FloorY, 0); }, {EventKind::PlayerDied, 100, FloorY}, 1},
    {"a monster met",
     [](World& w) {
       addActor(w, Player, 100, FloorY);
       addActor(w, Monster, 132, FloorY);
     },
     {EventKind::PlayerHurt, 100, FloorY}, 1},
    {"a dissolver beside",
     [](World& w) {
       addBlock(w, 200, FloorY, Dissolvable);
       addBlock(w, 232, FloorY, Dissolver);
     },
     {EventKind::BlockDissolved, 200, FloorY}, 1},
    // 47 ticks of falling from y 400 bring its bottom edge to row 478.
    {"a block falling to the floor", [](World& w) { addBlock(w, 200, 400, Loose); }, {EventKind::BlockLanded, 200, FloorY}, 48},
    {"goal squares all covered", [](World& w) { w.goalMode = 1; }, {EventKind::LevelPassed}, 1},

    {"an infotron collected", [](World& w) {
       gridStepRightOnto(w, Infotron);
       w.infotronsNeeded() = 2;
     },
     {EventKind::InfotronCollected, 6, 5}, 1},
    {"the last infotron opening the exit",
     [](World& w) {
       gridStepRightOnto(w, Infotron);
       w.cell(10, 20) = ExitDoor;
       w.infotronsNeeded() = 1;
     },
     {EventKind::ExitOpened, 20, 10}, 1},
    {"a grid bomb collected", [](World& w) { gridStepRightOnto(w, BombItem); }, {EventKind::BombPickup, 6, 5}, 1},
    {"a ball pushed", [](World& w) { gridStepRightOnto(w, Ball); }, {EventKind::BlockPushed, 7, 5}, 1},
    {"a port passed", [](World& w) { gridStepRightOnto(w, PortRight); }, {EventKind::PortPassed, 6, 5}, 1},
    {"the exit door", [](World& w) { gridStepRightOnto(w, ExitDoor); }, {EventKind::ExitReached, 6, 5}, 1},
    {"the exit door passing the level", [](World& w) { gridStepRightOnto(w, ExitDoor); }, {EventKind::LevelPassed}, 1},
    {"a grid bomb set",
     [](World& w) {
       gridBoard(w);
       w.gridBombs = 1;
       w.keys[keySpace] = 1;
     },
     {EventKind::BombSet, 5, 5}, 1},
    {"an enemy beside the player",
     [](World& w) {
       gridBoard(w);
       w.cell(5, 6) = StarEnemy;
     },
     {EventKind::PlayerDied, 5, 5}, 1},
    {"a ball falling onto soil",
     [](World& w) {
       gridBoard(w);
       w.cell(10, 30) = Ball;
       w.cell(12, 30) = Soil;
     },
     {EventKind::BallLanded, 30, 11}, 13},
    {"an infotron falling onto soil",
     [](World& w) {
       gridBoard(w);
       w.cell(10, 30) = Infotron;
       w.cell(12, 30) = Soil;
     },
     {EventKind::InfotronLanded, 30, 11}, 13},
};

class EventList : public ShellTest, public ::testing::WithParamInterface<EventCase> {
 protected:
  // Ticks up to limit times; the tick whose list first holds an event of
  // kind, with that event.
  std::optional<std::pair<int, Event>> firstOf(EventKind kind, int limit) {
    const int32_t before = world.tickCount;
    for (int t = 0; t < limit && !world.paused; ++t) {
      timer();
      for (const Event& event : world.events) {
        if (event.kind == kind) return std::pair{world.tickCount - before, event};
      }
    }
    return std::nullopt;
  }
};

TEST_P(EventList, AppearsAtItsTickAndPlace) {
  const EventCase& c = GetParam();
  world.frameSkip = 1 << 20;  // pictures play no part here
  world.renderCountdown = 1 << 20;
  c.build(world);
  const auto found = firstOf(c.expected.kind, c.tick + 20);
  ASSERT_TRUE(found) << eventName(c.expected.kind) << " never appeared";
  EXPECT_EQ(found->first, c.tick);
  EXPECT_EQ(found->second.x, c.expected.x);
  EXPECT_EQ(found->second.y, c.expected.y);
}

// A case's name as a test name: letters and digits, the rest underscores.
std::string caseName(const ::testing::TestParamInfo<EventCase>& param) {
  std::string name;
  for (const char* c = param.param.name; *c; ++c) {
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, EventList, ::testing::ValuesIn(eventCases), caseName);

using EventListTicks = ShellTest;

// Each tick starts from an empty list; between ticks, and while the game is
// paused, the list holds what the last tick did.
TEST_F(EventListTicks, HoldWhatTheLastTickDid) {
  world.frameSkip = 1 << 20;
  world.renderCountdown = 1 << 20;
  addBlock(world, 400, 400, Loose);
  addBlock(world, 232, FloorY, Exit);
  addActor(world, Player, 100, FloorY);
  world.keys[keyRight] = 1;
  std::vector<std::vector<Event>> lists;
  while (!world.paused && lists.size() < 200) {
    timer();
    lists.push_back(world.events);
  }
  ASSERT_TRUE(world.levelPassed);
  // The player's right edge reaches the exit's grown rectangle after 100
  // steps; the block lands on tick 48.
  ASSERT_EQ(lists.size(), 101u);
  for (size_t t = 0; t < lists.size(); ++t) {
    std::vector<Event> expected;
    if (t + 1 == 48) expected = {{EventKind::BlockLanded, 400, FloorY}};
    if (t + 1 == 101) expected = {{EventKind::ExitReached, 232, FloorY}, {EventKind::LevelPassed}};
    EXPECT_EQ(lists[t], expected) << "tick " << t + 1;
  }
  timer();  // paused: no tick runs
  EXPECT_EQ(world.tickCount, 101);
  EXPECT_EQ(world.events.size(), 2u);
}

TEST(EventNames, AreStableAndNameOneKindEach) {
  // The names are what recorded runs are read by: changing one breaks them.
  const char* const names[EventKindCount] = {
      "shot-fired",   "monster-shot-fired", "bomb-set",        "explosion",       "health-pickup",
      "patron-pickup", "bomb-pickup",       "block-pushed",    "door-opened",     "teleport",
      "exit-reached", "player-hurt",        "player-died",     "block-dissolved", "infotron-collected",
      "exit-opened",  "block-landed",       "ball-landed",     "infotron-landed", "enemy-destroyed",
      "port-passed",  "level-passed",       "block-destroyed", "block-vanished",
  };
  for (int k = 0; k < EventKindCount; ++k) {
    const auto kind = static_cast<EventKind>(k);
    EXPECT_EQ(eventName(kind), names[k]);
    EXPECT_EQ(eventKindNamed(names[k]), kind);
  }
  EXPECT_EQ(eventName(static_cast<EventKind>(EventKindCount)), "unknown");
  EXPECT_FALSE(eventKindNamed("unknown"));
  EXPECT_FALSE(eventKindNamed(""));
}

TEST(EventNames, AListStopsGrowingAtItsLimit) {
  std::vector<Event> events;
  for (size_t k = 0; k < MaxEventsPerTick + 10; ++k) noteEvent(events, EventKind::BlockPushed, 1, 2);
  EXPECT_EQ(events.size(), MaxEventsPerTick);
}

}  // namespace
}  // namespace zandrix::testing
