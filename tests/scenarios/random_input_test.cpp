// Any keys and clicks, in any order, on the shipped levels: the program ends
// normally, whatever the player does (the sanitizer build checks that no
// input reads or writes out of bounds).
#include <filesystem>
#include <random>
#include <sstream>

#include "tests/scenarios/scenario.h"

namespace zandrix::scenarios {
namespace {

const char* const keys[] = {"Left", "Right", "Up",  "Down", "Space", "Enter", "Esc",  "F1",
                            "Tab",  "A",     "Y",   "N",    "0",     "1",     "7",    "0x2E",
                            "0x08", "0x24",  "0x23", "0x41", "0xFF", "0x01", "0x5A"};

// A script of random input: keys held and released, presses, clicks (many
// on the menu's items and the dialog), moves, right clicks and waits.
std::string randomScript(uint32_t seed, int commands) {
  std::mt19937 random(seed);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
  std::ostringstream script;
  for (int i = 0; i < commands; ++i) {
    const char* key = keys[pick(static_cast<int>(std::size(keys)))];
    switch (pick(9)) {
      case 0: script << "down " << key << "\n"; break;
      case 1: script << "up " << key << "\n"; break;
      case 2: script << "press " << key << "\n"; break;
      case 3: script << "click " << 330 + pick(301) << " " << 25 + pick(205) << "\n"; break;
      case 4: script << "click " << 130 + pick(380) << " " << 140 + pick(220) << "\n"; break;
      case 5: script << "click " << pick(644) << " " << pick(505) << "\n"; break;
      case 6: script << (pick(2) ? "rclick " : "move ") << pick(644) << " " << pick(505) << "\n"; break;
      default: script << "wait " << 1 + pick(40) << "\n"; break;
    }
  }
  return script.str();
}

class RandomInput : public Scenario, public ::testing::WithParamInterface<const char*> {};

TEST_P(RandomInput, EndsNormally) {
  const fs::path shipped = fs::path(ZANDRIX_BINARY_DIR) / "levels" / GetParam();
  ASSERT_TRUE(fs::exists(shipped)) << shipped;
  for (const auto& entry : fs::directory_iterator(shipped)) {
    fs::copy_file(entry.path(), level(entry.path().filename().string()));
  }
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    Outcome result = run(randomScript(seed, 300), seed);
    EXPECT_EQ(result.status, 0) << "seed " << seed << ": " << result.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Collections, RandomInput, ::testing::Values("lands", "sokoban", "supaplex"));

}  // namespace
}  // namespace zandrix::scenarios
