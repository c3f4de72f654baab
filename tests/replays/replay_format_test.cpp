// The replay file: what is written reads back the same, and a file cut
// short, garbled, too large or with its ticks out of order is refused with a
// reason, never read beyond its bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game/shell/replay.h"
#include "game/simulation/replay_format.h"
#include "platform/files/files.h"

namespace zandrix {
namespace {

ReplayTick tickAt(uint32_t now, uint8_t keys = 0) {
  ReplayTick tick;
  tick.now = now;
  tick.keys = keys;
  return tick;
}

// A replay of n ticks at the window's uneven pace, the keys changing often.
Replay playedReplay(size_t n, uint32_t seed) {
  // The standard fixes the output of mt19937 for a given seed, so a failing replay can be made
  // again from n and seed. Adding or removing a call to random() changes all the values drawn
  // after it.
  std::mt19937 random(seed);
  Replay replay;
  replay.collection = "sokoban";
  replay.level = 7;
  replay.levelChecksum = 0x0123456789ABCDEFull;
  replay.aids = true;
  replay.carried.rng = random();
  replay.carried.tickCount = 4321;
  replay.carried.hitColumn = -1;
  replay.carried.now = 1000000;
  uint32_t now = replay.carried.now;
  uint8_t keys = 0;
  for (size_t i = 0; i < n; ++i) {
    // Steps of 28 to 32, so the difference between ticks keeps changing and cannot be stored as
    // one steady pace.
    now += 28 + random() % 5;
    // The keys change on about one tick in seven. The mask keeps to the six key bits, since the
    // reader refuses 0x40 as an unknown key.
    if (random() % 7 == 0) keys = static_cast<uint8_t>(random() & 0x3F);
    replay.ticks.push_back(tickAt(now, keys));
  }
  return replay;
}

// A valid replay that leaves few fields at their defaults. The refusal tests change one value of
// it at a time, so it must itself stay readable. It needs all 300 ticks, because its last click is
// on tick 299.
Replay withEverything() {
  Replay replay = playedReplay(300, 5);
  replay.record = 110;
  replay.level = -3;
  CarriedBomb bomb;
  bomb.x = -12;
  bomb.flags = 0x0800;
  // Opaque pixels from column 1 row 2 to column 30 row 29, as the bounds say.
  bomb.left = 1;
  bomb.top = 2;
  bomb.right = 30;
  bomb.bottom = 29;
  // The picture is stored column by column, 32 pixels each. Even columns get their pixel in row 2
  // and odd ones in row 29, so column 1 sets index 61 and column 2 sets index 66. Together they
  // touch all four bounds exactly; moving a pixel without its bound makes the replay unreadable.
  for (size_t c = 1; c <= 30; ++c) bomb.pixels[c * 32 + (c % 2 == 0 ? 2 : 29)] = 0xFF000000u | static_cast<uint32_t>(c);
  replay.bomb = bomb;
  replay.ticks[10].cheats = 0x1FF;
  replay.ticks[11].frameSkip = 16;
  replay.ticks[12].editorTile = 5;
  // Only the tick numbers have to rise in the file; the clock value itself may go back.
  replay.ticks[13].now = replay.ticks[12].now - 5000;  // the clock after an undo
  // Two clicks may share a tick and keep their order. The last one is on the last tick and at the
  // last pixel inside the 650 by 530 window.
  replay.clicks = {{0, 1, 2}, {12, 643, 504}, {12, 0, 0}, {299, 649, 529}};
  // Close to the top of 32 bits, so a reader that narrowed or sign-extended the value would fail
  // the round trip.
  replay.carried.deathTime = 0xFFFFFFF0u;
  replay.carried.gridToggle = 1;
  return replay;
}

TEST(ReplayFormat, WhatIsWrittenReadsBackTheSame) {
  const std::vector<Replay> cases = {Replay{}, playedReplay(1, 1), playedReplay(2000, 2), withEverything()};
  for (const Replay& replay : cases) {
    const ReplayReading reading = decodeReplay(encodeReplay(replay));
    ASSERT_TRUE(reading.replay) << reading.whyNot;
    EXPECT_EQ(*reading.replay, replay);
  }
}

TEST(ReplayFormat, KeepsOnlyWhatChanges) {
  // A minute held on one key at an even pace costs a few bytes, not a tick's worth each.
  Replay steady;
  // The ticks reach 2000 * 30 = 60000, one minute, with the same step and the same keys
  // throughout. Storing even one byte for each tick would take 2000 bytes, far over the limit of
  // 60.
  for (uint32_t i = 1; i <= 2000; ++i) steady.ticks.push_back(tickAt(i * 30, 1));
  EXPECT_LT(encodeReplay(steady).size(), 60u);
}

TEST(ReplayFormat, RefusesEveryShortenedFile) {
  const std::string bytes = encodeReplay(withEverything());
  // Tries each length from the empty file up to one byte short of the whole.
  for (size_t size = 0; size < bytes.size(); ++size) {
    const ReplayReading reading = decodeReplay(bytes.substr(0, size));
    EXPECT_FALSE(reading.replay) << "cut at " << size;
    EXPECT_FALSE(reading.whyNot.empty());
  }
}

TEST(ReplayFormat, RefusesEveryChangedByte) {
  const std::string bytes = encodeReplay(playedReplay(50, 3));
  for (size_t at = 0; at < bytes.size(); ++at) {
    // None of the masks is 0, so each one really changes the byte: its lowest bit, its highest bit
    // or all eight. The loop also covers the bytes of the checksum itself.
    for (uint8_t flip : {0x01, 0x80, 0xFF}) {
      std::string garbled = bytes;
      garbled[at] = static_cast<char>(garbled[at] ^ flip);
      EXPECT_FALSE(decodeReplay(garbled).replay) << "byte " << at << " ^ " << int(flip);
    }
  }
}

// The file's body with a true checksum after it: refusals that are not
// damage on the way but a file written wrong.
std::string sealed(std::string body) { return withReplayChecksum(std::move(body)); }

// Header of an empty replay of level 1 and the given tick section.
std::string fileWithTicks(const std::string& ticks) {
  // Written by hand rather than with encodeReplay, so the tests can follow it with tick sections
  // the encoder would not produce. Signed numbers are folded to keep small ones short: 1 is stored
  // as 2 and -1 as 1. A change to the header layout has to be repeated here.
  std::string body = "ZRPL";
  body += char(ReplayVersion);
  body += char(0);           // no collection name
  body += char(2);           // level 1
  body += char(1);           // record -1
  body += std::string(8, '\0');  // checksum
  body += char(0);           // flags
  body += std::string(16, '\0');  // the carried values, all 0
  return sealed(body + ticks);
}

TEST(ReplayFormat, RefusesWhatIsWrittenWrong) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  };
  // The byte strings carry an explicit length because they contain zeros, at which a plain literal
  // would end. Most cases are sealed, so they get past the checksum to the rule they break. The
  // foreign file and the oversized one are not sealed: their reasons can only appear if the kind
  // and the size are checked before the checksum.
  const std::vector<Case> cases = {
      // 3 ticks, no clicks, 2 changes: at tick 2, then at tick 1.
      {"ticks out of order", fileWithTicks(std::string("\x03\x00\x02\x02\x01\x01\x01\x01\x01", 9)),
       "has its ticks out of order"},
      {"a tick twice", fileWithTicks(std::string("\x03\x00\x02\x01\x01\x01\x01\x01\x01", 9)),
       "has its ticks out of order"},
      {"clicks out of order",
       fileWithTicks(std::string("\x03\x02\x02\x00\x00\x01\x00\x00\x00", 9)), "has its ticks out of order"},
      {"a change after the last tick", fileWithTicks(std::string("\x03\x00\x01\x03\x01\x01", 6)),
       "is damaged (a change after its last tick)"},
      {"an unknown key", fileWithTicks(std::string("\x03\x00\x01\x00\x01\x40", 6)),
       "is damaged (an unknown key)"},
      {"more than four hours", fileWithTicks(std::string("\xFF\xFF\xFF\x7F\x00\x00", 6)),
       "is too long (more than four hours of play)"},
      {"bytes after the end", fileWithTicks(std::string("\x00\x00\x00\x00", 4)),
       "is damaged (bytes after its end)"},
      {"another kind of file", "GIF89a and more", "is no Zandrix replay"},
      {"a later version", sealed(std::string("ZRPL\x09", 5) + std::string(40, '\0')),
       "is of a replay version this game does not know"},
      {"too large", "ZRPL" + std::string(MaxReplayBytes, '\0'), "is too large for a replay"},
  };
  for (const Case& c : cases) {
    const ReplayReading reading = decodeReplay(c.bytes);
    EXPECT_FALSE(reading.replay) << c.name;
    EXPECT_EQ(reading.whyNot, c.why) << c.name;
  }
}

