// The built zandrix-headless, run in a collection folder without levels.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/levels/levels.h"
#include "game/xsb/xsb.h"
#include "tests/levels/level_files.h"

namespace {

namespace fs = std::filesystem;

// The status is the exit code, or -1 when the command did not exit normally, such as after a
// signal.
struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// Returns the bytes unchanged. A file that cannot be opened gives an empty string and no error.
std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A PNG's pixels as 8-bit RGB, empty when it cannot be read.
std::vector<unsigned char> rgbPixels(const fs::path& file, png_uint_32& width, png_uint_32& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
  width = image.width;
  height = image.height;
  png_image_free(&image);
  return pixels;
}

// The picture is tests/headless/golden/NAME.png pixel for pixel; with
// ZANDRIX_UPDATE_GOLDENS=1 it becomes that picture instead.
void expectSameImage(const fs::path& file, const std::string& name) {
  const fs::path golden = fs::path(ZANDRIX_SOURCE_DIR) / "tests" / "headless" / "golden" / (name + ".png");
  const char* update = std::getenv("ZANDRIX_UPDATE_GOLDENS");
  if (update && std::string(update) == "1") {
    fs::create_directories(golden.parent_path());
    fs::copy_file(file, golden, fs::copy_options::overwrite_existing);
    return;
  }
  png_uint_32 width = 0, height = 0, goldenWidth = 0, goldenHeight = 0;
  const std::vector<unsigned char> drawn = rgbPixels(file, width, height);
  const std::vector<unsigned char> expected = rgbPixels(golden, goldenWidth, goldenHeight);
  ASSERT_FALSE(expected.empty()) << "no golden picture " << golden;
  EXPECT_EQ(width, goldenWidth);
  EXPECT_EQ(height, goldenHeight);
  const bool same = drawn == expected;
  EXPECT_TRUE(same) << file << " differs from " << golden;
  if (!same) fs::copy_file(file, fs::path(ZANDRIX_BINARY_DIR) / (name + "-actual.png"), fs::copy_options::overwrite_existing);
}

// Runs the real program through the shell in a folder of its own, where levels stays empty.
// Start-up opens a "Game over !" box, so a script has to answer OK before it can do anything else.
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              ("zandrix-headless-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "levels");
  }
  void TearDown() override { fs::remove_all(folder_); }

  Result run(const std::string& script, const std::string& options = "") {
    // The unnamed stream closes at the end of the statement, before the program reads the script.
    std::ofstream(folder_ / "script.txt", std::ios::binary) << script;
    // The options are left unquoted so that the shell splits them into words. They follow
    // "--script script.txt", and a second --script among them replaces the first, which the bad
    // input cases use.
    const std::string command = "cd '" + folder_.string() + "' && '" ZANDRIX_HEADLESS_PROGRAM
                                "' --script script.txt " + options + " >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    Result result;
    // system returns a wait status, not an exit code, and has to be unpacked first.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = slurp(folder_ / "out.txt");
    result.err = slurp(folder_ / "err.txt");
    return result;
  }

  fs::path folder_;
};

// The No leaves the game running, so the second close asks again, and the Yes then ends the
// program with status 0.
TEST_F(Program, CloseAsksAndEndsOnYes) {
  const Result result = run("answer OK\nclose\nanswer No\nclose\nanswer Yes\ntick 1000\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "box \"Game over !\" \"Zandrix...\" OK\n"
            "answer OK\n"
            "box \"Exit ?\" \"Zandrix  (press F1 for help)\" Yes/No\n"
            "answer No\n"
            "box \"Exit ?\" \"Zandrix  (press F1 for help)\" Yes/No\n"
            "answer Yes\n");
}

