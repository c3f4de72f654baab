// A collection without levels: the loader's "Game over !", the controls box and
// the exit question.
#include "tests/scenarios/scenario.h"

namespace zandrix::scenarios {
namespace {

constexpr const char* GameOverBox = "box \"Game over !\" \"Zandrix...\" OK\n";
constexpr const char* ControlsBox =
    "box \"Cursor - Move player\\nEnter - Fire\\nSpace - Set/Detonated Bomb\\nEsc - Pause/Menu\" "
    "\"Controls...\" OK\n";
constexpr const char* ExitBox = "box \"Exit ?\" \"Zandrix  (press F1 for help)\" Yes/No\n";

using StartAndExit = Scenario;

TEST_F(StartAndExit, EmptyFolderShowsGameOverThenControlsAndAsksBeforeClosing) {
  const Outcome result = play(
      "wait 3\n"
      "answer OK\n"
      "wait 5\n"
      "press F1\n"
      "wait 4\n"
      "answer OK\n"
      "wait 5\n"
      "close\n"
      "wait 3\n"
      "answer No\n"
      "wait 10\n"
      "state after-no.json\n"
      "close\n"
      "answer Yes\n"
      "wait 50\n");
  EXPECT_EQ(result.out, std::string(GameOverBox) + "answer OK\n" + ControlsBox + "answer OK\n" +
                            ExitBox + "answer No\n" + ExitBox + "answer Yes\n");
  // The timer starts only once the start-up box is gone, and no tick runs
  // while a box of the game is open; No resumes play. Yes ends the run
  // before the last waits.
  const json afterNo = stateFile("after-no.json");
  EXPECT_EQ(afterNo["tickCount"], 20);
  EXPECT_EQ(afterNo["paused"], 0);
  EXPECT_EQ(result.state["tickCount"], 20);
  EXPECT_EQ(afterNo["blockCount"], 0);
  EXPECT_EQ(afterNo["actorCount"], 0);
}

TEST_F(StartAndExit, ExitAnsweredNoFromTheMenuStaysInTheMenu) {
  const Outcome result = play("answer OK\nwait 3\npress Esc\nclose\nanswer No\nwait 10\n");
  EXPECT_EQ(result.state["menuShown"], 1);
  EXPECT_EQ(result.state["paused"], 1);
  EXPECT_EQ(result.state["tickCount"], 3);
}

}  // namespace
}  // namespace zandrix::scenarios