// Values no play of the game ever gives: a crafted file would leave them to
// the player (a quality that draws nothing) or carry them into arithmetic
// that overflows.
TEST(ReplayFormat, RefusesValuesTheGameNeverHas) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as none of the lambdas captures anything.
    void (*change)(Replay&);
    const char* why;
  };
  const std::vector<Case> cases = {
      {"quality beyond 0", [](Replay& r) { r.ticks[5].frameSkip = 17; }, "is damaged (no such quality)"},
      {"a billion", [](Replay& r) { r.ticks[5].frameSkip = 1000000000; }, "is damaged (no such quality)"},
      {"quality below 16", [](Replay& r) { r.ticks[5].frameSkip = -1; }, "is damaged (no such quality)"},
      {"editor tile beyond the eraser", [](Replay& r) { r.ticks[5].editorTile = 26; },
       "is damaged (no such editor tile)"},
      {"editor tile below off", [](Replay& r) { r.ticks[5].editorTile = -2; },
       "is damaged (no such editor tile)"},
      {"click right of the window", [](Replay& r) { r.clicks = {{3, 650, 10}}; },
       "is damaged (a click outside the window)"},
      {"click below the window", [](Replay& r) { r.clicks = {{3, 10, 530}}; },
       "is damaged (a click outside the window)"},
      {"grid phase at its largest", [](Replay& r) { r.carried.gridPhase = 2147483647; },
       "is damaged (a carried value the game never has)"},
      {"grid phase below 0", [](Replay& r) { r.carried.gridPhase = -1; },
       "is damaged (a carried value the game never has)"},
      {"grid divider", [](Replay& r) { r.carried.gridDivider = 6; },
       "is damaged (a carried value the game never has)"},
      {"grid toggle", [](Replay& r) { r.carried.gridToggle = 2; },
       "is damaged (a carried value the game never has)"},
      {"frame countdown", [](Replay& r) { r.carried.renderCountdown = -2147483647 - 1; },
       "is damaged (a carried value the game never has)"},
      {"fire interval", [](Replay& r) { r.carried.monsterFireInterval = 99; },
       "is damaged (a carried value the game never has)"},
      {"wander count", [](Replay& r) { r.carried.wanderCount = 161; },
       "is damaged (a carried value the game never has)"},
      {"player acted", [](Replay& r) { r.carried.playerActed = 2; },
       "is damaged (a carried value the game never has)"},
      {"hit cell off the board", [](Replay& r) { r.carried.hitColumn = 60; r.carried.hitRow = 0; },
       "is damaged (a carried value the game never has)"},
      {"hit cell half set", [](Replay& r) { r.carried.hitColumn = 3; },
       "is damaged (a carried value the game never has)"},
      {"bomb cell off the board", [](Replay& r) { r.carried.bombColumn = 0; r.carried.bombRow = 24; },
       "is damaged (a carried value the game never has)"},
      {"bomb falling twice", [](Replay& r) { r.bomb->falling = 2; },
       "is damaged (a carried bomb the game never has)"},
      {"bomb bounds unlike its picture", [](Replay& r) { r.bomb->right = 31; },
       "is damaged (a bomb picture unlike its bounds)"},
      {"bomb without picture but bounds", [](Replay& r) { r.bomb->pixels = {}; },
       "is damaged (a bomb picture unlike its bounds)"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so exactly one rule is broken at a time. encodeReplay writes the
    // bad value without complaint and with a matching checksum; the refusal has to come from
    // decodeReplay.
    Replay replay = withEverything();
    c.change(replay);
    const ReplayReading reading = decodeReplay(encodeReplay(replay));
    EXPECT_FALSE(reading.replay) << c.name;
    EXPECT_EQ(reading.whyNot, c.why) << c.name;
  }
}

