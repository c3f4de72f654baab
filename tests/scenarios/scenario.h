// Whole-game scenarios: the real zandrix-headless program is run in a fresh
// collection folder whose level files are built here, and its printed boxes
// and final state are examined.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/levels/levels.h"
#include "game/world/world.h"

namespace zandrix::scenarios {

namespace fs = std::filesystem;
using nlohmann::json;

// The virtual clock of the headless program.
constexpr uint32_t ClockAtStart = 1000000;
constexpr uint32_t PeriodMs = 30;
constexpr uint32_t clockAfter(int periods) { return ClockAtStart + PeriodMs * static_cast<uint32_t>(periods); }

inline std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<uint8_t> bytesOf(const fs::path& file) {
  const std::string text = slurp(file);
  return {text.begin(), text.end()};
}

inline void writeBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// --- Pictures and records --------------------------------------------------

constexpr uint32_t OpaqueGrey = 0xFF808080u;

// Opaque in columns left..right and rows top..bottom, transparent elsewhere.
inline Sprite32 rectangleSprite(int left, int top, int right, int bottom, uint32_t pixel = OpaqueGrey) {
  Sprite32 sprite{};
  for (int c = left; c <= right; ++c) {
    for (int r = top; r <= bottom; ++r) sprite[static_cast<size_t>(c * 32 + r)] = pixel;
  }
  return sprite;
}
inline Sprite32 fullSprite() { return rectangleSprite(0, 0, 31, 31); }

inline std::unique_ptr<World> newWorld() { return std::make_unique<World>(); }

inline Block& addBlock(World& world, int x, int y, uint32_t flags, const Sprite32& image = fullSprite()) {
  auto block = std::make_unique<Block>();
  block->x = static_cast<int16_t>(x);
  block->y = static_cast<int16_t>(y);
  block->flags = flags;
  block->image.assign(image);
  world.blocks[static_cast<size_t>(world.blockCount)] = std::move(block);
  return world.block(world.blockCount++);
}

inline Actor& addActor(World& world, int kind, int x, int y, int health = 100,
                       const Sprite32& frame = fullSprite()) {
  auto actor = std::make_unique<Actor>();
  actor->kind = static_cast<uint8_t>(kind);
  actor->x = static_cast<int16_t>(x);
  actor->y = static_cast<int16_t>(y);
  actor->health = static_cast<int16_t>(health);
  actor->animations[0].frames[0].assign(frame);
  world.actors[static_cast<size_t>(world.actorCount)] = std::move(actor);
  return world.actor(world.actorCount++);
}

// The lowest place of a 32-pixel-high record: its bottom edge on row 478.
constexpr int FloorY = 447;

// --- Grid boards --------------------------------------------------------------

// BorderWall all round, `inside` everywhere else, settings bytes zero.
inline GridLevel borderedBoard(uint8_t inside = Soil) {
  GridLevel board{};
  for (int r = 0; r < GridRows; ++r) {
    for (int c = 0; c < GridColumns; ++c) {
      const bool border = r == 0 || r == GridRows - 1 || c == 0 || c == GridColumns - 1;
      board[static_cast<size_t>(r * GridColumns + c)] = border ? static_cast<uint8_t>(BorderWall) : inside;
    }
  }
  return board;
}
inline uint8_t& cell(GridLevel& board, int row, int column) {
  return board[static_cast<size_t>(row * GridColumns + column)];
}
inline uint8_t cellOf(const std::string& boardHex, int row, int column) {
  return static_cast<uint8_t>(std::stoi(boardHex.substr(static_cast<size_t>(2 * (row * GridColumns + column)), 2), nullptr, 16));
}
inline std::string hexOf(const GridLevel& board) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : board) {
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
  }
  return text;
}

// --- A collection folder and runs of the program -------------------------------

struct Outcome {
  int status = -1;  // exit status, or -1 when the program did not exit by itself
  std::string out;
  std::string err;
  json state;  // null when no state was written
};

