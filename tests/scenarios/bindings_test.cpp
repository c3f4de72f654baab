// The player's own keys: a settings file binds them, the remapping screen
// changes them, and a replay plays the same under any of them.
#include "tests/scenarios/scenario.h"

namespace zandrix::scenarios {
namespace {

class PlayerKeys : public Scenario {
 protected:
  void writeSettings(const std::string& text) { std::ofstream(folder_ / "settings.txt", std::ios::binary) << text; }
  int playerX(const json& state) const { return state["actors"][0]["x"].get<int>(); }
};

TEST_F(PlayerKeys, ASettingsFileBindsLeftAndRightToAAndD) {
  writeSpriteLevel(1, 200);
  const std::string walk = "tick 5\ndown D\nwait 20\nup D\nstate right.json\ndown A\nwait 8\nup A\n"
                           "state left.json\ndown Right\nwait 8\nup Right\n";
  writeSettings("key.left=A\nkey.right=D\n");
  const Outcome bound = play(walk, 7, {"--settings", "settings.txt"});
  const int right = playerX(stateFile("right.json"));
  const int left = playerX(stateFile("left.json"));
  EXPECT_GT(right, 200) << "D walks right";
  EXPECT_LT(left, right) << "A walks left";
  EXPECT_EQ(playerX(bound.state), left) << "the arrow no longer walks";

  const Outcome arrows = play("tick 5\ndown Right\nwait 20\nup Right\ndown Left\nwait 8\nup Left\n");
  EXPECT_EQ(playerX(arrows.state), left) << "the same walk as the arrows' without the settings";
  play(walk);
  EXPECT_EQ(playerX(stateFile("left.json")), 200) << "A and D do nothing by default";
}

TEST_F(PlayerKeys, AReplayPlaysTheSameUnderAnyBindings) {
  writeSpriteLevel(1, 200);
  play("tick 5\ndown Right\nwait 20\nup Right\ndown Space\nwait 3\nup Space\ndown Left\nwait 12\nup Left\nwait 5\n",
       7, {"--keep-replay", "walk.zrp"});
  ASSERT_TRUE(fs::exists(folder_ / "walk.zrp"));
  const Outcome plain = run("", 7, {"--replay", "walk.zrp"});
  writeSettings("key.left=Right\nkey.right=Left\nkey.bomb=B\nkey.fire=\n");
  const Outcome swapped = run("", 7, {"--replay", "walk.zrp", "--settings", "settings.txt"});
  ASSERT_FALSE(plain.state.is_null()) << plain.err;
  EXPECT_EQ(plain.out, swapped.out);
  EXPECT_EQ(plain.state["actors"], swapped.state["actors"]);
  EXPECT_EQ(plain.state["tickCount"], swapped.state["tickCount"]);
  EXPECT_NE(playerX(plain.state), 200) << "the replay walked";
}

// The menu of assisted play opens the screen; a click on a cell and a key
// bind it; the screen is not left while OK has no key.
TEST_F(PlayerKeys, TheRemappingScreenBindsAKeyWithAClickAndAPress) {
  writeSpriteLevel(1, 200);
  const std::string script =
      "tick 5\npress Esc\nclick 480 290\nstate opened.json\n"
      "click 237 54\npress A\n"          // Left, first key: A
      "rclick 237 396\nrclick 237 396\n"  // OK loses Enter and Space
      "click 322 484\nstate refused.json\n"
      "click 603 396\n"                   // OK's defaults
      "click 322 484\npress Esc\nstate back.json\n"
      "down A\nwait 8\nup A\n";
  const Outcome outcome = play(script, 7, {"--aids"});
  EXPECT_EQ(stateFile("opened.json")["view"], "remap");
  EXPECT_EQ(stateFile("refused.json")["view"], "remap") << "OK has no key";
  EXPECT_EQ(stateFile("back.json")["view"], "play");
  EXPECT_LT(playerX(outcome.state), 200) << "A walks left";
}

}  // namespace
}  // namespace zandrix::scenarios
