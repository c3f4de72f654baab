/*
 * Fills a World by hand, passes it to stateJson and compares the resulting JSON with the values
 * put in. The first test sets a few telling values and leaves the rest at their defaults, so both
 * kinds are seen in the output. The second gives counts that don't fit the tables and checks how
 * many records come out.
 */
#include "programs/zandrix-headless/state_json.h"

#include <gtest/gtest.h>

namespace zandrix {
namespace {

TEST(StateJson, WritesEveryScalarFieldAndTheRecordsInPlay) {
  World world;
  world.setUpEmptyWorld();
  world.blocks[0] = std::make_unique<Block>();
  world.block(0).x = 32;
  // The two flags together are expected as the plain number 3 in the JSON below, so changing
  // either bit value changes the output format.
  world.block(0).flags = Loose | Pushable;
  world.block(0).right = 31;
  world.blocks[1] = std::make_unique<Block>();  // beyond the count: not in play
  world.blockCount = 1;
  world.actors[0] = std::make_unique<Actor>();
  world.actor(0).kind = Player;
  world.actor(0).health = -2;
  world.actor(0).animations[5].lastFrame = 7;
  world.actorCount = 1;
  world.cheats.noLimitPatrons = 1;
  world.keys[keyEnter] = 1;
  world.rng.seed(0xDEADBEEF);
  // The first and last bytes pin down both ends of the hex string. 0x0F must come out as "0f" with
  // its leading zero, or the length would no longer be two characters a byte.
  world.board[0] = 0xAB;
  world.board[GridLevelSize - 1] = 0x0F;
  // Larger than 2147483647, the greatest signed 32-bit value, so a conversion through a signed int
  // would show up as a negative number.
  world.deathTime = 4000000000u;

  const nlohmann::json state = stateJson(world);
  for (const char* key :
       {"levelNumber", "fileVersion", "blockCount", "actorCount", "gridMode", "goalMode",
        "topDownMode", "subLevel", "infotrons", "gridBombs", "paused", "menuShown", "levelPassed",
        "playerDead", "deathTime", "started", "tickCount", "frameSkip", "renderCountdown",
        "editorTile", "saveSlotExists", "bombPlaced", "bombActor", "goalCount", "boxesOnGoals",
        "monsterFireTick", "monsterFireInterval", "wanderCount", "gridDivider", "gridPhase",
        "gridToggle", "playerActed", "hitColumn", "hitRow", "bombColumn", "bombRow", "cheats",
        "keys", "rng", "blocks", "actors", "board"}) {
    // This only asks for presence: an additional key passes here, while the whole-object
    // comparisons below fail on one.
    EXPECT_TRUE(state.contains(key)) << key;
  }
  EXPECT_EQ(state["deathTime"], 4000000000u);
  EXPECT_EQ(state["editorTile"], -1);
  EXPECT_EQ(state["rng"], 0xDEADBEEFu);
  EXPECT_EQ(state["cheats"].size(), 9u);
  EXPECT_EQ(state["cheats"]["noLimitPatrons"], 1);
  EXPECT_EQ(state["cheats"]["staticNoGravity"], 0);
  EXPECT_EQ(state["keys"],
            (nlohmann::json{{"keyLeft", 0}, {"keyRight", 0}, {"keyUp", 0}, {"keyDown", 0},
                            {"keySpace", 0}, {"keyEnter", 1}}));

  ASSERT_EQ(state["blocks"].size(), 1u);
  EXPECT_EQ(state["blocks"][0],
            (nlohmann::json{{"x", 32}, {"y", 0}, {"flags", 3}, {"targetX", 0}, {"targetY", 0},
                            {"left", 0}, {"top", 0}, {"right", 31}, {"bottom", 0},
                            {"falling", 0}}));
  ASSERT_EQ(state["actors"].size(), 1u);
  const nlohmann::json& actor = state["actors"][0];
  for (const char* key : {"x", "y", "health", "exitsSeen", "dyingTicks", "kind", "bombs",
                          "bombs2", "bombs3", "patrons", "anim", "animCountdown", "falling",
                          "animPeriod", "stepLatch"}) {
    EXPECT_TRUE(actor.contains(key)) << key;
  }
  EXPECT_EQ(actor["health"], -2);
  EXPECT_EQ(actor["kind"], Player);
  ASSERT_EQ(actor["animations"].size(), 6u);
  EXPECT_EQ(actor["animations"][5],
            (nlohmann::json{{"left", 0}, {"top", 0}, {"right", 0}, {"bottom", 0},
                            {"firstFrame", 0}, {"lastFrame", 7}, {"frame", 0}}));

  const std::string board = state["board"];
  ASSERT_EQ(board.size(), 2u * GridLevelSize);
  EXPECT_EQ(board.substr(0, 4), "ab00");
  EXPECT_EQ(board.substr(board.size() - 2), "0f");
}

TEST(StateJson, CountsBeyondTheTablesAreClamped) {
  World world;
  world.setUpEmptyWorld();
  // The limit alone would still give MaxBlocks entries. The expected size of 1 shows that slots
  // without a record are left out too.
  world.blockCount = MaxBlocks + 5;
  // A negative count must give an empty array.
  world.actorCount = -1;
  const nlohmann::json state = stateJson(world);
  EXPECT_EQ(state["blocks"].size(), 1u);  // only the one record that exists
  EXPECT_TRUE(state["actors"].empty());
}

}  // namespace
}  // namespace zandrix
