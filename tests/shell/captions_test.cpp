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
