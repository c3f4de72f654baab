// The save slot through the menu: "Save", "Open", the start of a later run in
// the same folder, and saves cut off by killing the program.
#include <sys/prctl.h>
#include <sys/resource.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <random>
#include <thread>

#include "game/progress/progress.h"
#include "game/simulation/replay_format.h"
#include "tests/scenarios/scenario.h"

namespace zandrix::scenarios {
namespace {

constexpr const char* SaveQuestion = "box \"Save user level ?\" \"Zandrix\" Yes/No\n";
constexpr const char* SavedBox = "box \"Ok !\" \"Saving...\" OK\n";
constexpr const char* OpenQuestion = "box \"Open user level ?\" \"Zandrix\" Yes/No\n";
constexpr const char* NewGameQuestion = "box \"Start new game ?\" \"Zandrix\" Yes/No\n";

std::string saveFromPlay() { return std::string("press Esc\n") + ClickSave + "answer Yes\nanswer OK\n"; }
std::string openFromPlay() { return std::string("press Esc\n") + ClickOpen + "answer Yes\n"; }

using SaveAndOpen = Scenario;

TEST_F(SaveAndOpen, SpriteSlotRestoresPositionsAndLevelAndStartsTheNextRunInTheMenu) {
  writeSpriteLevel(1, 100);
  writeSpriteLevel(3, 200);

  const Outcome result = play(
      std::string("press Esc\n") + ClickCheats + "dialog type 1014 3\ndialog press 1015\n" +
      "down Right\nwait 10\nup Right\n" +
      // Without a save slot "Open" asks nothing.
      "press Esc\n" + ClickOpen + "press Esc\n" + saveFromPlay() + "state saved.json\n" +
      "down Right\nwait 20\nup Right\n" +
      "press Esc\n" + ClickNewGame + "answer Yes\nstate new-game.json\n" +
      openFromPlay() + "state opened.json\n" +
      // A restart loads the saved level's own file, not the slot.
      "press Esc\n" + ClickRestartOrNext);
  EXPECT_EQ(result.out, std::string(SaveQuestion) + "answer Yes\n" + SavedBox + "answer OK\n" +
                            NewGameQuestion + "answer Yes\n" + OpenQuestion + "answer Yes\n");

  const json saved = stateFile("saved.json");
  EXPECT_EQ(saved["levelNumber"], 3);
  EXPECT_EQ(saved["actors"][0]["x"], 210);
  EXPECT_EQ(saved["menuShown"], 0);
  EXPECT_EQ(saved["saveSlotExists"], 1);
  EXPECT_EQ(bytesOf(level("user.bin")), (std::vector<uint8_t>{3, 0, 0, 0}));

  const json newGame = stateFile("new-game.json");
  EXPECT_EQ(newGame["levelNumber"], 1);
  EXPECT_EQ(newGame["actors"][0]["x"], 100);

  const json opened = stateFile("opened.json");
  EXPECT_EQ(opened["levelNumber"], 3);
  EXPECT_EQ(opened["actors"][0]["x"], 210);
  EXPECT_EQ(opened["blocks"], saved["blocks"]);
  EXPECT_EQ(opened["menuShown"], 0);
  EXPECT_EQ(opened["paused"], 0);

  EXPECT_EQ(result.state["levelNumber"], 3);
  EXPECT_EQ(result.state["actors"][0]["x"], 200);
  EXPECT_EQ(result.state["menuShown"], 0);

  // The next run starts on the slot in the menu; no tick runs until
  // "Continue Game" leaves it.
  const Outcome later = play("wait 10\nstate menu.json\nclick 400 215\nwait 5\n");
  EXPECT_EQ(later.out, "");
  const json menu = stateFile("menu.json");
  EXPECT_EQ(menu["menuShown"], 1);
  EXPECT_EQ(menu["paused"], 1);
  EXPECT_EQ(menu["tickCount"], 0);
  EXPECT_EQ(menu["levelNumber"], 3);
  EXPECT_EQ(menu["saveSlotExists"], 1);
  EXPECT_EQ(menu["actors"][0]["x"], 210);
  EXPECT_EQ(later.state["menuShown"], 0);
  EXPECT_EQ(later.state["tickCount"], 5);
}

TEST_F(SaveAndOpen, GridSlotRestoresTheBoardAndBombsAndStartsTheNextRunInTheMenu) {
  GridLevel board = borderedBoard(Soil);
  cell(board, 5, 5) = PlayerTile;
  cell(board, 5, 6) = BombItem;
  writePack(1, {board});

  // Steps on ticks 1, 7, 13: the bomb is taken, then two cells are walked.
  const Outcome result = play("down Right\ntick 13\nup Right\n" + saveFromPlay() + "state saved.json\n" +
                              "down Right\nwait 20\nup Right\nstate moved.json\n" + openFromPlay() +
                              "state opened.json\n" +
                              // The slot's pack holds the saved board, which a restart brings back.
                              "down Right\nwait 20\nup Right\npress Esc\n" + ClickRestartOrNext);
  EXPECT_EQ(result.out, std::string(SaveQuestion) + "answer Yes\n" + SavedBox + "answer OK\n" +
                            OpenQuestion + "answer Yes\n");

  const json saved = stateFile("saved.json");
  const std::string savedBoard = saved["board"];
  EXPECT_EQ(saved["gridBombs"], 1);
  EXPECT_EQ(cellOf(savedBoard, 5, 6), Empty);
  EXPECT_EQ(cellOf(savedBoard, 5, 7), PlayerTile);
  EXPECT_EQ(fs::file_size(level("999999.bin")), static_cast<uintmax_t>(GridPackSize));
  EXPECT_TRUE(fs::exists(level("999999.sup")));
  EXPECT_EQ(bytesOf(level("user_sup.bin")), (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_NE(stateFile("moved.json")["board"], savedBoard);

  const json opened = stateFile("opened.json");
  EXPECT_EQ(opened["gridMode"], 1);
  EXPECT_EQ(opened["board"], savedBoard);
  EXPECT_EQ(opened["gridBombs"], 1);
  EXPECT_EQ(opened["subLevel"], 0);
  EXPECT_EQ(opened["levelNumber"], 1);
  EXPECT_EQ(opened["menuShown"], 0);
  EXPECT_EQ(result.state["board"], savedBoard);
  EXPECT_EQ(result.state["menuShown"], 0);

  const Outcome later = play("wait 10\n");
  EXPECT_EQ(later.out, "");
  EXPECT_EQ(later.state["menuShown"], 1);
  EXPECT_EQ(later.state["paused"], 1);
  EXPECT_EQ(later.state["tickCount"], 0);
  EXPECT_EQ(later.state["board"], savedBoard);
  EXPECT_EQ(later.state["gridBombs"], 1);
}

TEST_F(SaveAndOpen, SaveAfterAPassedLevelClosesTheMenuButNothingMoves) {
  auto world = newWorld();
  addBlock(*world, 140, FloorY, Exit);
  addActor(*world, Player, 100, FloorY);
  writeNativeLevel(1, *world);

  // The exit is within reach after 8 steps: passed in tick 9.
  const Outcome result = play(std::string("down Right\ntick 20\n") + ClickSave +
                              "answer Yes\nanswer OK\nwait 10\nstate closed.json\npress Esc\nstate menu.json\n"
                              "press Esc\n");
  const json closed = stateFile("closed.json");
  EXPECT_EQ(closed["levelPassed"], 1);
  EXPECT_EQ(closed["menuShown"], 0);
  EXPECT_EQ(closed["paused"], 0);
  EXPECT_EQ(closed["tickCount"], 9);
  EXPECT_EQ(closed["actors"][0]["x"], 108);
  const json menu = stateFile("menu.json");
  EXPECT_EQ(menu["menuShown"], 1);
  EXPECT_EQ(menu["paused"], 1);
  // The passed menu is left only through a command.
  EXPECT_EQ(result.state["menuShown"], 1);
  EXPECT_EQ(result.state["levelPassed"], 1);
}

// A run killed at any moment of its saves leaves a slot that loads.
TEST_F(SaveAndOpen, SlotSurvivesTheProgramKilledWhileSaving) {
  writeSpriteLevel(1, 100);
  play(saveFromPlay());
  ASSERT_TRUE(fs::exists(level("999999.bin")));

  // The slot makes every run start in the menu: save, take a step, back to the
  // menu. Ten steps right, then ten left, so that each save differs.
  std::string script;
  for (int i = 0; i < 30; ++i) {
    const std::string key = (i / 10) % 2 == 0 ? "Right" : "Left";
    script += std::string(ClickSave) + "answer Yes\nanswer OK\ndown " + key + "\nwait 1\nup " + key +
              "\npress Esc\n";
  }
  const auto begin = std::chrono::steady_clock::now();
  const Outcome whole = play(script);
  const auto duration = std::chrono::steady_clock::now() - begin;
  ASSERT_EQ(whole.state["menuShown"], 1);
  const int64_t longest = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();

  std::mt19937 random(20240611);
  std::uniform_int_distribution<int64_t> delay(0, longest);
  for (int attempt = 0; attempt < 20; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    const pid_t pid = start(script);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    kill(pid, SIGKILL);
    finish(pid);

    const Outcome after = play("");
    EXPECT_EQ(after.out, "");
    EXPECT_EQ(after.state["menuShown"], 1);
    EXPECT_EQ(after.state["levelNumber"], 1);
    EXPECT_EQ(after.state["fileVersion"], 2);
    EXPECT_EQ(after.state["blockCount"], 1);
    ASSERT_EQ(after.state["actorCount"], 1);
    EXPECT_GE(after.state["actors"][0]["x"], 100);
    EXPECT_LE(after.state["actors"][0]["x"], 100 + 10 * 22);  // each run gains 10 at most
    EXPECT_EQ(after.state["actors"][0]["y"], FloorY);
  }
}


// A run of assisted play killed at any moment while it keeps its passed
// levels leaves a progress that reads whole: the levels it names solved, in
// the order they were passed, each with its best and the replay of it.
TEST_F(SaveAndOpen, ProgressSurvivesTheProgramKilledWhileKeepingIt) {
  for (int n = 1; n <= 3; ++n) {
    auto world = newWorld();
    world->goalMode = 1;  // and no goal squares: passed at the first tick
    addBlock(*world, 600, FloorY, 0);
    addActor(*world, Player, 100 + 40 * n, FloorY);
    writeNativeLevel(n, *world);
  }
  const std::string script = std::string("wait 2\n") + ClickRestartOrNext + "wait 2\n" + ClickRestartOrNext + "wait 2\n";
  const std::vector<std::string> assisted = {"--aids"};
  const auto forget = [this] {
    for (const auto& entry : fs::directory_iterator(folder_ / "levels")) {
      const std::string name = entry.path().filename().string();
      if (name != "1.bin" && name != "2.bin" && name != "3.bin") fs::remove(entry.path());
    }
  };
  const auto begin = std::chrono::steady_clock::now();
  const Outcome whole = play(script, 7, assisted);
  const int64_t longest =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin).count();
  ASSERT_EQ(whole.state["progress"].size(), 3u);

  std::mt19937 random(20270103);
  std::uniform_int_distribution<int64_t> delay(0, longest);
  for (int attempt = 0; attempt < 20; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    forget();
    const pid_t pid = start(script, 7, assisted);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    kill(pid, SIGKILL);
    finish(pid);

    const Outcome after = play("", 7, assisted);
    EXPECT_FALSE(fs::exists(level("progress-damaged.txt")));
    EXPECT_FALSE(fs::exists(level("progress.journal")));
    const json& progress = after.state["progress"];
    for (size_t k = 0; k < progress.size(); ++k) {
      EXPECT_EQ(progress[k]["level"], k + 1);
      EXPECT_EQ(progress[k]["solved"], true);
      EXPECT_EQ(progress[k]["bestTicks"], 1);
      const std::string best = slurp(level("best-" + std::to_string(k + 1) + ".zrp"));
      const ReplayReading reading = decodeReplay(best);
      ASSERT_TRUE(reading.replay) << reading.whyNot;
      EXPECT_EQ(reading.replay->level, static_cast<int32_t>(k + 1));
    }
  }
}

// A first grid save killed at any moment leaves no slot or a whole one, never
// a pack without its marker that would start as "Game over !".
TEST_F(SaveAndOpen, AFirstGridSaveKilledAtAnyMomentNeverStartsOnGameOver) {
  GridLevel board = borderedBoard(Soil);
  cell(board, 5, 5) = PlayerTile;
  writePack(1, {board});
  const std::string script = "wait 2\n" + saveFromPlay();
  const auto begin = std::chrono::steady_clock::now();
  play(script);
  const int64_t longest =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin).count();

  std::mt19937 random(20261222);
  std::uniform_int_distribution<int64_t> delay(0, longest);
  int saved = 0;
  for (int attempt = 0; attempt < 30; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    for (const char* name : {"999999.bin", "999999.sup", "user.bin", "user_sup.bin"}) fs::remove(level(name));
    const pid_t pid = start(script);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    kill(pid, SIGKILL);
    finish(pid);

    // The start finishes a save whose journal was in place, so whether a
    // slot exists is known only once it has run.
    const Outcome after = play("");
    const bool slot = fs::exists(level("999999.bin"));
    saved += slot ? 1 : 0;
    EXPECT_EQ(after.out, "");
    EXPECT_EQ(after.state["gridMode"], 1);
    EXPECT_EQ(after.state["menuShown"], slot ? 1 : 0);
    for (const char* name : {"999999.sup", "user.bin", "user_sup.bin"}) {
      EXPECT_EQ(fs::exists(level(name)), slot) << name;
    }
    EXPECT_FALSE(fs::exists(level("999999.journal")));
    // The start removed what the killed save left behind.
    for (const auto& entry : fs::directory_iterator(folder_ / "levels")) {
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
  }
  RecordProperty("attemptsThatSaved", saved);
}

// The pack (170496 bytes) no longer fits while the small side files still
// would: nothing of the new save may stay, and the box says so. The signal
// the limit sends is left as the system starts programs with it: the game
// must not end of it.
void fileSizeLimitedTo100000() {
  std::signal(SIGXFSZ, SIG_DFL);
  rlimit limit{100000, 100000};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
}

// Root writes into any folder; without the power to override permissions
// it meets the folder's mode as everyone else does.
void withoutOverridingPermissions() {
  if (geteuid() != 0) return;
  if (prctl(PR_CAPBSET_DROP, 1 /* CAP_DAC_OVERRIDE */, 0, 0, 0) != 0 ||
      prctl(PR_CAPBSET_DROP, 2 /* CAP_DAC_READ_SEARCH */, 0, 0, 0) != 0) {
    _exit(125);
  }
}

struct FailedSaveCase {
  const char* name;
  void (*limits)();
  bool readOnlyFolder;
  const char* box;
};

TEST_F(SaveAndOpen, ASaveThatCannotBeWrittenSaysSoAndTheOldSlotStillOpens) {
  const FailedSaveCase cases[] = {
      {"full", fileSizeLimitedTo100000, false,
       "box \"Could not save the game: the file would be too large.\" \"Saving...\" OK\n"},
      {"read-only", withoutOverridingPermissions, true,
       "box \"Could not save the game: writing there is not allowed.\" \"Saving...\" OK\n"},
  };
  for (const FailedSaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_ / "levels");
    fs::create_directories(folder_ / "levels");
    GridLevel board = borderedBoard(Soil);
    cell(board, 5, 5) = PlayerTile;
    writePack(1, {board});
    // The old slot: the player two cells to the right.
    const Outcome first = play("down Right\ntick 13\nup Right\n" + saveFromPlay());
    const std::string oldBoard = first.state["board"];
    const auto oldFiles = std::vector{bytesOf(level("999999.bin")), bytesOf(level("user_sup.bin"))};

    if (c.readOnlyFolder) fs::permissions(folder_ / "levels", fs::perms::owner_read | fs::perms::owner_exec);
    inChild_ = c.limits;
    // From the menu of the slot: play on two more cells, then save.
    const Outcome failed = run(std::string(ClickContinue) + "down Right\nwait 12\nup Right\npress Esc\n" +
                               ClickSave + "answer Yes\nanswer OK\nstate failed.json\n");
    inChild_ = nullptr;
    fs::permissions(folder_ / "levels", fs::perms::owner_all);
    if (failed.status == 125) GTEST_SKIP() << "this system cannot limit the program as the case needs";
    EXPECT_EQ(failed.status, 0) << failed.err;
    EXPECT_EQ(failed.out, std::string(SaveQuestion) + "answer Yes\n" + c.box + "answer OK\n");
    const json afterFailure = stateFile("failed.json");
    EXPECT_EQ(afterFailure["menuShown"], 1);
    EXPECT_NE(afterFailure["board"], oldBoard);
    EXPECT_EQ((std::vector{bytesOf(level("999999.bin")), bytesOf(level("user_sup.bin"))}), oldFiles);

    const Outcome later = play("");
    EXPECT_EQ(later.out, "");
    EXPECT_EQ(later.state["menuShown"], 1);
    EXPECT_EQ(later.state["board"], oldBoard);
  }
}

// A bomb count at the largest number in "levels\user_sup.bin" is cut to the
// most a player carries; the next pickup then must not overflow it.
TEST_F(SaveAndOpen, AHugeSavedBombCountSurvivesTheNextPickup) {
  GridLevel board = borderedBoard(Empty);
  cell(board, 5, 5) = PlayerTile;
  cell(board, 5, 6) = BombItem;
  writePack(1, {board});
  writePack(SaveSlotLevel, {board});
  writeBytes(level("user.bin"), {1, 0, 0, 0});
  writeBytes(level("user_sup.bin"), {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F});
  const Outcome result = play(std::string(ClickContinue) + "down Right\ntick 3\nup Right\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(cellOf(result.state["board"], 5, 6), Empty);
  EXPECT_EQ(result.state["gridBombs"], MaxGridBombs);
}

}  // namespace
}  // namespace zandrix::scenarios
