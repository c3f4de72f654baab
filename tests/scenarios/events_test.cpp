// The rules' events as the program writes them: with --events, one line per
// event and tick; in the state, the list of the last tick. Writing them
// changes nothing of the run.
#include <algorithm>
#include <sstream>

#include "game/world/events.h"
#include "tests/scenarios/scenario.h"

namespace zandrix::scenarios {
namespace {

struct EventLine {
  int64_t period = 0;
  std::string kind;
  int x = 0;
  int y = 0;
};

class Events : public Scenario {
 protected:
  // The lines of the events file; a line that does not read as one fails.
  std::vector<EventLine> eventLines(const std::string& name) const {
    std::vector<EventLine> lines;
    std::istringstream text(slurp(folder_ / name));
    std::string line;
    while (std::getline(text, line)) {
      std::istringstream words(line);
      EventLine event;
      std::string rest;
      words >> event.period >> event.kind >> event.x >> event.y;
      EXPECT_TRUE(words && !(words >> rest)) << "line '" << line << "'";
      EXPECT_TRUE(eventKindNamed(event.kind)) << "line '" << line << "'";
      lines.push_back(event);
    }
    return lines;
  }

  static int count(const std::vector<EventLine>& lines, const std::string& kind) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const EventLine& line) { return line.kind == kind; }));
  }

  // The shipped level file (with its pack marker) as level 1.
  void useShipped(const std::string& collection) {
    const fs::path shipped = fs::path(ZANDRIX_BINARY_DIR) / "levels" / collection;
    ASSERT_TRUE(fs::exists(shipped / "1.bin")) << shipped;
    fs::copy_file(shipped / "1.bin", level("1.bin"));
    if (fs::exists(shipped / "1.sup")) fs::copy_file(shipped / "1.sup", level("1.sup"));
  }

  static std::string solution(const std::string& name) {
    return slurp(fs::path(ZANDRIX_SOURCE_DIR) / "tests" / "content" / "solutions" / (name + ".txt"));
  }
};

TEST_F(Events, ReachingTheExitIsWrittenAtItsTickAndChangesNothing) {
  auto world = newWorld();
  addBlock(*world, 200, FloorY, Exit);
  addActor(*world, Player, 100, FloorY);
  writeNativeLevel(1, *world);
  const std::string script = "down Right\ntick 200\n";

  const Outcome plain = play(script, 7, {"--screenshot", "plain.png"});
  // The second run starts as the first did: without the slot the pass wrote.
  fs::remove(level("999999.bin"));
  writeNativeLevel(1, *world);
  const Outcome noted = play(script, 7, {"--screenshot", "noted.png", "--events", "events.txt"});
  // The touch step of tick 69 finds the exit (see the sprite scenarios).
  EXPECT_EQ(slurp(folder_ / "events.txt"), "69 exit-reached 200 447\n69 level-passed -1 -1\n");
  EXPECT_EQ(noted.state["events"],
            (json{{{"kind", "exit-reached"}, {"x", 200}, {"y", 447}}, {{"kind", "level-passed"}, {"x", -1}, {"y", -1}}}));
  EXPECT_EQ(noted.state, plain.state);
  EXPECT_EQ(bytesOf(folder_ / "noted.png"), bytesOf(folder_ / "plain.png"));
}

