#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/render/render.h"
#include "game/resources/resources.h"
#include "tests/render/fixtures.h"
#include "tests/render/golden.h"

namespace zandrix {
namespace {

using testing::addActor;
using testing::addBlock;
using testing::emptyWorld;
using testing::FakePlatform;
using testing::paintedPicture;
using testing::solidPicture;
using testing::spritePixel;

constexpr platform::Colour Grey = 0xBEBEBE;
constexpr platform::Colour Light = 0xFFFFFF;
constexpr platform::Colour Dark = 0x808080;

bool insideCircle(int c, int r, int radius) {
  int dx = 2 * c - 31;
  int dy = 2 * r - 31;
  return dx * dx + dy * dy <= 4 * radius * radius;
}

// A small figure: a round head on a body, transparent around it.
Picture figure(uint32_t body, uint32_t head) {
  Picture picture = paintedPicture(body, [](int c, int r) { return r >= 14 && r <= 31 && c >= 8 && c <= 23; });
  for (int c = 0; c < 32; ++c) {
    for (int r = 0; r < 14; ++r) {
      int dx = 2 * c - 31;
      int dy = 2 * r - 13;
      if (dx * dx + dy * dy <= 13 * 13) picture.setPixel(c, r, head);
    }
  }
  return picture;
}

// The sprite world of the play-view picture: overlapping and transparent
// blocks, a block half outside on the right, actors over blocks, two players.
std::unique_ptr<World> spriteScene() {
  auto world = emptyWorld();
  // A red square with a round hole.
  addBlock(*world, 100, 100, paintedPicture(spritePixel(220, 30, 30), [](int c, int r) {
             return !insideCircle(c, r, 8);
           }));
  // A green chequer over it: its gaps show the red block or the grey.
  addBlock(*world, 116, 108, paintedPicture(spritePixel(30, 200, 60), [](int c, int r) {
             return ((c / 4) + (r / 4)) % 2 == 0;
           }));
  // A floor of stone blocks with a ladder-like stripe pattern.
  for (int x = 0; x < 640; x += 32) {
    addBlock(*world, x, 448, paintedPicture(spritePixel(150, 110, 70), [](int c, int r) {
               return c != 31 && r != 31 && !(r == 15 && c % 8 != 0);
             }));
  }
  // Half outside on the right, and partly outside on the left and top.
  addBlock(*world, 620, 200, paintedPicture(spritePixel(240, 220, 40), [](int c, int r) {
             return (c + r) % 8 < 4;
           }));
  addBlock(*world, -16, -12, solidPicture(spritePixel(60, 60, 200)));

  Actor& first = addActor(*world, 200, 416, Player, figure(spritePixel(40, 40, 220), spritePixel(250, 200, 160)));
  first.health = 100;
  first.bombs = 1;
  first.bombs2 = 2;
  first.bombs3 = 3;
  first.patrons = 12;
  Actor& second = addActor(*world, 240, 416, Player, figure(spritePixel(40, 40, 220), spritePixel(250, 200, 160)));
  second.health = 7;
  // A monster standing over the chequered blocks.
  addActor(*world, 124, 112, Monster, figure(spritePixel(130, 0, 130), spritePixel(0, 160, 0)));
  return world;
}

TEST(ComposeFrame, SpritePlayViewGolden) {
  FakePlatform fake;
  auto world = spriteScene();
  composeFrame(fake.surface, *world);
  testing::expectMatchesGolden(fake.surface, "sprite_play_view");
}

TEST(ComposeFrame, LaterSpritesCoverEarlierOnesAndTheirGapsShowThrough) {
  FakePlatform fake;
  auto world = emptyWorld();
  // Left half opaque red, right half transparent.
  addBlock(*world, 100, 100, paintedPicture(spritePixel(255, 0, 0), [](int c, int) { return c < 16; }));
  // Top half opaque blue, bottom transparent, shifted 8 to the right.
  addBlock(*world, 108, 100, paintedPicture(spritePixel(0, 0, 255), [](int, int r) { return r < 16; }));
  // An actor with one opaque pixel over both.
  Picture dot;
  dot.setPixel(0, 20, spritePixel(0, 255, 0));
  addActor(*world, 100, 100, Monster, std::move(dot));
  composeFrame(fake.surface, *world);
  const platform::Surface& s = fake.surface;
  EXPECT_EQ(s.pixel(110, 105), 0x0000FFu);  // later block opaque
  EXPECT_EQ(s.pixel(110, 125), 0xFF0000u);  // later block transparent: earlier shows
  EXPECT_EQ(s.pixel(125, 125), Grey);       // both transparent
  EXPECT_EQ(s.pixel(135, 105), 0x0000FFu);
  EXPECT_EQ(s.pixel(102, 105), 0xFF0000u);
  EXPECT_EQ(s.pixel(100, 120), 0x00FF00u);  // actors over blocks
  EXPECT_EQ(s.pixel(101, 120), 0xFF0000u);  // the actor's gaps show the blocks
}

TEST(ComposeFrame, SpriteHalfOutsideThePlayArea) {
  FakePlatform fake;
  auto world = emptyWorld();
  addBlock(*world, 620, 100, solidPicture(spritePixel(255, 0, 0)));
  // Transparent over the first: where the first was recorded it shows;
  // beyond x 639 nothing was recorded and the grey shows.
  addBlock(*world, 620, 100, paintedPicture(spritePixel(0, 0, 255), [](int, int r) { return r < 4; }));
  addBlock(*world, 100, 470, solidPicture(spritePixel(0, 255, 0)));
  addBlock(*world, 620, 460, solidPicture(spritePixel(0, 255, 0)));
  // Rows below 479 were not recorded, so a transparent block higher up sees
  // nothing of them.
  addBlock(*world, 90, 0, Picture{});
  composeFrame(fake.surface, *world);
  const platform::Surface& s = fake.surface;
  EXPECT_EQ(s.pixel(110, 10), Grey);
  for (int x = 620; x <= 639; ++x) {
    EXPECT_EQ(s.pixel(x, 102), 0x0000FFu) << x;
    EXPECT_EQ(s.pixel(x, 110), 0xFF0000u) << x;
  }
  EXPECT_EQ(s.pixel(640, 110), Light);  // the frame's right edge
  for (int x = 641; x <= 644; ++x) EXPECT_EQ(s.pixel(x, 110), Grey) << x;
  for (int x = 645; x <= 651; ++x) {
    EXPECT_EQ(s.pixel(x, 102), 0x0000FFu) << x;
    EXPECT_EQ(s.pixel(x, 110), Grey) << x;
  }
  EXPECT_EQ(s.pixel(652, 110), 0u);  // beyond the sprite, beyond the play view's fill
  // Rows below the play area: the frame's bottom edge, then the grey strips.
  EXPECT_EQ(s.pixel(110, 479), 0x00FF00u);
  EXPECT_EQ(s.pixel(110, 480), Light);
  for (int y = 481; y <= 501; ++y) EXPECT_EQ(s.pixel(110, y), Grey) << y;
}

// The picture of an actor by anim, falling and frame.
TEST(ComposeFrame, ActorPictureChoice) {
  struct Case {
    int anim;
    int falling;
    int frame;
    platform::Colour shown;  // at the actor's position; Grey for nothing drawn
  };
  const platform::Colour byAnimation[6] = {0x100000, 0x200000, 0x300000, 0x400000, 0x500000, 0x600000};
  const Case cases[] = {
      {0, 0, 0, byAnimation[0]}, {1, 0, 0, byAnimation[1]}, {3, 0, 0, byAnimation[3]},
      {5, 0, 0, byAnimation[5]}, {3, 1, 0, byAnimation[0]}, {6, 0, 0, Grey},
      {255, 0, 0, Grey},         {7, 1, 0, byAnimation[0]}, {2, 0, 63, 0x0000FF},
      {2, 0, 64, Grey},          {2, 0, 255, Grey},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    auto world = emptyWorld();
    Actor& actor = addActor(*world, 50, 60, Monster, Picture{});
    for (int a = 0; a < 6; ++a) {
      int red = static_cast<int>(byAnimation[a] >> 16);
      actor.animations[static_cast<size_t>(a)].frames[0] = solidPicture(spritePixel(red, 0, 0));
      actor.animations[static_cast<size_t>(a)].frame = static_cast<uint8_t>(c.frame);
    }
    actor.animations[2].frames[63] = solidPicture(spritePixel(0, 0, 255));
    actor.anim = static_cast<uint8_t>(c.anim);
    actor.falling = static_cast<uint8_t>(c.falling);
    composeFrame(fake.surface, *world);
    EXPECT_EQ(fake.surface.pixel(60, 70), c.shown)
        << "anim " << c.anim << " falling " << c.falling << " frame " << c.frame;
  }
}

// With more than one player the first is drawn again in complementary colours.
TEST(ComposeFrame, PlayerHighlight) {
  struct Case {
    int players;
    int firstAnim;
    platform::Colour firstShows;
    int laterAnim = 0;
  };
  const Case cases[] = {
      {1, 0, 0xFF0000},     // one player: its own red
      {2, 0, 0x00FFFF},     // two: the first in the complement of red
      {3, 0, 0x00FFFF},
      {2, 6, Grey},         // not drawn, so no highlight either
      {2, 0, 0x00FFFF, 6},  // a player that is not drawn still counts
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    auto world = emptyWorld();
    addActor(*world, 10, 10, Monster, solidPicture(spritePixel(0, 255, 0)));
    for (int i = 0; i < c.players; ++i) {
      Actor& player = addActor(*world, 100 + 50 * i, 100, Player, solidPicture(spritePixel(255, 0, 0)));
      player.anim = static_cast<uint8_t>(i == 0 ? c.firstAnim : c.laterAnim);
    }
    composeFrame(fake.surface, *world);
    EXPECT_EQ(fake.surface.pixel(110, 110), c.firstShows) << c.players << " players";
    EXPECT_EQ(fake.surface.pixel(20, 20), 0x00FF00u) << "a monster keeps its colour";
    if (c.players > 1 && c.laterAnim == 0) {
      EXPECT_EQ(fake.surface.pixel(160, 110), 0xFF0000u) << "later players keep theirs";
    }
  }
}

// Only the top byte marks a pixel opaque: colour bits under a zero top byte
// stay transparent, a top byte of 1 is enough, in every way a picture is drawn.
TEST(ComposeFrame, OpacityIsTheTopByte) {
  const Picture marked = paintedPicture(0x010000FFu, [](int c, int) { return c >= 16; });
  Picture picture = marked;
  for (int c = 0; c < 16; ++c) {
    for (int r = 0; r < 32; ++r) picture.setPixel(c, r, 0x0000FF00u);
  }
  FakePlatform fake;
  auto world = emptyWorld();
  addBlock(*world, 100, 100, picture);
  addActor(*world, 200, 100, Player, picture);
  addActor(*world, 300, 100, Player, picture);
  composeFrame(fake.surface, *world);
  const platform::Surface& s = fake.surface;
  EXPECT_EQ(s.pixel(105, 110), Grey);
  EXPECT_EQ(s.pixel(120, 110), 0xFF0000u);
  EXPECT_EQ(s.pixel(205, 110), Grey) << "the highlight skips transparent pixels";
  EXPECT_EQ(s.pixel(220, 110), 0x00FFFFu);
  world->paused = 1;
  composeFrame(fake.surface, *world);
  EXPECT_EQ(s.pixel(52, 55), Grey);
  EXPECT_EQ(s.pixel(60, 55), 0xFF0000u);
}

// An actor in the upper part of the play area with the values the status line shows.
void addStatusActor(World& world, uint8_t kind, int health, int bombs, int patrons) {
  Actor& a = addActor(world, 40 + 40 * world.actorCount, 100, kind, solidPicture(spritePixel(0, 0, 200)));
  a.health = static_cast<int16_t>(health);
  a.bombs2 = static_cast<uint8_t>(bombs);
  a.patrons = static_cast<uint8_t>(patrons);
}

// The status line compared with that of a world that must show the same, and
// with one that must not.
TEST(ComposeFrame, StatusLineChoosesItsValues) {
  using Prepare = void (*)(World&);
  struct Case {
    const char* what;
    Prepare world;
    Prepare sameAs;
    Prepare differsFrom;
  };
  const Case cases[] = {
      {"the first player, not the actor at index 0",
       [](World& w) {
         addStatusActor(w, Monster, 7, 1, 1);
         addStatusActor(w, Player, 100, 6, 12);
         addStatusActor(w, Player, 55, 2, 3);
       },
       [](World& w) { addStatusActor(w, Player, 100, 6, 12); },
       [](World& w) { addStatusActor(w, Player, 7, 1, 1); }},
      {"no player: the actor at index 0",
       [](World& w) {
         addStatusActor(w, Monster, 42, 3, 9);
         addStatusActor(w, Monster, 8, 8, 8);
       },
       [](World& w) { addStatusActor(w, Player, 42, 3, 9); },
       [](World& w) { addStatusActor(w, Player, 8, 8, 8); }},
      {"sprite mode shows the cheat mark whatever the editor says",
       [](World& w) {
         addStatusActor(w, Player, 1, 0, 0);
         w.editorTile = 3;
         w.cheats.monstersNoClip = 1;
       },
       [](World& w) {
         addStatusActor(w, Player, 1, 0, 0);
         w.cheats.monstersNoClip = 1;
       },
       [](World& w) { addStatusActor(w, Player, 1, 0, 0); }},
      {"a bomb is placed only with both coordinates",
       [](World& w) {
         w.gridMode = 1;
         w.bombColumn = 3;
         w.bombRow = -1;
       },
       [](World& w) { w.gridMode = 1; },
       [](World& w) {
         w.gridMode = 1;
         w.bombColumn = 3;
         w.bombRow = 0;
       }},
  };
  auto statusStrip = [](Prepare prepare) {
    FakePlatform fake;
    auto world = emptyWorld();
    prepare(*world);
    composeFrame(fake.surface, *world);
    std::vector<platform::Colour> strip;
    for (int y = 481; y < 505; ++y) {
      for (int x = 0; x < 645; ++x) strip.push_back(fake.surface.pixel(x, y));
    }
    return strip;
  };
  for (const Case& c : cases) {
    const auto shown = statusStrip(c.world);
    EXPECT_EQ(shown, statusStrip(c.sameAs)) << c.what;
    EXPECT_NE(shown, statusStrip(c.differsFrom)) << c.what;
  }
}

TEST(ComposeFrame, HighlightLeavesTheFrameBufferAlone) {
  FakePlatform fake;
  auto world = emptyWorld();
  addActor(*world, 100, 100, Player, solidPicture(spritePixel(255, 0, 0)));
  addActor(*world, 300, 100, Player, solidPicture(spritePixel(255, 0, 0)));
  composeFrame(fake.surface, *world);
  // A second frame: the highlight of the first does not survive into it.
  world->actor(1).kind = Monster;
  composeFrame(fake.surface, *world);
  EXPECT_EQ(fake.surface.pixel(110, 110), 0xFF0000u);
}

struct StatusCase {
  const char* golden;
  void (*prepare)(World&);
};

void gridBoardOf(World& world) {
  world.gridMode = 1;
  for (int c = 0; c < GridColumns; ++c) {
    world.cell(0, c) = BorderWall;
    world.cell(GridRows - 1, c) = BorderWall;
  }
  for (int r = 0; r < GridRows; ++r) {
    world.cell(r, 0) = BorderWall;
    world.cell(r, GridColumns - 1) = BorderWall;
  }
  // Every placeable code once, then a field of soil.
  for (int code = 1; code <= 25; ++code) world.cell(2, 2 * code) = static_cast<uint8_t>(code);
  for (int r = 4; r < 10; ++r) {
    for (int c = 1; c < GridColumns - 1; ++c) world.cell(r, c) = (r + c) % 5 == 0 ? Infotron : Soil;
  }
  world.cell(6, 10) = PlayerTile;
  world.cell(12, 30) = 30;
  world.cell(12, 31) = 200;
  world.cell(12, 32) = Smoke;
  world.cell(12, 33) = InfotronBlast;
  world.cell(12, 34) = Blast;
  world.infotrons = 5;
  world.gridBombs = 2;
  world.board[GravityOffset] = 1;
  world.board[FreezeOffset] = 0;
  world.board[PortsOffset] = 200;
  // A title that fills all 23 bytes, its terminator's place included.
  const char* title = "THE LONGEST TITLE EVER!";
  std::memcpy(&world.board[TitleOffset], title, std::strlen(title));
}

TEST(ComposeFrame, StatusLineGoldens) {
  const StatusCase cases[] = {
      {"status_sprite_cheat",
       [](World& w) {
         Actor& a = addActor(w, 300, 200, Player, solidPicture(spritePixel(0, 0, 200)));
         a.health = 250;
         a.patrons = 255;
         w.cheats.noLimitPatrons = 1;
       }},
      {"status_sprite_no_player", [](World&) {}},
      {"status_grid",
       [](World& w) {
         gridBoardOf(w);
         w.bombColumn = 3;
         w.bombRow = 0;
       }},
      {"status_grid_cheat",
       [](World& w) {
         gridBoardOf(w);
         w.cheats.playerNoDead = 1;
       }},
      {"editor_tile_0",
       [](World& w) {
         gridBoardOf(w);
         w.editorTile = 0;
         w.cheats.playerNoClip = 1;
       }},
      {"editor_tile_25",
       [](World& w) {
         gridBoardOf(w);
         w.editorTile = 25;
       }},
  };
  loadIconBitmaps();
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.golden);
    FakePlatform fake;
    auto world = emptyWorld();
    c.prepare(*world);
    composeFrame(fake.surface, *world);
    testing::expectMatchesGolden(fake.surface, c.golden);
  }
}

