/*
 * Checks what blocks, monsters and fellow players do to an actor that touches them. Most tests put
 * an actor at (100, 100), lay blocks or actors against it and call touchStep, contactCheck or
 * controlStep directly; a few run whole ticks to show the order of the steps. Touching changes
 * health, bombs and patrons, which living players hold in common through shareStores. A health of
 * 0 is then picked up by deathStep, which sets playerDead and deathTime in the world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/sprite/sprite_fixture.h"

namespace zandrix::testing {
namespace {

struct Stores {
  int16_t health = 100;
  uint8_t bombs = 2;
  uint8_t patrons = 10;
};

int addPlayer(SpriteWorld& s, int x, int y, Stores stores = {}) {
  int p = s.addActor(Player, x, y);
  s.actor(p).health = stores.health;
  s.actor(p).bombs = stores.bombs;
  s.actor(p).patrons = stores.patrons;
  return p;
}

// The player at (100, 100); block 0 lies right under it, within one pixel.
TEST(TouchStep, TheFirstTouchFlagDecides) {
  struct Case {
    const char* name;
    uint32_t flags;
    int16_t health;
    uint8_t bombs, patrons;
    int x;
    bool removed;
    bool passed = false;
  };
  // Flags on one block do not add up: the first in a fixed order acts and the rest are ignored.
  // The order is teleport, exit, harm, healing, vanishing, bombs, patrons. Harm together with
  // healing therefore gives 100 - 50 = 50, with nothing healed.
  const Case cases[] = {
      {"teleport before all", Teleport | Exit | Harmful | PatronPickup, 100, 2, 10, 400, false},
      {"exit before harm", Exit | Harmful | HealthPickup, 100, 2, 10, 100, false, true},
      {"harm before healing", Harmful | HealthPickup | Vanish, 50, 2, 10, 100, true},
      {"healing before vanishing", HealthPickup | Vanish | BombPickup, 150, 2, 10, 100, true},
      {"vanishing before bombs", Vanish | BombPickup | PatronPickup, 100, 2, 10, 100, true},
      {"bombs before patrons", BombPickup | PatronPickup, 100, 3, 10, 100, true},
      {"patrons", PatronPickup | Loose | Pushable, 100, 2, 15, 100, true},
      {"no touch flag", Ladder | Loose | Dissolver, 100, 2, 10, 100, false},
      {"a door acts only from its trigger square", Door | Vanish, 100, 2, 10, 100, true},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    SpriteWorld s;
    // Set beforehand to show that passing the level clears the cheat while the other touches leave
    // it alone.
    s.w.cheats.noLimitBomb = 1;
    int p = addPlayer(s, 100, 100);
    int b = s.addBlock(100, 132, c.flags);
    // Sends the teleport to x 400. For the door the same fields place the trigger square, here far
    // from the player, so Vanish acts instead.
    s.block(b).targetX = 400;
    s.block(b).targetY = 100;
    touchStep(s.w, p);
    EXPECT_EQ(s.actor(p).health, c.health) << c.name;
    EXPECT_EQ(s.actor(p).bombs, c.bombs) << c.name;
    EXPECT_EQ(s.actor(p).patrons, c.patrons) << c.name;
    EXPECT_EQ(s.actor(p).x, c.x) << c.name;
    EXPECT_EQ(s.w.blockCount, c.removed ? 0 : 1) << c.name;
    EXPECT_EQ(s.w.levelPassed, c.passed ? 1 : 0) << c.name;
    EXPECT_EQ(s.w.paused, c.passed ? 1 : 0) << c.name;
    EXPECT_EQ(s.w.menuShown, c.passed ? 1 : 0) << c.name;
    EXPECT_EQ(s.w.cheats.noLimitBomb, c.passed ? 0 : 1) << c.name;
  }
}

TEST(TouchStep, OnlyTheFirstTouchedBlockActsAndDoorsOpenFromAfar) {
  SpriteWorld s;
  int p = addPlayer(s, 100, 100);
  s.addBlock(500, 400, Ladder);                // far away: skipped
  s.addBlock(132, 100, Ladder);                // touched, no touch flag: the scan goes on
  s.addBlock(68, 100, PatronPickup);           // acts
  s.addBlock(100, 68, HealthPickup);           // touched too, waits for a later tick
  touchStep(s.w, p);
  EXPECT_EQ(s.actor(p).patrons, 15);
  EXPECT_EQ(s.actor(p).health, 100);
  ASSERT_EQ(s.w.blockCount, 3);
  touchStep(s.w, p);
  EXPECT_EQ(s.actor(p).health, 150);
  EXPECT_EQ(s.w.blockCount, 2);

  // A door far from the player opens when a player corner enters its trigger square.
  int door = s.addBlock(600, 0, Door);
  // The trigger square starts at the target fields and has none of the one pixel slack of a touch.
  // The player's corners lie on rows 100 and 131, so a square from row 132 is missed and one from
  // 131 is entered.
  s.block(door).targetX = 100;
  s.block(door).targetY = 132;  // one row below the player's corners
  touchStep(s.w, p);
  EXPECT_EQ(s.w.blockCount, 3);
  s.block(door).targetY = 131;
  touchStep(s.w, p);
  EXPECT_EQ(s.w.blockCount, 2);
  EXPECT_EQ(s.block(1).flags, Ladder) << "the door went, not the blocks before it";
}

// Harm takes 50, healing adds 50, a bomb pickup 1 and a patron pickup 5. The limits differ: harm
// stops at 0, 255 bombs wrap to 0 as a uint8_t does, and patrons stop at 255, so 250 + 5 just fits
// and 251 + 5 is cut. Harm and healing leave a player at 0 or below unchanged, yet the block is
// still used up.
TEST(TouchStep, CountersAndTheCheatThatSparesThePlayer) {
  struct Case {
    const char* name;
    uint32_t flags;
    Stores before;
    int noDead;
    Stores after;
  };
  const Case cases[] = {
      {"harm to below 1 is 0", Harmful, {30, 0, 0}, 0, {0, 0, 0}},
      {"harm to exactly 0", Harmful, {50, 0, 0}, 0, {0, 0, 0}},
      {"harm leaves a dead player as it is", Harmful, {0, 0, 0}, 0, {0, 0, 0}},
      {"harm leaves a negative health as it is", Harmful, {-20, 0, 0}, 0, {-20, 0, 0}},
      {"harm spared by the cheat", Harmful, {100, 0, 0}, 1, {100, 0, 0}},
      {"healing has no upper limit", HealthPickup, {400, 0, 0}, 0, {450, 0, 0}},
      {"no healing with the cheat", HealthPickup, {100, 0, 0}, 1, {100, 0, 0}},
      {"no healing of the dead", HealthPickup, {0, 0, 0}, 0, {0, 0, 0}},
      {"bombs wrap", BombPickup, {100, 255, 0}, 0, {100, 0, 0}},
      {"patrons 249", PatronPickup, {100, 0, 249}, 0, {100, 0, 254}},
      {"patrons 250", PatronPickup, {100, 0, 250}, 0, {100, 0, 255}},
      {"patrons 251 saturate", PatronPickup, {100, 0, 251}, 0, {100, 0, 255}},
  };
  for (const Case& c : cases) {
    SpriteWorld s;
    s.w.cheats.playerNoDead = c.noDead;
    int p = addPlayer(s, 100, 100, c.before);
    s.addBlock(100, 132, c.flags);
    touchStep(s.w, p);
    EXPECT_EQ(s.w.blockCount, 0) << c.name << ": every pickup is removed";
    EXPECT_EQ(s.actor(p).health, c.after.health) << c.name;
    EXPECT_EQ(s.actor(p).bombs, c.after.bombs) << c.name;
    EXPECT_EQ(s.actor(p).patrons, c.after.patrons) << c.name;
  }
}

// spawnBomb gives later bombs this look, so bounds and pixels must outlast the block, which leaves
// the table in the same call.
TEST(TouchStep, BombPickupBecomesTheBombTemplate) {
  SpriteWorld s;
  int p = addPlayer(s, 100, 100);
  int b = s.addBlock(90, 110, BombPickup, {4, 5, 20, 21});  // rows 115..131, touching the player
  s.block(b).image.setPixel(7, 8, 0xFF123456u);
  touchStep(s.w, p);
  EXPECT_EQ(s.w.bombTemplate.flags, BombPickup);
  EXPECT_EQ(s.w.bombTemplate.left, 4);
  EXPECT_EQ(s.w.bombTemplate.bottom, 21);
  EXPECT_EQ(s.w.bombTemplate.image.pixel(7, 8), 0xFF123456u);
  EXPECT_EQ(s.w.blockCount, 0);
}

// One teleport per tick: a destination beside another teleport moves the
// player on in the next tick, not at once.
TEST(TouchStep, ATeleportLandingOnAnotherActsAgainNextTick) {
  SpriteWorld s;
  // Falling actors are not teleported, so gravity is off to keep the player in place at each
  // landing spot.
  s.w.cheats.playerNoGravity = 1;
  int p = addPlayer(s, 100, 100);
  int first = s.addBlock(100, 132, Teleport);
  s.block(first).targetX = 300;
  s.block(first).targetY = 100;
  int second = s.addBlock(300, 132, Teleport);
  s.block(second).targetX = 500;
  s.block(second).targetY = 40;
  s.tick();
  EXPECT_EQ(s.actor(p).x, 300);
  EXPECT_EQ(s.actor(p).y, 100);
  s.tick();
  EXPECT_EQ(s.actor(p).x, 500);
  EXPECT_EQ(s.actor(p).y, 40);
  EXPECT_EQ(s.w.blockCount, 2) << "teleports stay";
}

// Monsters and shots scan past the pickup in slot 0 and reach the teleport in slot 1. A falling
// player does not even take the pickup, so both blocks stay in every case.
TEST(TouchStep, OtherKindsAreOnlyTeleportedAndFallingActorsNotAtAll) {
  struct Case {
    uint8_t kind;
    uint8_t falling;
    bool teleported;
  };
  for (const Case c : {Case{Monster, 0, true}, Case{PlayerShot, 0, true}, Case{MonsterShot, 0, true},
                       Case{PlacedBomb, 0, false}, Case{12, 0, false}, Case{Monster, 1, false},
                       Case{Player, 1, false}}) {
    SpriteWorld s;
    int a = s.addActor(c.kind, 100, 100);
    s.actor(a).falling = c.falling;
    s.addBlock(100, 132, PatronPickup);  // first in table order, but not for these
    int t = s.addBlock(132, 100, Teleport);
    s.block(t).targetX = 300;
    s.block(t).targetY = 20;
    touchStep(s.w, a);
    // The cast prints the kind as a number; a uint8_t would be written as a character.
    EXPECT_EQ(s.actor(a).x, c.teleported ? 300 : 100) << int(c.kind);
    EXPECT_EQ(s.actor(a).y, c.teleported ? 20 : 100) << int(c.kind);
    EXPECT_EQ(s.w.blockCount, 2) << int(c.kind);
  }
}

// The stores go from the given player to the other one, past the monster between them. A source
// with health 0 copies nothing, not even its patrons, so one death cannot spread.
TEST(ShareStores, AllPlayersKeepTheSameCountersButNeverShareADeath) {
  SpriteWorld s;
  int a = addPlayer(s, 100, 100, {70, 4, 9});
  int m = s.addActor(Monster, 300, 300);
  int b = addPlayer(s, 400, 100, {100, 1, 1});
  s.actor(a).bombs2 = 5;
  s.actor(a).bombs3 = 6;
  shareStores(s.w, a);
  EXPECT_EQ(s.actor(b).health, 70);
  EXPECT_EQ(s.actor(b).bombs, 4);
  EXPECT_EQ(s.actor(b).bombs2, 5);
  EXPECT_EQ(s.actor(b).bombs3, 6);
  EXPECT_EQ(s.actor(b).patrons, 9);
  EXPECT_EQ(s.actor(m).health, 100) << "monsters keep their own";
  s.actor(a).health = 0;
  s.actor(a).patrons = 0;
  shareStores(s.w, a);
  EXPECT_EQ(s.actor(b).health, 70);
  EXPECT_EQ(s.actor(b).patrons, 9);
}

TEST(ContactCheck, AMonsterWithinOnePixelKillsAndTheDeathStepFollows) {
  struct Case {
    const char* name;
    int monsterX;
    int noDead;
    bool dies;
    int16_t monsterHealth = 100;
  };
  // The player covers columns 100..131. A monster from 132 is adjacent and counts as contact; from
  // 133 there is a free column between them and nothing happens. The monster's own health plays no
  // part, so one at 0 kills as well.
  const Case cases[] = {
      {"touching", 132, 0, true},
      {"overlapping", 120, 0, true},
      {"one pixel apart", 133, 0, false},
      {"spared by the cheat", 120, 1, false},
      {"a dead monster still kills", 132, 0, true, 0},
  };
  for (const Case& c : cases) {
    SpriteWorld s;
    s.w.now = 777;
    s.w.cheats.playerNoDead = c.noDead;
    int p = addPlayer(s, 100, 100);
    int second = addPlayer(s, 100, 300);
    s.addActor(Monster, c.monsterX, 100, FullCell, c.monsterHealth);
    s.hold(keyLeft);
    EXPECT_FALSE(controlStep(s.w, p));
    EXPECT_EQ(s.actor(p).health, c.dies ? 0 : 100) << c.name;
    EXPECT_EQ(s.actor(second).health, 100) << c.name << ": a death is not shared";
    EXPECT_EQ(s.w.playerDead, c.dies ? 1 : 0) << c.name;
    EXPECT_EQ(s.w.deathTime, c.dies ? 777u : 0u) << c.name;
    // Animation 5 marks the death; a survivor obeys the held key and shows 1, walking left.
    EXPECT_EQ(s.actor(p).anim, c.dies ? 5 : 1) << c.name;
    EXPECT_EQ(s.w.keys[keyLeft], c.dies ? 0 : 1) << c.name << ": death clears the keys";
  }
}

// The touch step runs before the control step, whose death step sees the 0.
TEST(DeathStep, AHarmfulTouchKillsWithinTheSameTick) {
  SpriteWorld s;
  s.w.now = 1234;
  // Harm takes 50, so a health of 30 drops to 0 in one touch.
  int p = addPlayer(s, 100, 100, {30, 0, 0});
  s.addBlock(100, 132, Harmful);
  s.tick();
  EXPECT_EQ(s.w.blockCount, 0);
  EXPECT_EQ(s.actor(p).health, 0);
  EXPECT_EQ(s.w.playerDead, 1);
  EXPECT_EQ(s.w.deathTime, 1234u);
  EXPECT_EQ(s.actor(p).anim, 5);
}

// The time is taken and the keys are cleared at the first death alone. A key pressed between the
// two calls must survive the second, or a dead player would wipe input in each later step.
TEST(DeathStep, OnlyTheFirstDeathTakesTheTime) {
  SpriteWorld s;
  int p = addPlayer(s, 100, 100, {0, 0, 0});
  s.w.now = 5000;
  deathStep(s.w, p);
  s.w.now = 9000;
  s.hold(keyRight);
  deathStep(s.w, p);
  EXPECT_EQ(s.w.deathTime, 5000u);
  EXPECT_EQ(s.w.keys[keyRight], 1);
  EXPECT_EQ(s.w.playerDead, 1);
}

TEST(ContactCheck, ASecondPlayerIsPlacedBehind) {
  struct Case {
    const char* name;
    int leaderX, leaderY;
    std::vector<KeyEntry> keys;
    int expectX, expectY;
  };
  // The second player starts overlapping the leader, at (leader + 10, leader + 10).
  const Case cases[] = {
      {"no key: to the left", 200, 200, {}, 168, 210},
      {"right held: behind on the left", 200, 200, {keyRight}, 168, 210},
      {"left held: behind on the right", 200, 200, {keyLeft}, 232, 210},
      {"up held: below", 200, 200, {keyUp}, 210, 232},
      {"down held: above", 200, 200, {keyDown}, 210, 168},
      {"left and down", 200, 200, {keyLeft, keyDown}, 232, 168},
      {"right then left: left wins", 200, 200, {keyRight, keyLeft}, 232, 210},
      {"position kept in the play area", 10, 460, {keyRight, keyUp}, 0, 479},
      {"right limit", 620, 100, {keyLeft}, 639, 110},
      {"top limit", 100, 20, {keyDown}, 110, 0},
  };
  for (const Case& c : cases) {
    SpriteWorld s;
    int p = addPlayer(s, c.leaderX, c.leaderY);
    // Sits between the two players in the table but out of reach, so the scan has to pass over it.
    s.addActor(Monster, 600, 400);
    int other = addPlayer(s, c.leaderX + 10, c.leaderY + 10);
    for (KeyEntry k : c.keys) s.hold(k);
    contactCheck(s.w, p);
    EXPECT_EQ(s.actor(other).x, c.expectX) << c.name;
    EXPECT_EQ(s.actor(other).y, c.expectY) << c.name;
    EXPECT_EQ(s.actor(p).health, 100) << c.name;
  }
}

TEST(ContactCheck, ScanStopsAtTheFirstMatchInTableOrder) {
  // A second player before the monster: it is placed and the monster does not kill this tick.
  SpriteWorld s;
  int p = addPlayer(s, 200, 200);
  int other = addPlayer(s, 210, 210);
  // Overlaps the leader's columns 200..231 and would kill if the scan went on past the second
  // player.
  s.addActor(Monster, 220, 200);
  contactCheck(s.w, p);
  EXPECT_EQ(s.actor(p).health, 100);
  EXPECT_EQ(s.actor(other).x, 168);
  // Shots, bombs and passive objects are no contact.
  SpriteWorld t;
  int q = addPlayer(t, 200, 200);
  t.addActor(MonsterShot, 210, 200);
  t.addActor(PlacedBomb, 200, 210);
  t.addActor(12, 190, 190);
  contactCheck(t.w, q);
  EXPECT_EQ(t.actor(q).health, 100);
  // A player with negative health is not alive for the check.
  t.addActor(Monster, 200, 200);
  // Contact sets a living player's health to 0, so an unchanged -5 shows that the check was
  // skipped.
  t.actor(q).health = -5;
  contactCheck(t.w, q);
  EXPECT_EQ(t.actor(q).health, -5);
}

}  // namespace
}  // namespace zandrix::testing