// The counterpart of the refusals above: the last values still accepted, such as frameSkip 0 where
// -1 is refused, editor tile 25 where 26 is refused, and wander count 160 where 161 is refused.
// Column 59 and row 23 are the last cell of the board. Moving a limit in the reader means changing
// both tests.
TEST(ReplayFormat, TakesTheEdgesOfWhatTheGameHas) {
  Replay replay = withEverything();
  replay.ticks[20].frameSkip = 0;
  replay.ticks[21].editorTile = 25;
  replay.ticks[22].editorTile = -1;
  replay.carried.gridPhase = 3;
  replay.carried.gridDivider = 5;
  replay.carried.renderCountdown = 16;
  replay.carried.monsterFireInterval = 499;
  replay.carried.wanderCount = 160;
  replay.carried.hitColumn = 59;
  replay.carried.hitRow = 23;
  // The smallest int, written as a subtraction because 2147483648 does not fit an int. Unlike the
  // other carried values here, the tick count is accepted even this far below zero.
  replay.carried.tickCount = -2147483647 - 1;
  // A picture with no opaque pixel must come with these inside-out bounds, left and top at 32 and
  // right and bottom at 0. An empty picture with ordinary bounds is refused above.
  replay.bomb->pixels = {};
  replay.bomb->left = 32;
  replay.bomb->top = 32;
  replay.bomb->right = 0;
  replay.bomb->bottom = 0;
  const ReplayReading reading = decodeReplay(encodeReplay(replay));
  ASSERT_TRUE(reading.replay) << reading.whyNot;
  EXPECT_EQ(*reading.replay, replay);
}