TEST(ComposeFrame, TitleEndsAtOffset1468) {
  FakePlatform fake;
  loadIconBitmaps();
  auto world = emptyWorld();
  gridBoardOf(*world);
  ASSERT_NE(world->board[TitleEndOffset], 0);
  composeFrame(fake.surface, *world);
  EXPECT_EQ(world->board[TitleEndOffset], 0);
  EXPECT_EQ(world->board[TitleEndOffset - 1], 'R');
  EXPECT_EQ(world->board[FreezeOffset], 0);
}

const platform::Bitmap& icon(int entry) { return *tilePicture(105 + entry); }

bool showsIcon(const platform::Surface& s, int x, int y, const platform::Bitmap& picture) {
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 10; ++c) {
      if (s.pixel(x + c, y + r) != picture.pixel(c, r)) return false;
    }
  }
  return true;
}

TEST(ComposeFrame, BoardCodesPictures) {
  struct Case {
    int code;
    int playEntry;     // -1: the grey shows
    int previewEntry;
  };
  const Case cases[] = {{0, -1, -1}, {1, 0, 0},  {25, 24, 24},  {26, 4, 4},   {30, 4, 4},
                        {200, 4, 4}, {252, 4, 4}, {253, 25, 4}, {254, 25, 4}, {255, 25, 4}};
  loadIconBitmaps();
  for (const Case& c : cases) {
    FakePlatform fake;
    auto world = emptyWorld();
    world->gridMode = 1;
    world->cell(3, 7) = static_cast<uint8_t>(c.code);
    composeFrame(fake.surface, *world);
    if (c.playEntry < 0) {
      EXPECT_EQ(fake.surface.pixel(95, 155), Grey) << c.code;
    } else {
      EXPECT_TRUE(showsIcon(fake.surface, 90, 150, icon(c.playEntry))) << c.code;
    }
    world->menuShown = 1;
    composeFrame(fake.surface, *world);
    if (c.previewEntry < 0) {
      EXPECT_EQ(fake.surface.pixel(75, 35), Grey) << c.code;
    } else {
      EXPECT_TRUE(showsIcon(fake.surface, 70, 30, icon(c.previewEntry))) << c.code;
    }
  }
}