// The script ends with the controls box still open. That counts as a normal end with status 0, and
// no second answer line is printed.
TEST_F(Program, F1ShowsTheControls) {
  const Result result = run("answer OK\nwait 2\npress F1\nwait 2\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "box \"Game over !\" \"Zandrix...\" OK\n"
            "answer OK\n"
            "box \"Cursor - Move player\\nEnter - Fire\\nSpace - Set/Detonated Bomb\\nEsc - "
            "Pause/Menu\" \"Controls...\" OK\n");
}

TEST_F(Program, WritesStateAndPictureAtTheEnd) {
  // The script is used up after 3 periods, when early.json is written. --ticks carries the run on
  // to period 10, and end.json and the picture show that later moment.
  const Result result =
      run("answer OK\nwait 3\nstate early.json\n", "--seed 77 --ticks 10 --state end.json --screenshot end.png");
  ASSERT_EQ(result.status, 0) << result.err;
  const nlohmann::json early = nlohmann::json::parse(slurp(folder_ / "early.json"));
  const nlohmann::json end = nlohmann::json::parse(slurp(folder_ / "end.json"));
  EXPECT_EQ(early["tickCount"], 3);
  EXPECT_EQ(end["tickCount"], 10);
  EXPECT_EQ(end["board"].get<std::string>().size(), 3072u);
  EXPECT_TRUE(end["actors"].is_array());

  png_image image;
  // libpng's simplified reader requires a zeroed structure with its version filled in before the
  // first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (folder_ / "end.png").c_str()));
  // Size and format are known from the header, so the pixels are not read; png_image_free releases
  // what the begun read holds.
  EXPECT_EQ(image.width, 644u);
  EXPECT_EQ(image.height, 505u);
  EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB));
  png_image_free(&image);
}

// Without levels nothing happens that a player would notice: the file is
// written, empty, and the state holds an empty list.
TEST_F(Program, WritesTheEventsOfEveryTick) {
  const Result result = run("answer OK\n", "--ticks 10 --events events.txt --state end.json");
  ASSERT_EQ(result.status, 0) << result.err;
  // Checked separately because slurp gives an empty string for a missing file too.
  ASSERT_TRUE(fs::exists(folder_ / "events.txt"));
  EXPECT_EQ(slurp(folder_ / "events.txt"), "");
  EXPECT_EQ(nlohmann::json::parse(slurp(folder_ / "end.json"))["events"], nlohmann::json::array());
}

// A file the run cannot write is a failure of the run's output, not of its
// input: status 1, the file named, and a script line that fails stops the
// run there, before the lines after it.
TEST_F(Program, AFileThatCannotBeWrittenEndsWithStatus1) {
  // The first three files come from options, so their messages name no script line. The last three
  // come from script commands and carry the line number; "levels" fails because it is a folder.
  const struct {
    const char* script;
    const char* options;
    const char* says;
  } cases[] = {
      {"answer OK\n", "--ticks 10 --events missing/events.txt",
       "cannot write the events 'missing/events.txt'"},
      {"answer OK\n", "--ticks 10 --state missing/end.json", "cannot write the state 'missing/end.json'"},
      {"answer OK\n", "--ticks 10 --screenshot missing/end.png",
       "cannot write the screenshot 'missing/end.png'"},
      {"answer OK\nwait 2\nscreenshot missing/now.png\nstate after.json\n", "",
       "script.txt: line 3: cannot write the screenshot 'missing/now.png'"},
      {"answer OK\nstate missing/now.json\nstate after.json\n", "",
       "script.txt: line 2: cannot write the state 'missing/now.json'"},
      {"answer OK\nstate levels\nstate after.json\n", "", "line 2: cannot write the state 'levels'"},
  };
  for (const auto& c : cases) {
    // Without this, a file left by one failing case would make the cases after it fail as well.
    fs::remove(folder_ / "after.json");
    const Result result = run(c.script, c.options);
    EXPECT_EQ(result.status, 1) << c.script << c.options << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(folder_ / "after.json")) << c.script;
  }
}

