// R in an assisted Sokoban level starts it again at once, and undo at the
// new attempt's start brings back the attempt as it stood; classic play
// takes R as a key of no meaning.
#include "tests/scenarios/scenario.h"

namespace zandrix::scenarios {
namespace {

class RestartAtOnce : public Scenario {
 protected:
  void writePushLevel() {
    auto world = newWorld();
    addBlock(*world, 132, 100, Pushable);
    addBlock(*world, 500, 300, ActorPass | BlockPass);  // a goal far off the way
    addActor(*world, GoalPlayer, 100, 100);
    writeNativeLevel(1, *world);
  }
};

TEST_F(RestartAtOnce, RStartsAgainAndUndoBringsTheAttemptBack) {
  writePushLevel();
  const std::string script =
      "tick 5\npress Right\nwait 40\nstate pushed.json\npress R\nwait 3\nstate restarted.json\n"
      "press Backspace\nwait 3\nstate undone.json\n";
  play(script, 7, {"--aids"});
  const json pushed = stateFile("pushed.json");
  const json restarted = stateFile("restarted.json");
  const json undone = stateFile("undone.json");
  EXPECT_GT(pushed["blocks"][0]["x"], 132) << "the crate was pushed";
  EXPECT_EQ(restarted["blocks"][0]["x"], 132) << "R: the level from its start";
  EXPECT_EQ(restarted["actors"][0]["x"], 100);
  EXPECT_EQ(undone["blocks"], pushed["blocks"]) << "undo: the attempt as it stood";
  EXPECT_EQ(undone["actors"][0]["x"], pushed["actors"][0]["x"]);

  writePushLevel();
  play(script, 7);
  EXPECT_EQ(stateFile("restarted.json")["blocks"], stateFile("pushed.json")["blocks"]) << "classic play";
}

}  // namespace
}  // namespace zandrix::scenarios