TEST(ComposeFrame, GridBoardGolden) {
  FakePlatform fake;
  loadIconBitmaps();
  auto world = emptyWorld();
  world->gridMode = 1;
  for (int c = 0; c < GridColumns; ++c) {
    world->cell(0, c) = 30;
    world->cell(1, c) = 200;
    world->cell(2, c) = 254;
  }
  world->cell(5, 5) = 30;
  world->cell(5, 6) = 200;
  world->cell(5, 7) = 254;
  composeFrame(fake.surface, *world);
  testing::expectMatchesGolden(fake.surface, "grid_codes");
}

TEST(ComposeFrame, EditorAidsLayout) {
  loadIconBitmaps();
  for (int tile : {0, 7, 24, 25}) {
    FakePlatform fake;
    auto world = emptyWorld();
    world->gridMode = 1;
    world->editorTile = tile;
    composeFrame(fake.surface, *world);
    const platform::Surface& s = fake.surface;
    for (int f = 0; f < 25; ++f) EXPECT_TRUE(showsIcon(s, 20 + 10 * f, 60, icon(f))) << f;
    if (tile < 25) {
      EXPECT_TRUE(showsIcon(s, 610, 60, icon(tile))) << tile;
    } else {
      EXPECT_EQ(s.pixel(615, 65), Grey);
    }
    // Grid lines without a closing line on the right or at the bottom.
    EXPECT_EQ(s.pixel(20, 359), Dark);
    EXPECT_EQ(s.pixel(619, 120), Dark);
    EXPECT_EQ(s.pixel(610, 350), Dark);
    EXPECT_EQ(s.pixel(620, 200), Grey);
    EXPECT_EQ(s.pixel(300, 360), Grey);
    EXPECT_EQ(s.pixel(25, 125), Grey);
  }
}

