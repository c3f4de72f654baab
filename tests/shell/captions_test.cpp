// The captions name the tick's most telling sound, with the side it came
// from, and show only when the player turned them on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/sound_settings.h"
#include "tests/shell/shell_fixture.h"

namespace zandrix::testing {
namespace {

// Fills the world's events by hand and runs no tick, so a test decides exactly what the caption
// has to choose from and where the player stands.
class Captions : public ShellTest {
 protected:
  // The player is put in slot 0 and is the one actor. The position matters because the side in a
  // caption is told relative to the player, not to the middle of the screen.
  void playerAt(int x) {
    world.actors[0] = std::make_unique<Actor>();
    world.actors[0]->kind = Player;
    world.actors[0]->x = static_cast<int16_t>(x);
    world.actorCount = 1;
  }
  void happen(EventKind kind, int32_t x = Event::NoPlace) { world.events.push_back(Event{kind, x, 0}); }
};

// With the player at 300, a sound at 100 is to the left and one at 500 to the right. One at 320 is
// near enough to get no side, and an event without a place gets none either.
TEST_F(Captions, NameTheMostTellingSoundAndItsSide) {
  playerAt(300);
  const struct {
    EventKind kind;
    int32_t x;
    const char* caption;
  } cases[] = {
      {EventKind::Explosion, 100, "explosion left"},
      {EventKind::Explosion, 500, "explosion right"},
      {EventKind::Explosion, 320, "explosion"},
      {EventKind::ExitOpened, Event::NoPlace, "exit open"},
      {EventKind::BlockLanded, 100, ""},
  };
  // The events are cleared for each case because the caption is chosen among all that are in the
  // list; one left over could win over the event being tested.
  for (const auto& c : cases) {
    world.events.clear();
    happen(c.kind, c.x);
    EXPECT_EQ(soundCaption(world), c.caption);
  }
  // The landing comes first in the list and still loses to the infotron, so the choice goes by how
  // telling a sound is and not by its order. Alone, a landing gives no caption at all.
  world.events.clear();
  happen(EventKind::BlockLanded, 100);
  happen(EventKind::InfotronCollected, 300);
  EXPECT_EQ(soundCaption(world), "infotron") << "a landing is heard all the time";
}

// The same event stays in the list throughout, so between the two calls of captionAfterTick() it
// is the switch that makes the notice appear. A second call of switchCaptions() turns the captions
// off again.
TEST_F(Captions, ShowOnlyOnceTurnedOnAndAreKept) {
  playerAt(300);
  happen(EventKind::PlayerHurt, 300);
  captionAfterTick(shell);
  EXPECT_EQ(shell.notice, "") << "off unless chosen";
  enterMenu();
  switchCaptions(shell);
  EXPECT_TRUE(fake.play.captions);
  EXPECT_NE(platform::playSettingLines(fake.play).find("captions=1\n"), std::string::npos);
  captionAfterTick(shell);
  EXPECT_EQ(shell.notice, "Sound: hurt");
  switchCaptions(shell);
  EXPECT_FALSE(fake.play.captions);
}

}  // namespace
}  // namespace zandrix::testing

namespace zandrix::testing {
namespace {

// Each pixel of the board tells where it was drawn, so that the zoomed view
// shows which board pixel each of its pixels took.
platform::Colour placeColour(int x, int y) { return platform::rgb(x & 0xFF, y, x >> 8); }

// The board is 60 columns by 24 rows of 10 pixels, 600 by 240, and the view shows 300 by 120 of
// them. A player at column 40, row 12 stands at (400, 120), so the view starts at (400 - 150, 120
// - 60) = (250, 60). At column 59, row 23 the same sum gives (440, 170), which is held at (300,
// 120) so that the view ends with the board.
TEST(ZoomedGrid, DrawsHalfTheBoardTwiceAsLargeAroundThePlayer) {
  World board;
  board.gridMode = 1;
  board.board.fill(0);
  const struct {
    int row, column;
    int firstX, firstY;  // the board pixel at the view's top left
  } cases[] = {
      {12, 40, 250, 60},  // in the middle of the view
      {0, 0, 0, 0},       // held at the board's edges
      {23, 59, 300, 120},
  };
  for (const auto& c : cases) {
    // The view is drawn over the board it is taken from, so each case needs a newly painted
    // surface. The x of a pixel runs to 599 and does not fit one colour channel, which is why
    // placeColour() spreads it over two.
    platform::Surface surface(644, 505);
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 600; ++x) surface.setPixel(20 + x, 120 + y, placeColour(x, y));
    }
    board.board.fill(0);
    board.cell(c.row, c.column) = PlayerTile;
    zoomGridView(surface, board);
    EXPECT_EQ(surface.pixel(20, 120), placeColour(c.firstX, c.firstY)) << c.row << "," << c.column;
    EXPECT_EQ(surface.pixel(21, 121), placeColour(c.firstX, c.firstY)) << "a board pixel is two by two";
    // The last pixel of the view shows that the scale holds to the end: 599 / 2 = 299 and 239 / 2
    // = 119, counted from the first board pixel shown.
    EXPECT_EQ(surface.pixel(20 + 599, 120 + 239), placeColour(c.firstX + 299, c.firstY + 119));
    EXPECT_EQ(surface.pixel(19, 119), 0u) << "nothing outside the board";
  }
}

}  // namespace
}  // namespace zandrix::testing