TEST_F(Program, BadInputEndsWithStatus2) {
  const struct {
    const char* script;
    const char* options;
    const char* says;
  } cases[] = {
      {"answer OK\nfly 3\n", "", "line 2: unknown command 'fly'"},
      {"wait 1\nanswer OK\nanswer OK\n", "", "line 3: no message box is open"},
      {"", "--seed x", "bad seed 'x'"},
      {"", "--ticks", "missing value for '--ticks'"},
      {"", "--events", "missing value for '--events'"},
      {"", "--fast 1", "unknown option '--fast'"},
      {"", "--script missing.txt", "cannot read the script"},
      {"", "--script levels", "the script 'levels' is not a regular file"},
      {"", "--script /dev/zero", "the script '/dev/zero' is not a regular file"},
  };
  for (const auto& c : cases) {
    const Result result = run(c.script, c.options);
    // Status 2 is for faulty scripts and options, as against 1 for output that cannot be written.
    EXPECT_EQ(result.status, 2) << c.script << c.options;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
  }
}

}  // namespace

namespace progress_runs {

// A goal-mode level without goal squares, passed at its first tick.
std::string passedAtOnce() {
  using namespace zandrix::testing;
  ActorFile player;
  player.kind = zandrix::GoalPlayer;
  const Bytes bytes = levelFile(2, {BlockFile{}}, {player});
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace progress_runs

// Assisted play keeps the passed level; a later run in the folder sees it,
// and so does a folder the progress is carried to. Classic play keeps none.
TEST_F(Program, ASecondRunSeesWhatTheFirstSolved) {
  std::ofstream(folder_ / "levels" / "1.bin", std::ios::binary) << progress_runs::passedAtOnce();
  const auto progressIn = [this](const char* file) {
    return nlohmann::json::parse(slurp(folder_ / file))["progress"];
  };
  const nlohmann::json solved = nlohmann::json::parse(R"([{"level": 1, "record": 0, "solved": true,
      "bestTicks": 1, "bestMoves": 0, "bestPushes": 0, "bestPresses": null}])");

  ASSERT_EQ(run("tick 5\n", "--seed 7 --state classic.json").status, 0);
  EXPECT_EQ(progressIn("classic.json"), nlohmann::json::array());
  fs::remove(folder_ / "levels" / "999999.bin");

  Result first = run("tick 5\n", "--aids --seed 7 --state first.json");
  ASSERT_EQ(first.status, 0) << first.err;
  const nlohmann::json state = nlohmann::json::parse(slurp(folder_ / "first.json"));
  EXPECT_EQ(state["levelPassed"], 1);
  EXPECT_EQ(state["view"], "menu");
  EXPECT_EQ(state["levelTitle"], "");
  EXPECT_EQ(state["progress"], solved);
  EXPECT_TRUE(fs::exists(folder_ / "levels" / "best-1.zrp"));

  ASSERT_EQ(run("tick 2\n", "--aids --state second.json --export-progress carried.txt").status, 0);
  EXPECT_EQ(progressIn("second.json"), solved);

  fs::remove(folder_ / "levels" / "progress.txt");
  fs::remove(folder_ / "levels" / "best-1.zrp");
  ASSERT_EQ(run("tick 2\n", "--state third.json --import-progress carried.txt").status, 0);
  EXPECT_EQ(progressIn("third.json"), solved);
  EXPECT_TRUE(fs::exists(folder_ / "levels" / "best-1.zrp"));
  EXPECT_EQ(run("", "--import-progress no-such-file.txt").status, 1);
}