class Scenario : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("zandrix-scenario-" + std::to_string(getpid()) + "-" +
                                           test->test_suite_name() + "-" + test->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "levels");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path level(const std::string& name) const { return folder_ / "levels" / name; }

  // A native level file written by the game's own saver; the saver's side
  // file is removed so that only the level itself is left behind.
  void writeNativeLevel(int n, World& world) {
    const fs::path here = fs::current_path();
    fs::current_path(folder_);
    const std::string path = "levels\\" + std::to_string(n) + ".bin";
    const int written = saveLevel(world, path);
    fs::current_path(here);
    ASSERT_EQ(written, 1);
    fs::remove(level("user.bin"));
  }

  // Level n: one block far to the right and a player at playerX on the floor.
  void writeSpriteLevel(int n, int playerX) {
    auto world = newWorld();
    addBlock(*world, 600, FloorY, 0);
    addActor(*world, Player, playerX, FloorY);
    writeNativeLevel(n, *world);
  }

  // A grid pack: records 0, 1, ... as given, the rest zero, and its marker.
  void writePack(int n, const std::vector<GridLevel>& records) {
    std::vector<uint8_t> bytes(GridPackSize, 0);
    for (size_t i = 0; i < records.size(); ++i) {
      std::copy(records[i].begin(), records[i].end(), bytes.begin() + static_cast<ptrdiff_t>(i * GridLevelSize));
    }
    writeBytes(level(std::to_string(n) + ".bin"), bytes);
    writeBytes(level(std::to_string(n) + ".sup"), {});
  }

  // Starts the program in the folder; the script is its input.
  pid_t start(const std::string& script, uint32_t seed = 7, const std::vector<std::string>& options = {}) {
    std::ofstream(folder_ / "script.txt", std::ios::binary | std::ios::trunc) << script;
    fs::remove(folder_ / "state.json");
    std::vector<std::string> args = {ZANDRIX_HEADLESS, "--seed", std::to_string(seed), "--script",
                                     "script.txt",     "--state", "state.json"};
    args.insert(args.end(), options.begin(), options.end());
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(folder_.c_str()) != 0) _exit(126);
      const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0) _exit(126);
      dup2(out, 1);
      dup2(err, 2);
      if (inChild_) inChild_();
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    return pid;
  }

  Outcome finish(pid_t pid) {
    int raw = 0;
    waitpid(pid, &raw, 0);
    Outcome result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = slurp(folder_ / "out.txt");
    result.err = slurp(folder_ / "err.txt");
    // A run that was killed may have left its state half written: no state.
    if (fs::exists(folder_ / "state.json")) {
      result.state = json::parse(slurp(folder_ / "state.json"), nullptr, false);
      if (result.state.is_discarded()) result.state = json();
    }
    return result;
  }

  Outcome run(const std::string& script, uint32_t seed = 7, const std::vector<std::string>& options = {}) {
    return finish(start(script, seed, options));
  }

  // A run expected to end normally with a state.
  Outcome play(const std::string& script, uint32_t seed = 7, const std::vector<std::string>& options = {}) {
    Outcome result = run(script, seed, options);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(result.state.is_null()) << result.err;
    return result;
  }

  json stateFile(const std::string& name) const { return json::parse(slurp(folder_ / name)); }

  fs::path folder_;
  // Runs in the started program's process just before it is executed: the
  // limits a test puts on that one run.
  void (*inChild_)() = nullptr;
};

// The menu's click points, inside the bands of the items.
constexpr const char* ClickRestartOrNext = "click 400 115\n";
constexpr const char* ClickOpen = "click 400 140\n";
constexpr const char* ClickSave = "click 400 165\n";
constexpr const char* ClickNewGame = "click 400 190\n";
constexpr const char* ClickCheats = "click 400 90\n";
constexpr const char* ClickContinue = "click 400 215\n";

}  // namespace zandrix::scenarios