namespace zandrix::testing {
namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(platform::Colour colour) {
  // Turns a channel of 0 to 255 into linear light. The weights below add up to 1, so the result
  // runs from 0 for black to 1 for white.
  const auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel((colour >> 16) & 0xFF) + 0.7152 * channel((colour >> 8) & 0xFF) +
         0.0722 * channel(colour & 0xFF);
}
// The lighter colour is put on top, so the order of the arguments does not matter. The ratio runs
// from 1 for equal colours to 1.05 / 0.05 = 21 for black and white.
double contrast(platform::Colour a, platform::Colour b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The cell's pixels as a string of which were marked.
std::string shapeAt(const platform::Surface& surface, int row, int column, platform::Colour ground) {
  // Reads the cell row by row into 100 characters. A mark's pixel that has the ground's own colour
  // counts as unmarked, so on a white ground the white part vanishes from the string and only the
  // black edge is left to tell shapes apart.
  std::string shape;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) shape += surface.pixel(20 + 10 * column + x, 120 + 10 * row + y) == ground ? '.' : '#';
  }
  return shape;
}

// The shapes are compared anew on each ground, as part of a mark is lost on black and on white.
// They have to differ by what is left, without help from colour.
TEST(ContrastMarks, TellInfotronsEnemiesAndExitsApartByShapeOnAnyGround) {
  World world;
  world.gridMode = 1;
  world.board.fill(Empty);
  world.cell(1, 1) = Infotron;
  world.cell(1, 3) = StarEnemy;
  world.cell(1, 5) = OrbEnemy;
  world.cell(1, 7) = ExitDoor;
  world.cell(1, 9) = Soil;
  for (const platform::Colour ground : {platform::rgb(90, 122, 74), platform::rgb(128, 128, 128),
                                        platform::rgb(0, 0, 0), platform::rgb(255, 255, 255), platform::rgb(230, 30, 30)}) {
    // The surface is filled with the ground alone and no board is drawn, so whatever differs from
    // the ground afterwards was put there by the marks.
    platform::Surface surface(644, 505, ground);
    drawContrastMarks(surface, world);
    const std::string infotron = shapeAt(surface, 1, 1, ground), star = shapeAt(surface, 1, 3, ground);
    const std::string orb = shapeAt(surface, 1, 5, ground), exit = shapeAt(surface, 1, 7, ground);
    EXPECT_NE(infotron, star);
    EXPECT_NE(infotron, exit);
    EXPECT_NE(star, exit);
    EXPECT_EQ(star, orb) << "both enemies are one danger";
    EXPECT_EQ(shapeAt(surface, 1, 9, ground), std::string(100, '.')) << "soil stays as drawn";
    // White with a black edge: one of the two reads against any ground at
    // 4.5 : 1 or more.
    for (int column : {1, 3, 7}) {
      // Takes the best contrast in the cell, as one readable colour is enough. White and black are
      // equally far from a ground of luminance about 0.18, where both still reach about 4.58. On
      // the grey of 128, white gives about 3.9 and black about 5.3. The row is 1, hence y from
      // 130; the orb is left out because its shape equals the star's.
      double best = 0;
      for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) best = std::max(best, contrast(surface.pixel(20 + 10 * column + x, 130 + y), ground));
      }
      EXPECT_GE(best, 4.5) << column;
    }
  }
}

}  // namespace
}  // namespace zandrix::testing

namespace zandrix::testing {
namespace {

// Like shapeAt(), but for a place given in pixels of the surface, since these blocks lie at free
// positions and not in the grid's cells.
std::string markAt(const platform::Surface& surface, int left, int top, platform::Colour ground) {
  std::string shape;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) shape += surface.pixel(left + x, top + y) == ground ? '.' : '#';
  }
  return shape;
}

// The record has to exist in its slot before block() is asked for it, and the count goes up in
// that same call. The index follows the order of the calls, which the test relies on when it sets
// boxOnGoal. The reference stays good while more records are added, as each block is allocated on
// its own.
Block& addRecord(World& world, int x, int y, uint32_t flags) {
  world.blocks[static_cast<size_t>(world.blockCount)] = std::make_unique<Block>();
  Block& block = world.block(world.blockCount++);
  block.x = static_cast<int16_t>(x);
  block.y = static_cast<int16_t>(y);
  block.flags = flags;
  return block;
}

// The mark of a 32-pixel block is 10 pixels wide and centred: (32 - 10) / 2 = 11, so for the block
// at 100 it is read from 111.
TEST(ContrastMarks, MarkGoalsAndCratesOnGoalsInSokoban) {
  World world;
  world.goalMode = 1;
  addRecord(world, 100, 100, ActorPass | BlockPass);  // a goal with its crate
  addRecord(world, 100, 100, Pushable);
  // The index is that of the crate, the second record added, and not that of the goal beneath it.
  world.boxOnGoal[1] = 1;
  addRecord(world, 200, 100, ActorPass | BlockPass);  // a goal still free
  addRecord(world, 300, 100, Pushable);               // a crate off the goals
  const platform::Colour ground = platform::rgb(190, 190, 190);
  platform::Surface surface(644, 505, ground);
  drawContrastMarks(surface, world);
  const std::string done = markAt(surface, 111, 111, ground), free = markAt(surface, 211, 111, ground);
  EXPECT_EQ(done, std::string(100, '#')) << "the crate's check covers the goal's mark";
  EXPECT_NE(free, std::string(100, '.'));
  EXPECT_NE(free, done);
  EXPECT_EQ(markAt(surface, 311, 111, ground), std::string(100, '.')) << "a crate off its goal is unmarked";
  // The records and their flags stay as they were and just the mode changes, on a fresh surface:
  // the flags alone do not make a block a goal to be marked.
  world.goalMode = 0;
  platform::Surface plain(644, 505, ground);
  drawContrastMarks(plain, world);
  EXPECT_EQ(markAt(plain, 211, 111, ground), std::string(100, '.')) << "no goals outside goal mode";
}

}  // namespace
}  // namespace zandrix::testing