TEST_F(Events, AGridLevelNotesItsCollectingAndItsExit) {
  GridLevel board = borderedBoard(Empty);
  cell(board, 5, 5) = PlayerTile;
  cell(board, 5, 6) = Infotron;
  cell(board, 5, 7) = ExitDoor;
  board[InfotronsNeededOffset] = 1;
  writePack(1, {board});

  play("down Right\ntick 100\n", 7, {"--events", "events.txt"});
  const std::vector<EventLine> lines = eventLines("events.txt");
  ASSERT_EQ(lines.size(), 4u);
  // Steps run every sixth tick, from the first; the player takes one cell a step.
  EXPECT_EQ(lines[0].kind, "infotron-collected");
  EXPECT_EQ(lines[1].kind, "exit-opened");
  EXPECT_EQ(lines[2].kind, "exit-reached");
  EXPECT_EQ(lines[3].kind, "level-passed");
  for (int k : {0, 1}) EXPECT_EQ(lines[static_cast<size_t>(k)].period, 1);
  for (int k : {2, 3}) EXPECT_EQ(lines[static_cast<size_t>(k)].period, 7);
  EXPECT_EQ(std::pair(lines[0].x, lines[0].y), std::pair(6, 5));
  EXPECT_EQ(std::pair(lines[1].x, lines[1].y), std::pair(7, 5));
  EXPECT_EQ(std::pair(lines[2].x, lines[2].y), std::pair(7, 5));
}

// Shipped levels played through by their solutions: what each kind of level
// must have noted on the way.
TEST_F(Events, ShippedLevelsPlayedThroughNoteTheirWay) {
  {
    SCOPED_TRACE("lands 1: walked to the exit");
    useShipped("lands");
    const Outcome result = play(solution("lands-1"), 7, {"--events", "events.txt"});
    ASSERT_EQ(result.state["levelPassed"], 1);
    const std::vector<EventLine> lines = eventLines("events.txt");
    ASSERT_GE(lines.size(), 2u);
    const EventLine& exit = lines[lines.size() - 2];
    EXPECT_EQ(exit.kind, "exit-reached");
    EXPECT_EQ(lines.back().kind, "level-passed");
    EXPECT_EQ(lines.back().period, exit.period);
    EXPECT_EQ(count(lines, "level-passed"), 1);
    EXPECT_EQ(count(lines, "player-died"), 0);
    fs::remove_all(folder_ / "levels");
    fs::create_directories(folder_ / "levels");
  }
  {
    SCOPED_TRACE("sokoban 1: crates pushed onto the goals");
    useShipped("sokoban");
    const Outcome result = play(solution("sokoban-1"), 7, {"--events", "events.txt"});
    ASSERT_EQ(result.state["levelPassed"], 1);
    const std::vector<EventLine> lines = eventLines("events.txt");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().kind, "level-passed");
    EXPECT_GE(count(lines, "block-pushed"), 3);
    EXPECT_EQ(count(lines, "exit-reached"), 0);
    fs::remove_all(folder_ / "levels");
    fs::create_directories(folder_ / "levels");
  }
  {
    SCOPED_TRACE("supaplex record 2: infotrons collected, the exit opened and reached");
    useShipped("supaplex");
    const std::string pickRecord = std::string("press Esc\n") + ClickCheats + "dialog type 1016 2\ndialog press 1015\n";
    const Outcome result = play(pickRecord + solution("supaplex-2"), 7, {"--events", "events.txt"});
    ASSERT_EQ(result.state["levelPassed"], 1);
    const std::vector<uint8_t> pack = bytesOf(level("1.bin"));
    const int needed = pack[GridLevelSize + InfotronsNeededOffset];
    const std::vector<EventLine> lines = eventLines("events.txt");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_GE(count(lines, "infotron-collected"), needed);
    EXPECT_EQ(count(lines, "exit-opened"), 1);
    EXPECT_EQ(lines[lines.size() - 2].kind, "exit-reached");
    EXPECT_EQ(lines.back().kind, "level-passed");
    const auto opened = std::find_if(lines.begin(), lines.end(), [](const EventLine& l) { return l.kind == "exit-opened"; });
    EXPECT_LT(opened - lines.begin(), static_cast<ptrdiff_t>(lines.size()) - 2);
    // The exit reached is one the board holds.
    const EventLine& exit = lines[lines.size() - 2];
    EXPECT_EQ(pack[static_cast<size_t>(GridLevelSize + exit.y * GridColumns + exit.x)], ExitDoor);
  }
}

}  // namespace
}  // namespace zandrix::scenarios
