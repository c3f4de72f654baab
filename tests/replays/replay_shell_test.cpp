// Replays through the shell: an attempt played with keys, a clock that runs
// unevenly, undo, the editor and the rule switches is kept, and its replay
// gives back the world as the attempt left it, state for state.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/grid/grid.h"
#include "game/shell/replay.h"
#include "game/shell/shell.h"
#include "platform/files/files.h"
#include "platform/gui/keys.h"
#include "tests/shell/shell_fixture.h"

namespace zandrix::testing {
namespace {

namespace vk = platform::vk;

// What a replay must give back: the rules' whole state in play.
struct Snapshot {
  // A flat list in a fixed order. The first eleven values, levelNumber to deathTime, are compared
  // alone by the last test, so a value added among them changes what its resize(11) keeps.
  std::vector<int> values;
  std::vector<uint8_t> board;
  bool operator==(const Snapshot&) const = default;
};

Snapshot snapshotOf(const World& world) {
  Snapshot s;
  s.values = {world.levelNumber, world.blockCount, world.actorCount, world.gridMode, world.goalMode,
              world.subLevel, world.infotrons, world.gridBombs, world.levelPassed, world.playerDead,
              static_cast<int>(world.deathTime), world.tickCount, world.renderCountdown,
              world.boxesOnGoals, world.goalCount, world.bombPlaced, world.bombActor,
              static_cast<int>(world.monsterFireTick), static_cast<int>(world.monsterFireInterval),
              world.wanderCount, world.gridDivider, world.gridPhase, world.gridToggle,
              static_cast<int>(world.rng.state), static_cast<int>(world.now), world.editorTile};
  // The count is held to the array's size, so a count beyond it cannot lead the copy past the end.
  // The true count is already among the values and is compared too.
  for (int i = 0; i < std::min(world.blockCount, MaxBlocks); ++i) {
    const Block& b = world.block(i);
    // Unsigned fields are cast because braces refuse a narrowing conversion; different values stay
    // different after the cast.
    s.values.insert(s.values.end(), {b.x, b.y, static_cast<int>(b.flags), b.targetX, b.targetY, b.falling});
  }
  for (int i = 0; i < std::min(world.actorCount, MaxActors); ++i) {
    const Actor& a = world.actor(i);
    s.values.insert(s.values.end(), {a.x, a.y, a.health, a.kind, a.bombs, a.patrons, a.anim, a.falling,
                                     a.animCountdown, a.stepLatch, a.dyingTicks});
  }
  for (const Event& e : world.events) s.values.insert(s.values.end(), {static_cast<int>(e.kind), e.x, e.y});
  s.board.assign(world.board.begin(), world.board.end());
  return s;
}

class ReplayShellTest : public ShellTest {
 protected:
  // A shipped level of the build, as level n of this folder.
  void useShippedLevel(const std::string& collection, const std::string& file, int n) {
    // Shipped levels are copied under a number of the test's choosing. A .sup file goes along when
    // there is one.
    const std::filesystem::path from = std::filesystem::path(ZANDRIX_BINARY_DIR) / "levels" / collection;
    std::filesystem::copy_file(from / (file + ".bin"), "levels/" + std::to_string(n) + ".bin");
    if (std::filesystem::exists(from / (file + ".sup"))) {
      std::filesystem::copy_file(from / (file + ".sup"), "levels/" + std::to_string(n) + ".sup");
    }
    world.levelNumber = n;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_FALSE(loadLevel(world, n).levelNotLoadable);
  }

  // One timer message at the window's uneven pace.
  void unevenTimer() {
    // The clock moves 25 to 36 milliseconds before each message, so a replay that assumed an even
    // step would drift from the attempt.
    fake.now += 25 + static_cast<uint32_t>(random_() % 12);
    timer();
  }

  // Random taps and holds of the six keys the rules read.
  void playRandomly(int ticks) {
    static constexpr uint32_t keys[] = {vk::Left, vk::Right, vk::Up, vk::Down, vk::Space, vk::Return};
    for (int t = 0; t < ticks; ++t) {
      const uint32_t key = keys[random_() % 6];
      // Half of the draws touch no key. A pressed key stays down until a later draw releases the
      // same one, which gives holds of many lengths; case 2 is a tap that is over before the next
      // timer message.
      switch (random_() % 6) {
        case 0: pressKey(key); break;
        case 1: releaseKey(key); break;
        case 2:
          pressKey(key);
          releaseKey(key);
          break;
        default: break;
      }
      unevenTimer();
    }
  }

