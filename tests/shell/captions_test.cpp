// The captions name the tick's most telling sound, with the side it came
// from, and show only when the player turned them on.
#include <gtest/gtest.h>

#include <memory>

#include "platform/sound_settings.h"
#include "tests/shell/shell_fixture.h"

namespace zandrix::testing {
namespace {

class Captions : public ShellTest {
 protected:
  void playerAt(int x) {
    world.actors[0] = std::make_unique<Actor>();
    world.actors[0]->kind = Player;
    world.actors[0]->x = static_cast<int16_t>(x);
    world.actorCount = 1;
  }
  void happen(EventKind kind, int32_t x = Event::NoPlace) { world.events.push_back(Event{kind, x, 0}); }
};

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
  for (const auto& c : cases) {
    world.events.clear();
    happen(c.kind, c.x);
    EXPECT_EQ(soundCaption(world), c.caption);
  }
  world.events.clear();
  happen(EventKind::BlockLanded, 100);
  happen(EventKind::InfotronCollected, 300);
  EXPECT_EQ(soundCaption(world), "infotron") << "a landing is heard all the time";
}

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
    platform::Surface surface(644, 505);
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 600; ++x) surface.setPixel(20 + x, 120 + y, placeColour(x, y));
    }
    board.board.fill(0);
    board.cell(c.row, c.column) = PlayerTile;
    zoomGridView(surface, board);
    EXPECT_EQ(surface.pixel(20, 120), placeColour(c.firstX, c.firstY)) << c.row << "," << c.column;
    EXPECT_EQ(surface.pixel(21, 121), placeColour(c.firstX, c.firstY)) << "a board pixel is two by two";
    EXPECT_EQ(surface.pixel(20 + 599, 120 + 239), placeColour(c.firstX + 299, c.firstY + 119));
    EXPECT_EQ(surface.pixel(19, 119), 0u) << "nothing outside the board";
  }
}

}  // namespace
}  // namespace zandrix::testing