TEST(ComposeFrame, DeadBannerSwitchesAfter5000ms) {
  struct Timing {
    uint32_t now;
    uint32_t deathTime;
    platform::Colour dots;
  };
  // Elapsed time is an unsigned difference, so it works across the clock's wrap.
  const Timing timings[] = {
      {1000000, 1000000, 0xFF0000}, {1005000, 1000000, 0xFF0000}, {1005001, 1000000, 0xFFFFFF},
      {904, 0xFFFFF000u, 0xFF0000}, {904 + 5000, 0xFFFFF000u, 0xFFFFFF},
      {1000000, 1000001, 0xFFFFFF},  // a death time ahead of the clock counts as long ago
  };
  auto world = emptyWorld();
  addActor(*world, 300, 300, Player, solidPicture(spritePixel(0, 0, 200)));
  world->playerDead = 1;
  for (const Timing& t : timings) {
    FakePlatform fake;
    world->now = t.now;
    world->deathTime = t.deathTime;
    composeFrame(fake.surface, *world);
    EXPECT_EQ(fake.surface.pixel(21, 265), t.dots) << t.now << " " << t.deathTime;
    EXPECT_EQ(fake.surface.pixel(20, 266), t.dots);
    EXPECT_EQ(fake.surface.pixel(20, 265), 0u) << "corners stay black";
    EXPECT_EQ(fake.surface.pixel(22, 265), 0u);
  }
  for (auto [now, golden] : {std::pair{1005000u, "dead_banner_fresh"}, std::pair{1005001u, "dead_banner_press_key"}}) {
    FakePlatform fake;
    world->now = now;
    world->deathTime = 1000000;
    composeFrame(fake.surface, *world);
    testing::expectMatchesGolden(fake.surface, golden);
  }
}