  // The kept attempt played in the shell; the world as its end box opens.
  Snapshot replayed() {
    // Null when there is no attempt to keep; the failure is reported here and the empty snapshot
    // then fails the caller's comparison.
    const Replay* kept = replayToKeep(shell.recorder);
    EXPECT_NE(kept, nullptr);
    if (!kept) return {};
    // The replay goes through the file format and back, so a value the encoder lost would show up
    // as a different world.
    ReplayReading reading = decodeReplay(encodeReplay(*kept));
    EXPECT_TRUE(reading.replay) << reading.whyNot;
    if (!reading.replay) return {};
    EXPECT_FALSE(checkReplayLevel(*reading.replay, "kept"));
    Snapshot atEnd;
    fake.whileBoxOpen = [&] {
      // The end box opens while the world still stands as the replay left it. Only the first box
      // counts, since later ones may find the level loaded again.
      if (atEnd.values.empty()) atEnd = snapshotOf(world);
    };
    // The player's world is left behind: another seed and clock.
    world.rng.seed(99);
    // The replay must restore its own carried values; if it used those of the world it finds, the
    // seed and clock set here would change the outcome.
    fake.now += 777777;
    startReplay(shell, std::move(*reading.replay), "kept", false);
    // The bound ends the loop if playback never finishes.
    for (int guard = 0; shell.playback && guard < 100000; ++guard) timer();
    // The callback refers to the local snapshot, so it must be gone before this method returns.
    fake.whileBoxOpen = nullptr;
    return atEnd;
  }