// Gives each test an empty working folder of its own with a levels folder in it, because the code
// under test finds replays and level files by relative path.
class ReplayFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number keeps test processes that run at the same time out of each other's
    // folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("zandrix-replay-file-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_ / "levels");
    // Has to be read before the working folder changes, or TearDown would return to the folder it
    // is about to delete.
    home_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // Leaves the folder first, since some systems refuse to delete a process's current folder.
    std::filesystem::current_path(home_);
    // With an error code remove_all reports a failure instead of throwing, so leftovers do not
    // fail a test that has passed.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  static void write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps newline bytes from being translated. The temporary stream closes at the
    // end of the statement, so the file is complete when the next line reads it.
    std::ofstream(name, std::ios::binary) << bytes;
  }
  std::filesystem::path dir_, home_;
};

TEST_F(ReplayFile, NamesTheFileItRefuses) {
  write("cut.zrp", encodeReplay(playedReplay(20, 4)).substr(0, 30));
  // One byte over the limit.
  write("huge.zrp", std::string(MaxReplayBytes + 1, 'Z'));
  write("order.zrp", fileWithTicks(std::string("\x03\x00\x02\x02\x01\x01\x01\x01\x01", 9)));
  std::filesystem::create_directory("folder.zrp");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"cut.zrp", "The replay cut.zrp is cut short or damaged (its checksum does not match)."},
      {"huge.zrp", "The replay huge.zrp is larger than 16 MiB."},
      {"order.zrp", "The replay order.zrp has its ticks out of order."},
      {"missing.zrp", "The replay missing.zrp cannot be read."},
      {"folder.zrp", "The replay folder.zrp is not a regular file."},
  };
  for (const auto& [name, message] : cases) {
    Replay replay;
    // readReplayFile returns a message only when it refuses the file. "read" stands in for
    // success, so a file wrongly accepted fails the comparison with a clear text.
    EXPECT_EQ(readReplayFile(name, replay).value_or("read"), message);
  }
}

TEST_F(ReplayFile, AbsolutePathsJoinTheWorkingFolder) {
  const std::string folder = std::filesystem::current_path().string();
  EXPECT_EQ(platform::absolutePath("replay-1-1.zrp"), folder + "/replay-1-1.zrp");
  // Backslashes, as the game writes its level paths, become slashes; a path that is already
  // absolute stays as it is.
  EXPECT_EQ(platform::absolutePath("levels\\1.zrp"), folder + "/levels/1.zrp");
  EXPECT_EQ(platform::absolutePath("/games/x.zrp"), "/games/x.zrp");
}

TEST_F(ReplayFile, RefusesAnotherLevelFile) {
  write("levels/4.bin", "the level as it was recorded");
  Replay replay;
  replay.level = 4;
  // Taken from the same text that was written to the file, so the first check finds nothing to
  // report. The second write replaces the whole content and makes the stored checksum stale.
  replay.levelChecksum = levelChecksumOf("the level as it was recorded");
  EXPECT_FALSE(checkReplayLevel(replay, "mine.zrp"));
  write("levels/4.bin", "the level changed since");
  EXPECT_EQ(checkReplayLevel(replay, "mine.zrp").value_or(""),
            "The replay mine.zrp was recorded on another levels\\4.bin: that level file has changed since.");
  // No levels/5.bin was written, so the reason is the unreadable file and not a differing
  // checksum.
  replay.level = 5;
  EXPECT_EQ(checkReplayLevel(replay, "mine.zrp").value_or(""),
            "The replay mine.zrp was recorded on levels\\5.bin, which cannot be read here.");
}

}  // namespace
}  // namespace zandrix