TEST(ComposeFrame, MenuPreviewOfTheSpriteWorldAtHalfSize) {
  FakePlatform fake;
  auto world = emptyWorld();
  world->paused = 1;
  addBlock(*world, 101, 51, solidPicture(spritePixel(255, 0, 0)));
  // Only the second column opaque, left of the play area: (-3 + 2) >> 1 is -1,
  // which is off the surface, not 0.
  addBlock(*world, -3, 484, paintedPicture(spritePixel(0, 255, 0), [](int c, int) { return c == 2; }));
  Actor& actor = addActor(*world, 200, 100, Player, solidPicture(spritePixel(0, 0, 255)));
  actor.anim = 6;  // the preview shows animation 0 whatever anim says
  actor.animations[6 - 1].frames[0] = solidPicture(spritePixel(255, 255, 0));
  // Four pixels share one preview pixel; the last opaque one in column order wins.
  Picture quad;
  quad.setPixel(0, 0, spritePixel(255, 0, 0));
  quad.setPixel(0, 1, spritePixel(0, 255, 0));
  quad.setPixel(1, 0, spritePixel(0, 0, 255));
  addBlock(*world, 400, 300, std::move(quad));
  composeFrame(fake.surface, *world);
  const platform::Surface& s = fake.surface;
  EXPECT_EQ(s.pixel(200, 150), 0x0000FFu);
  EXPECT_EQ(s.pixel(49, 25), Grey);
  EXPECT_EQ(s.pixel(50, 24), Grey);
  EXPECT_EQ(s.pixel(50, 25), 0xFF0000u);  // (101 + 0) >> 1 = 50, (51 + 0) >> 1 = 25
  EXPECT_EQ(s.pixel(66, 41), 0xFF0000u);  // (101 + 31) >> 1, (51 + 31) >> 1
  EXPECT_EQ(s.pixel(67, 41), Grey);
  EXPECT_EQ(s.pixel(66, 42), Grey);
  EXPECT_EQ(s.pixel(100, 50), 0x0000FFu);
  EXPECT_EQ(s.pixel(115, 65), 0x0000FFu);
  EXPECT_EQ(s.pixel(116, 66), Grey);
  for (int y = 242; y < 258; ++y) EXPECT_EQ(s.pixel(0, y), 0u) << y;
  // Nothing but the preview and its sunken frame.
  EXPECT_EQ(s.pixel(0, 0), Dark);
  EXPECT_EQ(s.pixel(320, 240), Light);
  EXPECT_EQ(s.pixel(321, 100), 0u);
  EXPECT_EQ(s.pixel(100, 241), 0u);
}