  // The seed is fixed and each test gets a new fixture, so the same moves are played on each run
  // whatever tests came before.
  std::mt19937 random_{20261225};
};

TEST_F(ReplayShellTest, AClassicAttemptInTheLandsPlaysBackTheSame) {
  useShippedLevel("lands", "3", 3);
  playRandomly(1500);
  // Taken before replayed(), which plays in this same world and overwrites it.
  const Snapshot played = snapshotOf(world);
  EXPECT_EQ(replayed(), played);
}

TEST_F(ReplayShellTest, AnAttemptWithTheAidsAndUndoPlaysBackTheSame) {
  // A replay has one aids flag for the whole attempt, so the aids are on before the load that
  // begins it.
  shell.aids.on = true;
  useShippedLevel("sokoban", "12", 12);
  playRandomly(400);
  // Without a push there would be nothing to undo, and the test would pass without trying it.
  ASSERT_FALSE(shell.history.pushes.empty()) << "the attempt pushed nothing";
  pressKey(vk::Back);
  releaseKey(vk::Back);
  pressKey(vk::Back);
  releaseKey(vk::Back);
  unevenTimer();
  send(platform::MessageType::KeyDown, 'Y', 0);
  playRandomly(300);
  // No timer message follows this undo, so the replay must also give back a change made after the
  // last tick.
  pressKey(vk::Back);
  releaseKey(vk::Back);
  const Snapshot played = snapshotOf(world);
  EXPECT_EQ(replayed(), played);
}

TEST_F(ReplayShellTest, AGridRecordWithTheEditorAndSwitchesPlaysBackTheSame) {
  useShippedLevel("supaplex", "1", 1);
  // The sub-level is chosen first, and the restart then begins an attempt on it.
  world.subLevel = 4;
  gridRestart(world);
  playRandomly(300);
  // Switches are kept tick by tick, so changing them in the middle of an attempt must take effect
  // at the same tick of the replay.
  world.cheats.playerNoDead = 1;
  world.frameSkip = 2;
  playRandomly(200);
  world.editorTile = 2;
  // Clicks are kept apart from the ticks, each with its tick and its position. The timer message
  // after them runs while the editor tile is still set.
  click(100, 100);
  click(200, 150);
  unevenTimer();
  world.editorTile = -1;
  playRandomly(200);
  const Snapshot played = snapshotOf(world);
  EXPECT_EQ(replayed(), played);
}

TEST_F(ReplayShellTest, EveryRestartBeginsAnAttemptAndF5KeepsTheLastOne) {
  useShippedLevel("lands", "1", 1);
  pressKey(vk::F5);
  ASSERT_EQ(fake.boxes.size(), 1u);
  EXPECT_EQ(fake.boxes[0].text, "No attempt has been played yet: there is no replay to keep.");
  playRandomly(50);
  // Copied, because the recorder goes on to other attempts while this one is needed for
  // comparison.
  const Replay first = *replayToKeep(shell.recorder);
  EXPECT_EQ(first.ticks.size(), 50u);
  ASSERT_FALSE(loadLevel(world, 1).levelNotLoadable);
  // A restart not yet played keeps the attempt before it.
  pressKey(vk::F5);
  releaseKey(vk::F5);
  ASSERT_EQ(fake.boxes.size(), 2u);
  const std::string where = std::filesystem::absolute("replay-1-1.zrp").string();
  EXPECT_EQ(fake.boxes[1].text, "The replay is kept in\n" + where);
  Replay kept;
  // An empty result from readReplayFile means success.
  ASSERT_FALSE(readReplayFile("replay-1-1.zrp", kept));
  EXPECT_EQ(kept, first);
  // One tick is enough to make the new attempt the one that F5 keeps. Its file gets the next free
  // number, so the first replay is not overwritten.
  unevenTimer();
  pressKey(vk::F5);
  EXPECT_TRUE(std::filesystem::exists("replay-1-2.zrp"));
  ASSERT_FALSE(readReplayFile("replay-1-2.zrp", kept));
  EXPECT_EQ(kept.ticks.size(), 1u);
}

TEST_F(ReplayShellTest, F5KeepsTheAttemptThatPassedTheLevelFromThePassedMenu) {
  useShippedLevel("sokoban", "1", 1);
  pressKey(vk::Right);
  // Right stays pressed; the loop ends when the level is passed, or after 200 ticks if it never
  // is.
  for (int t = 0; t < 200 && !world.levelPassed; ++t) unevenTimer();
  ASSERT_TRUE(world.levelPassed);
  ASSERT_TRUE(world.menuShown);
  pressKey(vk::F5);
  ASSERT_EQ(fake.boxes.size(), 1u);
  // Finding the text at position 0 means the message starts with it; the path after it depends on
  // the folder.
  EXPECT_EQ(fake.boxes[0].text.rfind("The replay is kept in\n", 0), 0u) << fake.boxes[0].text;
  Replay kept;
  ASSERT_FALSE(readReplayFile("replay-1-1.zrp", kept));
  // The replay ends with the tick that passed the level: none is missing, and the time in the menu
  // adds none.
  EXPECT_EQ(static_cast<int32_t>(kept.ticks.size()), world.tickCount);
}

// Passing a level writes the save slot, which is itself a level file: an
// attempt played on the slot keeps the checksum of the slot it was played on.
TEST_F(ReplayShellTest, AnAttemptOnTheSaveSlotKeepsTheSlotAsItWasPlayed) {
  useShippedLevel("sokoban", "1", SaveSlotLevel);
  std::string whyNot;
  const std::optional<std::string> played = platform::readWholeFile(SaveSlotPath, 1 << 24, whyNot);
  ASSERT_TRUE(played) << whyNot;
  pressKey(vk::Right);
  for (int t = 0; t < 200 && !world.levelPassed; ++t) unevenTimer();
  ASSERT_TRUE(world.levelPassed);
  const std::optional<std::string> written = platform::readWholeFile(SaveSlotPath, 1 << 24, whyNot);
  ASSERT_TRUE(written) << whyNot;
  ASSERT_NE(*written, *played) << "passing the level left the slot as it was";
  pressKey(vk::F5);
  Replay kept;
  ASSERT_FALSE(readReplayFile("replay-" + std::to_string(SaveSlotLevel) + "-1.zrp", kept));
  EXPECT_EQ(kept.levelChecksum, levelChecksumOf(*played));
}

TEST_F(ReplayShellTest, F3SaysWhenALevelHasNoReplayOrAChangedOne) {
  useShippedLevel("lands", "2", 2);
  pressKey(vk::F3);
  ASSERT_EQ(fake.boxes.size(), 1u);
  EXPECT_EQ(fake.boxes[0].text, "Show me how\n\nThis level has no winning replay to show.");
  EXPECT_FALSE(shell.playback);
  playRandomly(10);
  Replay stale = *replayToKeep(shell.recorder);
  // One changed bit makes the replay belong to another level file. Encoding comes afterwards, so
  // the replay file's own checksum is right and only the level check can refuse it.
  stale.levelChecksum ^= 1;
  std::string bytes = encodeReplay(stale);
  ASSERT_EQ(platform::replaceWholeFile("levels\\2.zrp", bytes), 0);
  pressKey(vk::F3);
  ASSERT_EQ(fake.boxes.size(), 2u);
  EXPECT_EQ(fake.boxes[1].text,
            "The replay levels\\2.zrp was recorded on another levels\\2.bin: that level file has "
            "changed since.");
  EXPECT_FALSE(shell.playback);
}

TEST_F(ReplayShellTest, F3ShowsTheReplayThenGivesTheLevelBackAtItsStart) {
  useShippedLevel("lands", "2", 2);
  const std::filesystem::path shipped = std::filesystem::path(ZANDRIX_BINARY_DIR) / "levels/lands/2.zrp";
  std::filesystem::copy_file(shipped, "levels/2.zrp");
  // Moves the world away from its start, so that a level merely left alone after the replay would
  // not match.
  playRandomly(20);
  // A separate world shows how the level looks just after loading, untouched by the shell or by
  // earlier play.
  const Snapshot levelStart = [&] {
    World fresh;
    fresh.levelNumber = 2;
    loadLevel(fresh, 2);
    return snapshotOf(fresh);
  }();
  // Taken after the moves above and just before F3: these are the player's own values, which the
  // replay replaces while it runs and which must be back at its end.
  const CarriedValues before = carriedValuesOf(world);
  pressKey(vk::F3);
  ASSERT_TRUE(shell.playback);
  // Keys watch: they move nobody; Tab plays fast.
  pressKey(vk::Tab);
  for (int guard = 0; shell.playback && guard < 100000; ++guard) timer();
  ASSERT_GE(fake.boxes.size(), 2u);
  EXPECT_EQ(fake.boxes.back().text,
            "The replay has ended: the level is passed.\nThe level starts again from its beginning.");
  EXPECT_FALSE(world.levelPassed);
  EXPECT_FALSE(world.started);
  EXPECT_EQ(carriedValuesOf(world), before);
  Snapshot now = snapshotOf(world);
  Snapshot expected = levelStart;
  // The values a load carries (the tick count on) are the player's own
  // again, and the board is the grid world's, which a sprite load leaves alone.
  now.values.resize(11);
  // Keeps levelNumber to deathTime and drops the tick count and all that follows, blocks and
  // actors included.
  expected.values.resize(11);
  now.board.clear();
  expected.board.clear();
  EXPECT_EQ(now.values, expected.values);
}

// The replay's ticks set the quality, the editor tile and the switches as
// they were recorded; its end gives the player's own back, whether the
// replay was shown by F3 or started from a file.
TEST_F(ReplayShellTest, TheEndOfAReplayGivesBackThePlayersOwnSettings) {
  useShippedLevel("supaplex", "1", 1);
  for (const bool showHow : {false, true}) {
    SCOPED_TRACE(showHow ? "shown" : "from a file");
    ASSERT_FALSE(loadLevel(world, 1).levelNotLoadable);
    playRandomly(30);
    Replay replay = *replayToKeep(shell.recorder);
    for (ReplayTick& tick : replay.ticks) {
      tick.frameSkip = 16;
      tick.editorTile = 7;
      tick.cheats = 0x1FF;
    }
    world.frameSkip = 6;
    world.editorTile = -1;
    world.cheats = Cheats{};
    world.cheats.playerNoDead = 1;
    startReplay(shell, replay, "crafted", showHow);
    for (int guard = 0; shell.playback && guard < 100000; ++guard) timer();
    ASSERT_FALSE(shell.playback);
    EXPECT_EQ(world.frameSkip, 6);
    EXPECT_EQ(world.editorTile, -1);
    Cheats own;
    own.playerNoDead = 1;
    for (int c = 0; c < Cheats::Count; ++c) EXPECT_EQ(world.cheats.at(c), own.at(c)) << "switch " << c;
  }
}

}  // namespace
}  // namespace zandrix::testing