// The state names the view a player would see, also when the run ends with
// a box or the dialog still open.
TEST_F(Program, TheStateNamesTheOpenView) {
  const struct {
    const char* script;
    const char* view;
  } cases[] = {
      {"", "box"},  // "Game over !": the folder has no level
      {"answer OK\n", "play"},
      {"answer OK\npress Esc\n", "menu"},
      {"answer OK\npress Esc\nclick 400 90\n", "dialog"},
      {"answer OK\npress Esc\nclick 400 90\nstate during.json\ndialog cancel\npress Esc\n", "play"},
  };
  for (const auto& c : cases) {
    const Result result = run(c.script, "--state end.json");
    ASSERT_EQ(result.status, 0) << c.script << result.err;
    EXPECT_EQ(nlohmann::json::parse(slurp(folder_ / "end.json"))["view"], c.view) << c.script;
  }
  EXPECT_EQ(nlohmann::json::parse(slurp(folder_ / "during.json"))["view"], "dialog");
}

namespace collection_runs {

// A floor, the player and an exit two steps to its right: Right held passes
// the level. The mark, a block in the top-left corner, tells the levels apart.
std::string walkToTheExit(int mark) {
  using namespace zandrix::testing;
  std::vector<BlockFile> blocks{BlockFile{0, 0, 0, 0, 0, mark}};
  for (int x = 256; x <= 416; x += 32) blocks.push_back(BlockFile{x, 288, 0, 0, 0, 3});
  blocks.push_back(BlockFile{352, 256, zandrix::Exit, 0, 0, 4});
  ActorFile player;
  player.x = 300;
  player.y = 256;
  const Bytes bytes = levelFile(2, blocks, {player});
  return std::string(bytes.begin(), bytes.end());
}

// Titles, ideas and pars: the first level's par is beaten by a walk, the
// others' are not.
constexpr const char* Catalogue =
    "zandrix catalogue 1\n"
    "1\t0\t400\t-\t-\tThe Door\tThe exit stands two steps to the right.\n"
    "2\t0\t5\t-\t-\tAgain\tThe same walk, a little later.\n"
    "3\t0\t5\t-\t-\tLast Walk\tThe end of the collection.\n";

// Walks to the exit, then chooses "Next Level..." by Down and Enter.
std::string passAndGoOn() { return "down Right\nwait 40\nup Right\nwait 2\npress Down\npress Enter\nwait 5\n"; }

}  // namespace collection_runs

// A collection of three levels played by keys alone from its first level to
// its ending, which goes on to the level select; a second run in the same
// folder finds all three solved with their bests. The state follows the
// screens, and the select and the ending look as their pictures.
TEST_F(Program, ACollectionIsPlayedByKeysToItsEnding) {
  // The collection is named for its folder, as the pictures show it.
  struct InFolder {
    fs::path& folder;
    fs::path outer;
    ~InFolder() { folder = outer; }
  } walks{folder_, folder_};
  folder_ /= "walks";
  fs::create_directories(folder_ / "levels");
  for (int n = 1; n <= 3; ++n) {
    std::ofstream(folder_ / "levels" / (std::to_string(n) + ".bin"), std::ios::binary)
        << collection_runs::walkToTheExit(40 + 60 * n);
  }
  std::ofstream(folder_ / "levels" / "catalogue.txt", std::ios::binary) << collection_runs::Catalogue;
  const auto stateOf = [this](const char* file) { return nlohmann::json::parse(slurp(folder_ / file)); };
  std::string script = "tick 3\nstate first.json\n";
  for (int n = 1; n <= 3; ++n) script += collection_runs::passAndGoOn();
  script += "state ending.json\nscreenshot ending.png\npress Enter\nwait 2\nstate select.json\n";
  const Result first = run(script, "--aids --seed 7");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out.find("Game over"), std::string::npos) << first.out;
  EXPECT_EQ(stateOf("first.json")["levelTitle"], "The Door");
  EXPECT_EQ(stateOf("ending.json")["view"], "ending");
  const nlohmann::json select = stateOf("select.json");
  EXPECT_EQ(select["view"], "levelSelect");
  ASSERT_EQ(select["progress"].size(), 3u) << select["progress"];
  for (const auto& level : select["progress"]) {
    EXPECT_TRUE(level["solved"]) << level;
    EXPECT_GT(level["bestTicks"], 0) << level;
  }

  // The select opens on the level being played, and Enter starts the one
  // chosen: PageUp goes to the first.
  const Result second = run("tick 2\npress L\nwait 1\nstate again.json\nscreenshot select.png\n"
                            "press 0x21\npress Enter\nwait 2\nstate started.json\n",
                            "--aids");
  ASSERT_EQ(second.status, 0) << second.err;
  const nlohmann::json again = stateOf("again.json");
  EXPECT_EQ(again["view"], "levelSelect");
  EXPECT_EQ(again["progress"], select["progress"]);
  const nlohmann::json started = stateOf("started.json");
  EXPECT_EQ(started["view"], "play");
  EXPECT_EQ(started["levelNumber"], 1);
  expectSameImage(folder_ / "ending.png", "ending");
  expectSameImage(folder_ / "select.png", "level-select");

  // Classic play knows no L: the key leaves play as it is.
  fs::remove(folder_ / "levels" / "999999.bin");
  ASSERT_EQ(run("tick 2\npress L\nwait 1\nstate classic.json\n").status, 0);
  EXPECT_EQ(stateOf("classic.json")["view"], "play");
}