TEST(ComposeFrame, MenuPreviewOfTheGridShowsTheLeft32Columns) {
  FakePlatform fake;
  loadIconBitmaps();
  auto world = emptyWorld();
  world->gridMode = 1;
  world->menuShown = 1;
  for (int r = 0; r < GridRows; ++r) {
    world->cell(r, 31) = Wall;
    world->cell(r, 32) = Ball;
  }
  composeFrame(fake.surface, *world);
  EXPECT_TRUE(showsIcon(fake.surface, 310, 100, icon(4)));
  EXPECT_EQ(fake.surface.pixel(325, 105), 0u);
}

TEST(ComposeFrame, PassesOverMissingRecordsAndCountsBeyondTheTables) {
  FakePlatform fake;
  World world;  // no records at all
  world.blockCount = MaxBlocks + 5;
  world.actorCount = 3;
  world.actors[2] = std::make_unique<Actor>();
  world.actors[2]->animations[0].frames[0] = solidPicture(spritePixel(255, 0, 0));
  world.actors[2]->x = 40;
  composeFrame(fake.surface, world);
  EXPECT_EQ(fake.surface.pixel(50, 10), 0xFF0000u);
  world.paused = 1;
  composeFrame(fake.surface, world);
  EXPECT_EQ(fake.surface.pixel(25, 5), 0xFF0000u);
}

// A frame depends on its world alone: what was drawn before it (a text in
// another style, another world) leaves nothing behind for it.
TEST(ComposeFrame, CarriesNothingFromOneDrawingToTheNext) {
  loadIconBitmaps();
  auto sprite = spriteScene();
  sprite->playerDead = 1;
  auto grid = emptyWorld();
  gridBoardOf(*grid);
  grid->editorTile = 3;
  for (World* world : {sprite.get(), grid.get()}) {
    FakePlatform alone;
    composeFrame(alone.surface, *world);
    FakePlatform after;
    drawText(after.surface, textStyle(1, 1, 0, 255, 255, 255), 0, 0, 640, 480, "Paused level  1");
    composeFrame(after.surface, *sprite);
    composeFrame(after.surface, *grid);
    composeFrame(after.surface, *world);
    // The client area, which every frame draws whole.
    for (int y = 0; y < platform::ClientHeight; ++y) {
      for (int x = 0; x < platform::ClientWidth; ++x) {
        ASSERT_EQ(after.surface.pixel(x, y), alone.surface.pixel(x, y))
            << (world == grid.get() ? "grid" : "sprite") << " at " << x << ", " << y;
      }
    }
  }
}

}  // namespace
}  // namespace zandrix
