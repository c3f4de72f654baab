// Sprite levels played through the program: reaching the exit, covering the
// goal squares, death and restart, cheats from the dialog, bombs and shots.
#include "tests/scenarios/scenario.h"

namespace zandrix::scenarios {
namespace {

using SpriteWorld = Scenario;

TEST_F(SpriteWorld, WalkingIntoTheExitPassesTheLevelAndWritesTheSlot) {
  auto world = newWorld();
  addBlock(*world, 200, FloorY, Exit);
  addActor(*world, Player, 100, FloorY);
  writeNativeLevel(1, *world);

  // A cheat switched on first is cleared by the pass.
  const Outcome result = play(std::string("press Esc\n") + ClickCheats + "dialog check 1013\ndialog press 1018\n" +
                              "down Right\ntick 200\nstate passed.json\n" + ClickRestartOrNext +
                              "wait 3\nanswer OK\nwait 2\n");
  const json s = stateFile("passed.json");
  // The player's right edge (131 + k after k steps) comes within one pixel of
  // the exit's left edge 200 after 68 steps; the touch step of tick 69 sees it.
  EXPECT_EQ(s["tickCount"], 69);
  EXPECT_EQ(s["actors"][0]["x"], 168);
  EXPECT_EQ(s["levelPassed"], 1);
  EXPECT_EQ(s["menuShown"], 1);
  EXPECT_EQ(s["paused"], 1);
  EXPECT_EQ(s["saveSlotExists"], 1);
  EXPECT_EQ(s["cheats"]["noLimitPatrons"], 0);
  ASSERT_TRUE(fs::exists(level("999999.bin")));
  EXPECT_EQ(fs::file_size(level("999999.bin")), 12u + 4116 + 64 + 6 * 4096);
  EXPECT_EQ(bytesOf(level("user.bin")), (std::vector<uint8_t>{1, 0, 0, 0}));

  // "Next Level..." finds no level 2: the loader's box keeps the game paused,
  // then the menu is left on the empty world.
  EXPECT_EQ(result.out, "box \"Game over !\" \"Zandrix...\" OK\nanswer OK\n");
  const json& after = result.state;
  EXPECT_EQ(after["levelNumber"], 2);
  EXPECT_EQ(after["blockCount"], 0);
  EXPECT_EQ(after["actorCount"], 0);
  EXPECT_EQ(after["levelPassed"], 0);
  EXPECT_EQ(after["menuShown"], 0);
  EXPECT_EQ(after["paused"], 0);
  EXPECT_EQ(after["tickCount"], 71);
}

TEST_F(SpriteWorld, PushingTheCrateOntoTheLastGoalSquarePassesTheLevel) {
  auto world = newWorld();
  addBlock(*world, 132, 100, Pushable);
  addBlock(*world, 200, 100, ActorPass | BlockPass);  // the goal square still open
  addBlock(*world, 400, 300, ActorPass | BlockPass);  // covered from the start
  addBlock(*world, 400, 300, Pushable);
  addActor(*world, GoalPlayer, 100, 100);
  writeNativeLevel(1, *world);

  const Outcome result = play("down Right\ntick 200\n");
  const json& s = result.state;
  // The crate counts once its grown rectangle reaches the goal's corner
  // (200, 131), at x 168: 36 pushes, counted by the block pass of tick 37,
  // whose actor pass still pushes once more before the goal check.
  EXPECT_EQ(s["tickCount"], 37);
  EXPECT_EQ(s["goalMode"], 1);
  EXPECT_EQ(s["blocks"][0]["x"], 169);
  EXPECT_EQ(s["actors"][0]["x"], 137);
  EXPECT_EQ(s["goalCount"], 2);
  EXPECT_EQ(s["boxesOnGoals"], 2);
  EXPECT_EQ(s["levelPassed"], 1);
  EXPECT_EQ(s["menuShown"], 1);
  // The slot stores the player with the goal level's kind again.
  const std::vector<uint8_t> slot = bytesOf(level("999999.bin"));
  ASSERT_EQ(slot.size(), 12u + 4 * 4116 + 64 + 6 * 4096);
  EXPECT_EQ(slot[12 + 4 * 4116 + 10], GoalPlayer);
  EXPECT_EQ(s["actors"][0]["kind"], Player);
}

TEST_F(SpriteWorld, MonsterKillsThePlayerAndOnlyAKeyAfterFiveSecondsRestarts) {
  auto world = newWorld();
  addBlock(*world, 400, FloorY, 0);
  addActor(*world, Player, 100, FloorY);
  addActor(*world, Monster, 132, FloorY);
  writeNativeLevel(1, *world);

  const Outcome result = play(
      "tick 167\npress A\nstate early.json\n"
      "tick 168\npress A\nstate restarted.json\n"
      "wait 1\n");
  // Killed in tick 1; the key after 167 periods comes 4980 ms later, the one
  // after 168 periods 5010 ms later.
  const json early = stateFile("early.json");
  EXPECT_EQ(early["playerDead"], 1);
  EXPECT_EQ(early["deathTime"], clockAfter(1));
  EXPECT_EQ(early["actors"][0]["health"], 0);
  EXPECT_EQ(early["actors"][0]["anim"], 5);

  const json restarted = stateFile("restarted.json");
  EXPECT_EQ(restarted["playerDead"], 0);
  EXPECT_EQ(restarted["deathTime"], 0);
  EXPECT_EQ(restarted["levelNumber"], 1);
  EXPECT_EQ(restarted["actors"][0]["health"], 100);
  EXPECT_EQ(restarted["actors"][0]["x"], 100);
  EXPECT_EQ(restarted["started"], 0);

  // The monster still stands beside the restarted player.
  EXPECT_EQ(result.state["playerDead"], 1);
  EXPECT_EQ(result.state["deathTime"], clockAfter(169));
}

TEST_F(SpriteWorld, PlayerNoClipFromTheDialogGainsTwoPixelsOnThePush) {
  auto world = newWorld();
  addBlock(*world, 132, FloorY, Pushable);
  addActor(*world, Player, 100, FloorY);
  writeNativeLevel(1, *world);

  const struct {
    const char* name;
    std::string before;
    int cheat;
    int playerX;
    int crateX;
  } cases[] = {
      // Every tick pushes the crate one pixel with the player behind it.
      {"plain", "", 0, 110, 142},
      // The first tick pushes and steps twice; then the player overlaps the
      // crate, finds no obstacle in the column ahead and walks on through it.
      {"no clip", std::string("press Esc\n") + ClickCheats + "dialog check 1011\ndialog press 1018\n", 1, 111, 133},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome result = play(c.before + "down Right\nwait 10\n");
    const json& s = result.state;
    EXPECT_EQ(s["tickCount"], 10);
    EXPECT_EQ(s["menuShown"], 0);
    EXPECT_EQ(s["cheats"]["playerNoClip"], c.cheat);
    EXPECT_EQ(s["actors"][0]["x"], c.playerX);
    EXPECT_EQ(s["blocks"][0]["x"], c.crateX);
  }
}

TEST_F(SpriteWorld, SpaceHeldThroughAFallPlacesTheBombOnLanding) {
  auto world = newWorld();
  addBlock(*world, 500, FloorY, 0);
  Actor& player = addActor(*world, Player, 100, 400);
  player.bombs = 1;
  writeNativeLevel(1, *world);

  {
    SCOPED_TRACE("held");
    const Outcome result = play("down Space\ntick 47\nstate falling.json\ntick 48\nstate landed.json\ntick 60\n");
    const json falling = stateFile("falling.json");
    EXPECT_EQ(falling["actors"][0]["y"], FloorY);
    EXPECT_EQ(falling["actors"][0]["falling"], 1);
    EXPECT_EQ(falling["bombPlaced"], 0);
    EXPECT_EQ(falling["actorCount"], 1);
    EXPECT_EQ(falling["keys"]["keySpace"], 1);

    // Placed 4 pixels above the player in tick 48, the bomb falls in the same
    // tick and comes to rest on the player's head.
    const json landed = stateFile("landed.json");
    EXPECT_EQ(landed["bombPlaced"], 1);
    EXPECT_EQ(landed["bombActor"], 1);
    EXPECT_EQ(landed["keys"]["keySpace"], 0);
    ASSERT_EQ(landed["actorCount"], 2);
    EXPECT_EQ(landed["actors"][0]["bombs"], 0);
    EXPECT_EQ(landed["actors"][1]["kind"], PlacedBomb);
    EXPECT_EQ(landed["actors"][1]["x"], 100);
    EXPECT_EQ(landed["actors"][1]["y"], 444);
    EXPECT_EQ(result.state["actors"][1]["y"], FloorY - 1);
  }
  {
    SCOPED_TRACE("released during the fall");
    const Outcome result = play("tick 10\ndown Space\nwait 5\nup Space\ntick 60\n");
    EXPECT_EQ(result.state["bombPlaced"], 0);
    EXPECT_EQ(result.state["actorCount"], 1);
    EXPECT_EQ(result.state["actors"][0]["bombs"], 1);
  }
}

TEST_F(SpriteWorld, ShotAtAMonsterThatIsAlreadyDyingIsAbsorbed) {
  auto world = newWorld();
  // The monster stands boxed in between two blocks, so it never walks; player
  // shots fly through blocks that are not Loose.
  addBlock(*world, 268, FloorY, 0);
  addBlock(*world, 332, FloorY, 0);
  Actor& player = addActor(*world, Player, 100, FloorY);
  player.patrons = 2;
  addActor(*world, Monster, 300, FloorY, 50);
  writeNativeLevel(1, *world);

  const std::string shoot = "down Right\ndown Enter\nwait 1\nup Right\nup Enter\n";
  const Outcome result = play(shoot + "wait 1\n" + shoot + "tick 160\nstate dying.json\ntick 247\nstate last.json\ntick 248\n");
  // Shots spawned at x 133 (tick 1) and 134 (tick 3) reach the monster's left
  // edge (right edge 19 + x at 299) in ticks 148 and 149. The first kills it
  // and starts its 100-tick countdown; the second leaves the countdown alone.
  const json dying = stateFile("dying.json");
  ASSERT_EQ(dying["actorCount"], 2);
  EXPECT_EQ(dying["actors"][0]["patrons"], 0);
  EXPECT_EQ(dying["actors"][1]["health"], 0);
  EXPECT_EQ(dying["actors"][1]["anim"], 5);
  EXPECT_EQ(dying["actors"][1]["dyingTicks"], 88);
  EXPECT_EQ(stateFile("last.json")["actorCount"], 2);
  EXPECT_EQ(result.state["actorCount"], 1);
}

TEST_F(SpriteWorld, BlastKillsThePlayerWhoSetItOff) {
  auto world = newWorld();
  addBlock(*world, 60, FloorY, 0);
  addBlock(*world, 132, FloorY, Loose);
  Actor& player = addActor(*world, Player, 100, FloorY);
  player.bombs = 1;
  writeNativeLevel(1, *world);

  const Outcome result = play("down Space\nwait 1\nup Space\ntick 4\ndown Space\nwait 1\nup Space\nwait 1\n");
  const json& s = result.state;
  // The bomb rests on the player's head at (100, 446); its blast reaches 32
  // pixels round it: the player and the Loose block, not the plain block.
  // The detonation removes the bomb, so the player's steps run again in the
  // same tick and its death step follows at once.
  EXPECT_EQ(s["playerDead"], 1);
  EXPECT_EQ(s["deathTime"], clockAfter(5));
  EXPECT_EQ(s["actors"][0]["health"], 0);
  EXPECT_EQ(s["actors"][0]["anim"], 5);
  EXPECT_EQ(s["actorCount"], 1);
  EXPECT_EQ(s["bombPlaced"], 0);
  EXPECT_EQ(s["bombActor"], -1);
  ASSERT_EQ(s["blockCount"], 1);
  EXPECT_EQ(s["blocks"][0]["x"], 60);
}

TEST_F(SpriteWorld, SameScriptAndSeedGiveTheSameState) {
  auto world = newWorld();
  addBlock(*world, 0, FloorY, 0);
  addBlock(*world, 600, FloorY, 0);
  addActor(*world, Player, 40, 300);
  Actor& monster = addActor(*world, Monster, 300, FloorY);
  monster.patrons = 5;
  addActor(*world, Monster, 450, FloorY).patrons = 5;
  writeNativeLevel(1, *world);

  const std::string script = "tick 20\ndown Right\ntick 200\nup Right\ndown Enter\ntick 900\n";
  const json first = play(script, 42).state;
  const json second = play(script, 42).state;
  EXPECT_EQ(first, second);
  EXPECT_EQ(first["tickCount"], 900);
  const json other = play(script, 43).state;
  EXPECT_NE(first["rng"], other["rng"]);
}

}  // namespace
}  // namespace zandrix::scenarios
