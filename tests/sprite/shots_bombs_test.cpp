/*
 * Checks that bombs and shots are created, placed, moved and used up as the sprite step functions
 * promise. The tests build a small SpriteWorld, set counters, keys or cheats, call the steps
 * directly and compare the actor and block tables with worked positions. The bomb tests go from
 * key press to blast, linked by bombPlaced and bombActor in the world; the shot tests go from the
 * fire key to the hit. For bombKey and controlStep, true means that actors left the table. Actor
 * numbers are table positions, so the order of the addActor calls decides which index stays valid.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/sprite/sprite_fixture.h"

namespace zandrix::testing {
namespace {

int addPlayer(SpriteWorld& s, int x, int y, uint8_t bombs = 0, uint8_t patrons = 0) {
  int p = s.addActor(Player, x, y);
  s.actor(p).bombs = bombs;
  s.actor(p).patrons = patrons;
  return p;
}

// Leaves no free slot, so the next spawn must fail. The fillers are passive objects of kind 12,
// far from the players at x 100.
void fillTable(SpriteWorld& s) {
  while (s.w.actorCount < MaxActors) s.addActor(12, 600, 0, FullCell, -1);
}

// One key does both jobs, and bombPlaced picks which: 0 places a bomb, 1 sets it off.
TEST(BombKey, PlacesThenDetonates) {
  SpriteWorld s;
  int p = addPlayer(s, 100, 100, 2);
  int other = addPlayer(s, 300, 100, 2);
  s.hold(keySpace);
  EXPECT_FALSE(bombKey(s.w, p));
  EXPECT_EQ(s.w.keys[keySpace], 0);
  EXPECT_EQ(s.w.bombPlaced, 1);
  ASSERT_EQ(s.w.actorCount, 3);
  EXPECT_EQ(s.w.bombActor, 2);
  const Actor& bomb = s.actor(2);
  EXPECT_EQ(bomb.kind, PlacedBomb);
  EXPECT_EQ(bomb.x, 100);
  EXPECT_EQ(bomb.y, 96);
  EXPECT_EQ(bomb.animPeriod, 1);
  EXPECT_EQ(bomb.health, 0);
  EXPECT_EQ(s.actor(p).bombs, 1);
  EXPECT_EQ(s.actor(other).bombs, 1) << "the stores are shared";

  // The first call cleared keySpace, yet this one still detonates: bombKey does not test the key
  // itself.
  EXPECT_TRUE(bombKey(s.w, p));
  EXPECT_EQ(s.w.bombPlaced, 0);
  EXPECT_EQ(s.w.bombActor, -1);
  EXPECT_EQ(s.w.actorCount, 2);
  EXPECT_EQ(s.actor(p).bombs, 1);
}

// A refused placement must leave bombPlaced at 0 and bombActor at -1, or the next press would try
// to detonate a bomb that does not exist.
TEST(BombKey, WithoutBombsOrRoomNothingIsPlacedOrSpent) {
  {
    SpriteWorld s;
    int p = addPlayer(s, 100, 100, 0);
    EXPECT_FALSE(bombKey(s.w, p));
    EXPECT_EQ(s.w.bombPlaced, 0);
    EXPECT_EQ(s.w.actorCount, 1);
  }
  {
    SpriteWorld s;
    int p = addPlayer(s, 100, 100, 3);
    fillTable(s);
    EXPECT_FALSE(bombKey(s.w, p));
    EXPECT_EQ(s.w.bombPlaced, 0);
    EXPECT_EQ(s.w.bombActor, -1);
    // A full table costs no bomb, whereas the fire key spends its patron even then.
    EXPECT_EQ(s.actor(p).bombs, 3);
    EXPECT_EQ(s.w.actorCount, MaxActors);
  }
  {
    SpriteWorld s;
    s.w.cheats.noLimitBomb = 1;
    int p = addPlayer(s, 100, 100, 0);
    bombKey(s.w, p);
    EXPECT_EQ(s.w.bombPlaced, 1);
    EXPECT_EQ(s.actor(p).bombs, 1) << "the cheat always shows one bomb";
  }
}

// The bomb starts at the player's x and y - 4, then is moved until its opaque bounds, not the
// whole cell, fit columns 0..639 and rows 0..479. A player at y 470 gives 466, whose last row
// would be 497, so y becomes 479 - 31 = 448. With a top inset of 6, a start of -9 is pulled back
// to -6, while -2 is left alone.
TEST(SpawnBomb, TakesTheTemplateLookAndStaysInThePlayArea) {
  struct Case {
    const char* name;
    int px, py;
    Bounds look;
    int expectX, expectY;
  };
  const Case cases[] = {
      {"above the player", 100, 100, FullCell, 100, 96},
      {"top edge", 100, 2, FullCell, 100, 0},
      {"top edge with an inset picture", 100, 2, {4, 6, 27, 27}, 100, -2},
      {"above the top edge with an inset picture", 100, -5, {4, 6, 27, 27}, 100, -6},
      {"left edge", -10, 100, FullCell, 0, 96},
      {"right edge", 620, 100, FullCell, 608, 96},
      {"bottom edge", 100, 470, FullCell, 100, 448},
      {"never collected: a single pixel", 100, 1, {0, 0, 0, 0}, 100, 0},
  };
  for (const Case& c : cases) {
    SpriteWorld s;
    Block& look = s.w.bombTemplate;
    look.left = c.look.left;
    look.top = c.look.top;
    look.right = c.look.right;
    look.bottom = c.look.bottom;
    look.image.setPixel(c.look.left, c.look.top, 0xFF00FF00u);
    int p = addPlayer(s, c.px, c.py);
    ASSERT_TRUE(spawnBomb(s.w, p)) << c.name;
    const Actor& bomb = s.actor(1);
    EXPECT_EQ(bomb.x, c.expectX) << c.name;
    EXPECT_EQ(bomb.y, c.expectY) << c.name;
    for (const Animation& a : bomb.animations) {
      EXPECT_EQ(a.left, c.look.left);
      EXPECT_EQ(a.bottom, c.look.bottom);
      EXPECT_EQ(a.picture(0).pixel(c.look.left, c.look.top), 0xFF00FF00u) << c.name;
    }
  }
}

// removeActor lowers the count but keeps the last record allocated, and the next spawn takes it
// over. Old pictures would show through if the spawn did not clear them.
TEST(Spawns, ReuseTheRecordLeftAllocatedAtTheEnd) {
  SpriteWorld s;
  int p = addPlayer(s, 100, 100, 0, 5);
  s.actor(p).anim = 2;
  s.addActor(Monster, 400, 100);
  // Dirties a frame away from the frame 0 that a shot draws, so a spawn that resets just its own
  // frames is caught.
  s.actor(1).animations[3].frames[7].setPixel(1, 1, 0xFF0000FFu);
  Actor* left = s.w.actors[1].get();
  removeActor(s.w, 1);
  ASSERT_TRUE(spawnShot(s.w, p, PlayerShot));
  EXPECT_EQ(s.w.actors[1].get(), left);
  EXPECT_TRUE(s.actor(1).animations[3].picture(7).empty()) << "the reused record starts empty";
  EXPECT_EQ(s.actor(1).kind, PlayerShot);
}

// Corners decide, not overlap, and the limits themselves are inside. A player at 137 has its right
// column at 137 + 31 = 168 and is caught; at 135 it ends at 166 and is spared. The tall block
// spans rows 100..300 and crosses the whole blast, yet no corner of it lies in 168..263, so it
// stays.
TEST(Detonation, ReachesWhatHasACornerInTheGrownRectangle) {
  // The bomb's rectangle is 200..231 both ways; the blast reaches 168..263.
  struct Case {
    const char* name;
    bool actor;
    // Block flags when actor is false, an actor kind when it is true.
    uint32_t flagsOrKind;
    int x, y;
    int16_t health;
    bool removed;
    int16_t healthAfter;
    Bounds bounds = FullCell;
  };
  const Case cases[] = {
      {"loose block at the far corner", false, Loose, 263, 263, 0, true, 0},
      {"loose block one pixel out", false, Loose, 264, 200, 0, false, 0},
      {"loose block crossing without a corner inside", false, Loose, 200, 100, 0, false, 0, {10, 0, 15, 200}},
      {"solid block inside", false, Pushable, 200, 200, 0, false, 0},
      {"player inside", true, Player, 137, 137, 100, false, 0},
      {"player outside", true, Player, 135, 200, 100, false, 100},
      {"monster inside", true, Monster, 250, 250, 100, false, 0},
      {"monster with negative health stays negative", true, Monster, 250, 250, -3, false, -3},
      {"shot inside", true, PlayerShot, 200, 170, 0, true, 0},
      {"passive object inside", true, 12, 200, 170, 5, true, 0},
      {"passive object with negative health", true, 12, 200, 170, -1, false, -1},
  };
  for (const Case& c : cases) {
    SpriteWorld s;
    int player = addPlayer(s, 600, 400);
    s.actor(player).animations[0].left = 31;  // far from the blast
    if (c.actor) {
      int a = s.addActor(static_cast<uint8_t>(c.flagsOrKind), c.x, c.y);
      s.actor(a).health = c.health;
      // A recognisable value: a shot that hits would set the countdown to 100.
      s.actor(a).dyingTicks = 7;
    } else {
      s.addBlock(c.x, c.y, c.flagsOrKind, c.bounds);
    }
    // Added last, so removing the bomb does not shift index 1, which is read below.
    int bomb = s.addActor(PlacedBomb, 200, 200);
    s.w.bombPlaced = 1;
    s.w.bombActor = bomb;
    EXPECT_TRUE(detonation(s.w)) << c.name;
    EXPECT_EQ(s.w.bombActor, -1);
    if (c.actor) {
      EXPECT_EQ(s.w.actorCount, c.removed ? 1 : 2) << c.name;
      if (!c.removed) {
        EXPECT_EQ(s.actor(1).health, c.healthAfter) << c.name;
        EXPECT_EQ(s.actor(1).dyingTicks, 7) << c.name << ": a blast leaves the countdown";
      }
    } else {
      EXPECT_EQ(s.w.blockCount, c.removed ? 0 : 1) << c.name;
      EXPECT_EQ(s.w.actorCount, 1) << c.name;
    }
  }
}

// Goes through controlStep as the game does: one press places the bomb, the next sets it off with
// the bomber still standing there.
TEST(Detonation, CheatsSpareTheirSideAndTheBomberDiesWithinReach) {
  for (int noDead : {0, 1}) {
    SpriteWorld s;
    s.w.cheats.playerNoDead = noDead;
    s.w.cheats.monstersNoDead = noDead;
    s.w.bombTemplate.right = 31;  // the blast reaches 168..263 by 164..259
    s.w.bombTemplate.bottom = 31;
    int p = addPlayer(s, 200, 200, 1);
    // The player's last column is 231, so a monster from 240 on cannot kill by contact before the
    // bomb does.
    int m = s.addActor(Monster, 240, 240);  // in the blast, not touching the player
    s.addBlock(255, 150, Loose);
    s.hold(keySpace);
    EXPECT_FALSE(controlStep(s.w, p));
    ASSERT_EQ(s.w.bombPlaced, 1);
    // The first step consumed the key, so the second press has to be entered again.
    s.hold(keySpace);
    EXPECT_TRUE(controlStep(s.w, p)) << "a detonation removed actors";
    EXPECT_EQ(s.actor(p).health, noDead ? 100 : 0);
    EXPECT_EQ(s.actor(m).health, noDead ? 100 : 0);
    EXPECT_EQ(s.w.blockCount, 0) << "loose blocks go whatever the cheats";
    // Players and monsters killed by a blast keep their slots with health 0; the bomb alone left
    // the table.
    EXPECT_EQ(s.w.actorCount, 2);
  }
}

// The shot starts after the step's move: walking left takes the player from 100 to 99, and the
// shot appears one cell further on, at 99 - 32 = 67. noLimitPatrons stops the count from dropping
// but does not replace the first patron, so a store of 0 still cannot fire.
TEST(FireKey, OnlyWhileWalkingSideways) {
  struct Case {
    const char* name;
    std::vector<KeyEntry> keys;
    uint8_t patrons;
    int noLimit;
    bool fires;
    uint8_t patronsAfter;
    int shotX = 0;
    uint8_t shotAnim = 0;
  };
  const Case cases[] = {
      {"standing still", {}, 3, 0, false, 3},
      {"walking up a ladder", {keyUp}, 3, 0, false, 3},
      {"walking left", {keyLeft}, 3, 0, true, 2, 99 - 32, 1},
      {"walking right", {keyRight}, 3, 0, true, 2, 101 + 32, 2},
      {"without patrons", {keyLeft}, 0, 0, false, 0},
      {"with the cheat", {keyLeft}, 3, 1, true, 3, 99 - 32, 1},
      {"the cheat gives no patrons", {keyLeft}, 0, 1, false, 0},
  };
  for (const Case& c : cases) {
    SpriteWorld s;
    s.w.cheats.noLimitPatrons = c.noLimit;
    int p = addPlayer(s, 100, 100, 0, c.patrons);
    s.addBlock(100, 100, Ladder | ActorPass);
    for (KeyEntry k : c.keys) s.hold(k);
    s.hold(keyEnter);
    EXPECT_FALSE(controlStep(s.w, p)) << c.name;
    // The press is consumed even when no shot results, so it cannot fire in a later step.
    EXPECT_EQ(s.w.keys[keyEnter], 0) << c.name;
    EXPECT_EQ(s.actor(p).patrons, c.patronsAfter) << c.name;
    ASSERT_EQ(s.w.actorCount, c.fires ? 2 : 1) << c.name;
    if (!c.fires) continue;
    const Actor& shot = s.actor(1);
    EXPECT_EQ(shot.kind, PlayerShot);
    EXPECT_EQ(shot.x, c.shotX) << c.name;
    EXPECT_EQ(shot.y, s.actor(p).y);
    EXPECT_EQ(shot.anim, c.shotAnim);
    EXPECT_EQ(shot.animPeriod, 1);
    EXPECT_EQ(shot.health, 0);
  }
}

TEST(FireKey, AFullTableAddsNoShotButSpendsThePatron) {
  SpriteWorld s;
  int p = addPlayer(s, 100, 100, 0, 3);
  fillTable(s);
  s.hold(keyLeft);
  s.hold(keyEnter);
  controlStep(s.w, p);
  EXPECT_EQ(s.w.actorCount, MaxActors);
  // 3 - 1 = 2: the patron is paid whether or not the spawn found a slot.
  EXPECT_EQ(s.actor(p).patrons, 2);
}

// The bounds matter as much as the pixels, because the hit tests work with the edge columns 10 and
// 19 and the rows 14..16.
TEST(SpawnShot, DrawsABlackBarLevelWithTheMiddle) {
  SpriteWorld s;
  int p = addPlayer(s, 100, 100, 0, 1);
  s.actor(p).anim = 1;
  ASSERT_TRUE(spawnShot(s.w, p, MonsterShot));
  const Actor& shot = s.actor(1);
  EXPECT_EQ(shot.kind, MonsterShot);
  for (const Animation& a : shot.animations) {
    EXPECT_EQ(a.left, 10);
    EXPECT_EQ(a.top, 14);
    EXPECT_EQ(a.right, 19);
    EXPECT_EQ(a.bottom, 16);
    EXPECT_EQ(a.firstFrame, 0);
    EXPECT_EQ(a.lastFrame, 0);
    EXPECT_EQ(a.frame, 0);
    int opaque = 0;
    for (int c = 0; c < 32; ++c) {
      for (int r = 0; r < 32; ++r) {
        uint32_t pixel = a.picture(0).pixel(c, r);
        bool inBar = c >= 10 && c <= 19 && r >= 14 && r <= 16;
        EXPECT_EQ(pixel, inBar ? 0xFF000000u : 0u) << c << "," << r;
        opaque += inBar ? 1 : 0;
      }
    }
    EXPECT_EQ(opaque, 30);
  }
}

// A shot at (x, y) has the rectangle x + 10 .. x + 19 by y + 14 .. y + 16;
// the target's rectangle is 200..231 by 100..131.
TEST(ShotHits, EdgeColumnsAndRowsDecide) {
  struct Case {
    const char* name;
    int x, y;
    bool hit;
  };
  // An edge column of the shot must stand right beside the target: at x 180 the right edge is 199,
  // next to 200, and at 222 the left edge is 232, next to 231. At x 200 the edges are 210 and 219,
  // so nothing is hit. The shot's three rows must also lie within the target: y 115 gives 129..131
  // and hits, 116 gives 130..132 and misses.
  const Case cases[] = {
      {"right edge just left of the target", 180, 100, true},
      {"left edge just left of the target", 189, 100, true},
      {"right edge just right of the target", 213, 100, true},
      {"left edge just right of the target", 222, 100, true},
      {"inside, no edge column", 200, 100, false},
      {"two columns away", 179, 100, false},
      {"top rows", 180, 86, true},
      {"bottom rows", 180, 115, true},
      {"one row below", 180, 116, false},
      {"one row above", 180, 85, false},
  };
  for (const Case& c : cases) {
    SpriteWorld blocks;
    blocks.addBlock(200, 100, Loose);
    int shot = blocks.addActor(PlayerShot, c.x, c.y, {10, 14, 19, 16}, 0);
    EXPECT_EQ(shotBlockHit(blocks.w, shot, PlayerShot), c.hit) << c.name;
    EXPECT_EQ(blocks.w.blockCount, c.hit ? 0 : 1) << c.name;

    SpriteWorld actors;
    int monster = actors.addActor(Monster, 200, 100);
    shot = actors.addActor(PlayerShot, c.x, c.y, {10, 14, 19, 16}, 0);
    EXPECT_EQ(shotActorHit(actors.w, shot), c.hit) << c.name;
    EXPECT_EQ(actors.actor(monster).health, c.hit ? 50 : 100) << c.name;
  }
}

// Reaching the border counts as a block hit: -10 + 10 = 0 is the first column and 620 + 19 = 639
// the last. One pixel further in, the shot is still free.
TEST(ShotHits, PlayAreaEdgesAndWhatEachShotIgnores) {
  struct Case {
    const char* name;
    uint8_t kind;
    int x;
    uint32_t blockFlags;
    bool blockHit;
  };
  const Case cases[] = {
      {"left edge of the play area", PlayerShot, -10, 0, true},
      {"one column inside", PlayerShot, -9, 0, false},
      {"right edge of the play area", MonsterShot, 620, 0, true},
      {"one column inside on the right", MonsterShot, 619, 0, false},
      {"player shots fly through solid blocks", PlayerShot, 180, Pushable, false},
      {"monster shots fly through loose blocks", MonsterShot, 180, Loose, false},
  };
  for (const Case& c : cases) {
    SpriteWorld s;
    s.addBlock(200, 100, c.blockFlags);
    int shot = s.addActor(c.kind, c.x, 100, {10, 14, 19, 16}, 0);
    EXPECT_EQ(shotBlockHit(s.w, shot, c.kind), c.blockHit) << c.name;
    EXPECT_EQ(s.w.blockCount, 1) << c.name;
  }
  // The actor test catches only a shot already beyond the play area.
  SpriteWorld s;
  int shot = s.addActor(PlayerShot, -11, 100, {10, 14, 19, 16}, 0);
  EXPECT_TRUE(shotActorHit(s.w, shot));
  // The left edge is now on column 0, which shotBlockHit counts as a hit but shotActorHit does
  // not.
  s.actor(shot).x = -10;
  EXPECT_FALSE(shotActorHit(s.w, shot));
}

// A hit takes 50 and stops at 0, so 30 becomes 0. It sets dyingTicks to 100 if the target was
// alive, even when a cheat spares its health; a monster already at 0 stops the shot but keeps its
// countdown of 40.
TEST(ShotHits, TargetsAndDamage) {
  struct Case {
    const char* name;
    uint8_t shotKind, targetKind;
    int16_t health;
    int noDead;
    bool hit;
    int16_t healthAfter;
    int16_t dyingAfter;
  };
  const Case cases[] = {
      {"player shot on a monster", PlayerShot, Monster, 100, 0, true, 50, 100},
      {"second hit kills", PlayerShot, Monster, 50, 0, true, 0, 100},
      {"not below 0", PlayerShot, Monster, 30, 0, true, 0, 100},
      {"dead monster absorbs", PlayerShot, Monster, 0, 0, true, 0, 40},
      {"monsters spared by the cheat", PlayerShot, Monster, 100, 1, true, 100, 100},
      {"monster shot on a player", MonsterShot, Player, 100, 0, true, 50, 100},
      {"players spared by the cheat", MonsterShot, Player, 100, 1, true, 100, 100},
      {"no friendly fire", PlayerShot, Player, 100, 0, false, 100, 40},
      {"monsters do not shoot monsters", MonsterShot, Monster, 100, 0, false, 100, 40},
      {"shots ignore bombs", PlayerShot, PlacedBomb, 100, 0, false, 100, 40},
  };
  for (const Case& c : cases) {
    SpriteWorld s;
    s.w.cheats.monstersNoDead = c.noDead;
    s.w.cheats.playerNoDead = c.noDead;
    int t = s.addActor(c.targetKind, 200, 100);
    s.actor(t).health = c.health;
    s.actor(t).dyingTicks = 40;
    // Shows whether damage is shared, from too far away to be hit itself. It is added before the
    // shot, so removing the shot leaves both indexes valid.
    int mate = s.addActor(Player, 500, 400);
    int shot = s.addActor(c.shotKind, 180, 100, {10, 14, 19, 16}, 0);
    // Animation 2 flies to the right, hence 181 for a shot that goes on.
    s.actor(shot).anim = 2;
    EXPECT_EQ(shotFlight(s.w, shot), c.hit) << c.name;
    EXPECT_EQ(s.w.actorCount, c.hit ? 2 : 3) << c.name;
    EXPECT_EQ(s.actor(t).health, c.healthAfter) << c.name;
    EXPECT_EQ(s.actor(t).dyingTicks, c.dyingAfter) << c.name;
    if (c.targetKind == Player && c.hit) {
      EXPECT_EQ(s.actor(mate).health, c.healthAfter) << c.name << ": shared";
    }
    if (!c.hit) {
      EXPECT_EQ(s.actor(shot).x, 181) << c.name << ": flies on";
    }
  }
}

}  // namespace
}  // namespace zandrix::testing