namespace {

// A goal-mode level of one push, drawn in code: the collection's pictures
// that an opened file's puzzles take.
void writePictureLevel(const fs::path& file) {
  zandrix::Picture full;
  for (int c = 0; c < 32; ++c) {
    for (int r = 0; r < 32; ++r) full.setPixel(c, r, 0xFF607080u);
  }
  zandrix::xsb::Pieces pieces;
  pieces.wall.image = pieces.crate.image = pieces.goal.image = full;
  pieces.crate.flags = zandrix::Pushable;
  pieces.goal.flags = zandrix::ActorPass | zandrix::BlockPass;
  pieces.player.kind = zandrix::Player;
  pieces.player.health = 100;
  for (zandrix::Animation& animation : pieces.player.animations) animation.frames[0] = full;
  zandrix::xsb::Puzzle puzzle;
  puzzle.rows = {"######", "#@ $.#", "######"};
  auto world = std::make_unique<zandrix::World>();
  zandrix::xsb::buildLevel(puzzle, pieces, *world);
  ASSERT_EQ(zandrix::writeLevelFile(*world, file.string()), 1);
}

}  // namespace

TEST_F(Program, AnOpenedFilesPuzzlesPlayInsteadOfTheCollection) {
  writePictureLevel(folder_ / "levels" / "1.bin");
  std::ofstream(folder_ / "puzzles.xsb") << "; One Push\n#####\n#@$.#\n#####\n\n; Two Players\n#####\n#@@.#\n#####\n";
  // The first puzzle is won by one step right, which the aids make a whole cell.
  const Result result = run("answer OK\nwait 2\npress Right\nwait 40\n", "--open puzzles.xsb --state end.json");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("box \"1 puzzle of puzzles.xsb cannot be played; the other 1 can:\\nline 8, "
                            "column 3: a second player stands here; a puzzle has one\""),
            std::string::npos)
      << result.out;
  const nlohmann::json state = nlohmann::json::parse(slurp(folder_ / "end.json"));
  EXPECT_EQ(state["levelNumber"], 1);
  EXPECT_EQ(state["blockCount"], 12 + 1 + 1) << "the opened puzzle, not the collection's level";
  EXPECT_EQ(state["levelPassed"], 1);
  EXPECT_EQ(state["levelTitle"], "One Push");
  EXPECT_FALSE(fs::exists(folder_ / "levels" / "999999.bin")) << "a passed puzzle of a file keeps no saved game";
  EXPECT_EQ(state["progress"], nlohmann::json::array());

  std::ofstream(folder_ / "nothing.xsb") << "no puzzle here\n";
  const Result refused = run("", "--open nothing.xsb --state end.json");
  EXPECT_NE(refused.out.find("holds no Sokoban puzzle to play"), std::string::npos) << refused.out;
}
