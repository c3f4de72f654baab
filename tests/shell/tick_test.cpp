/*
 * Checks which steps one tick calls and in what order, and when it answers a passed level, reports
 * a death or has a frame due. The TickTest cases swap the game's steps for ones that append their
 * name to a shared log; run() clears the list, ticks once and returns the calls for comparison. A
 * callback held by the log plays out removals, deaths and failures. The last three tests use the
 * game's own steps, driven mainly by timer messages.
 */
#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "tests/shell/shell_fixture.h"

namespace zandrix::testing {
namespace {

// Steps that write down what the tick asked of them; a test may give a step
// something to do through onStep (true from a contact or control step means
// "removed").
struct StepLog {
  std::vector<std::string> calls;
  std::function<bool(World&, const std::string&, int)> onStep;
};
// The step lambdas capture nothing, so they find the current test's log here. It is set only
// between SetUp and TearDown, and logging steps may run only then.
StepLog* stepLog = nullptr;

// Each step also stamps the world with the number of calls so far (in a
// field the tick itself never reads), so that a world kept at some moment
// tells which step it was kept after.
bool logStep(World& world, const char* name, int i) {
  // A negative index marks a step for the whole world: ("grid", -1) logs as grid, ("fall", 0) as
  // fall0.
  std::string call = i < 0 ? std::string(name) : std::string(name) + std::to_string(i);
  stepLog->calls.push_back(call);
  world.wanderCount = static_cast<int32_t>(stepLog->calls.size());
  // The callback runs after the logging, so a step that throws is still on the list. Without a
  // callback the answer is false.
  return stepLog->onStep ? stepLog->onStep(world, name, i) : false;
}

TickSteps loggingSteps() {
  TickSteps steps;
  steps.gridStep = [](World& w) {
    RulesReport report;
    report.levelPassed = logStep(w, "grid", -1);
    return report;
  };
  steps.blockFall = [](World& w, int i) { logStep(w, "fall", i); };
  steps.blockContact = [](World& w, int i) { return logStep(w, "contact", i); };
  steps.actorFall = [](World& w, int i) { logStep(w, "actorFall", i); };
  steps.frame = [](World& w, int i) { logStep(w, "frame", i); };
  steps.touch = [](World& w, int i) { return logStep(w, "touch", i); };
  steps.monsterWalk = [](World& w, int i) { logStep(w, "walk", i); };
  steps.control = [](World& w, int i) { return logStep(w, "control", i); };
  steps.levelPassed = [](World& w) { logStep(w, "passed", -1); };
  return steps;
}

using Calls = std::vector<std::string>;

class TickTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    stepLog = &log;
  }
  void TearDown() override {
    stepLog = nullptr;
    ShellTest::TearDown();
  }
  // Counts only: the logging steps never touch the records.
  void tables(int blocks, int actors) {
    world.blockCount = blocks;
    world.actorCount = actors;
  }
  // The moment the tick kept the passed world shows as "answer" among the
  // steps, a due frame as "compose" after the tick.
  Calls run(uint32_t now = 0) {
    log.calls.clear();
    report = tick(world, now, steps);
    Calls calls = log.calls;
    if (report.passedWorld) {
      // The stamp is the number of steps run when the world was kept, and so the marker's place in
      // the list: kept after actorFall0, frame0 and touch0 it is 3, and "answer" lands right
      // behind touch0. The clamp keeps the insert inside the list.
      const auto at = std::min<size_t>(static_cast<size_t>(report.passedWorld->wanderCount), calls.size());
      calls.insert(calls.begin() + static_cast<std::ptrdiff_t>(at), "answer");
    }
    if (report.frameDue) calls.push_back("compose");
    return calls;
  }

  StepLog log;
  TickReport report;
  TickSteps steps = loggingSteps();
};

TEST_F(TickTest, SpriteTickRunsBlocksThenActorsThenComposes) {
  tables(2, 2);
  EXPECT_EQ(run(), (Calls{"fall0", "contact0", "fall1", "contact1", "actorFall0", "frame0", "touch0",
                          "walk0", "control0", "actorFall1", "frame1", "touch1", "walk1", "control1",
                          "compose"}));
  EXPECT_EQ(world.tickCount, 1);
  EXPECT_EQ(world.started, 1);
  EXPECT_TRUE(report.frameDue);
  EXPECT_EQ(report.rules, RulesReport{});
  EXPECT_EQ(fake.invalidations, 0);  // the tick itself shows nothing
}

TEST_F(TickTest, StaticNoGravitySkipsOnlyTheBlockFall) {
  tables(2, 0);
  world.cheats.staticNoGravity = 1;
  EXPECT_EQ(run(), (Calls{"contact0", "contact1", "compose"}));
}

TEST_F(TickTest, RemovedRecordsAreLookedAtAgainAndCountsAreReadEveryStep) {
  tables(2, 1);
  bool removedBlock = false;
  bool addedShot = false;
  bool removedActor = false;
  // The flags make each change happen once. contact0 cuts two blocks to one and answers true, so
  // index 0 runs again and the pass ends there. control0 raises the actors from one to two, so
  // index 1 gets its turn; control1 removes that one, and index 1, now past the end, is not
  // repeated.
  log.onStep = [&](World& w, const std::string& step, int i) {
    if (step == "contact" && i == 0 && !removedBlock) {
      removedBlock = true;
      --w.blockCount;
      return true;
    }
    if (step == "control" && i == 0 && !addedShot) {  // a shot joins the pass
      addedShot = true;
      ++w.actorCount;
      return false;
    }
    if (step == "control" && i == 1 && !removedActor) {
      removedActor = true;
      --w.actorCount;
      return true;
    }
    return false;
  };
  EXPECT_EQ(run(), (Calls{"fall0", "contact0", "fall0", "contact0", "actorFall0", "frame0", "touch0",
                          "walk0", "control0", "actorFall1", "frame1", "touch1", "walk1", "control1",
                          "compose"}));
}

TEST_F(TickTest, AStepThatEmptiesTheTableEndsThePassSafely) {
  tables(1, 1);
  // The count drops to zero between two steps of the same record, so contact0, walk0 and control0
  // must not follow. The answer is false, so only the count tells the tick.
  log.onStep = [](World& w, const std::string& step, int) {
    if (step == "fall") w.blockCount = 0;
    if (step == "touch") w.actorCount = 0;
    return false;
  };
  EXPECT_EQ(run(), (Calls{"fall0", "actorFall0", "frame0", "touch0", "compose"}));
}

TEST_F(TickTest, GridModeRunsOnlyTheGridStep) {
  tables(3, 3);
  world.gridMode = 1;
  // Goal mode without goal squares passes a sprite tick at once; the absent "passed" shows that a
  // grid tick makes no goal check.
  world.goalMode = 1;
  EXPECT_EQ(run(), (Calls{"grid", "compose"}));
  EXPECT_EQ(world.started, 1);
}

TEST_F(TickTest, GoalCheck) {
  struct Case {
    const char* name;
    int goalMode;
    int goalsFound;  // goal squares the contact step counts
    int boxesFound;
    bool passed;
  };
  const Case cases[] = {
      {"no goal squares pass at once", 1, 0, 0, true},
      {"all covered", 1, 2, 2, true},
      {"one uncovered", 1, 2, 1, false},
      {"not a goal level", 0, 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.goalMode = c.goalMode;
    world.goalCount = 7;  // left over from the last tick
    world.boxesOnGoals = 3;
    world.boxOnGoal[9] = 1;
    tables(1, 0);
    // The single contact step first checks that the old 7, 3 and 1 were zeroed, then stores this
    // case's counts. The tick judges them afterwards: 2 of 2 passes, 1 of 2 does not.
    log.onStep = [&](World& w, const std::string& step, int) {
      if (step == "contact") {
        if (w.goalMode) {
          EXPECT_EQ(w.goalCount, 0);
          EXPECT_EQ(w.boxesOnGoals, 0);
          EXPECT_EQ(w.boxOnGoal[9], 0);
        }
        w.goalCount = c.goalsFound;
        w.boxesOnGoals = c.boxesFound;
      }
      return false;
    };
    Calls calls = run();
    bool passed = std::find(calls.begin(), calls.end(), "passed") != calls.end();
    EXPECT_EQ(passed, c.passed);
  }
}

TEST_F(TickTest, APassedLevelStopsTheTickFromRendering) {
  world.goalMode = 1;
  log.onStep = [](World& w, const std::string& step, int) {
    // The logging step only logs, so the field is set by hand. It holds back the frame in this
    // tick and, still being 1, in the next run too.
    if (step == "passed") w.levelPassed = 1;
    return false;
  };
  EXPECT_EQ(run(), (Calls{"passed", "answer"}));
  EXPECT_TRUE(report.rules.levelPassed);
  EXPECT_EQ(world.renderCountdown, 0);
  EXPECT_EQ(world.started, 1);
  world.goalMode = 0;
  EXPECT_EQ(run(), Calls{});
  EXPECT_EQ(fake.invalidations, 0);
}

TEST_F(TickTest, ALevelPassedInThePassIsAnsweredBeforeThePassGoesOn) {
  struct Case {
    const char* name;
    int gridMode;
    const char* passingStep;
    Calls calls;
  };
  const Case cases[] = {
      {"an exit touched by the first actor", 0, "touch0",
       {"actorFall0", "frame0", "touch0", "answer", "walk0", "control0", "actorFall1", "frame1",
        "touch1", "walk1", "control1", "compose"}},
      {"the grid step", 1, "grid", {"grid", "answer", "compose"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tables(0, 2);
    world.gridMode = c.gridMode;
    world.renderCountdown = 0;
    log.onStep = [&c](World&, const std::string& step, int i) {
      // True from the named step reports the pass but leaves world.levelPassed at 0, which is why
      // "compose" still follows here, unlike in the test above.
      return (i < 0 ? step : step + std::to_string(i)) == c.passingStep;
    };
    EXPECT_EQ(run(), c.calls);
    EXPECT_TRUE(report.rules.levelPassed);
    EXPECT_FALSE(report.rules.playerDied);
  }
}

TEST_F(TickTest, StoresTheClockAndReportsADeathOnce) {
  tables(0, 1);
  log.onStep = [](World& w, const std::string& step, int) {
    // This runs in both ticks, but only the first turns the field from 0 to 1; the report follows
    // that change, not the value.
    if (step == "control") w.playerDead = 1;
    return false;
  };
  run(4242);
  EXPECT_EQ(world.now, 4242u);
  EXPECT_TRUE(report.rules.playerDied);
  run(4272);
  EXPECT_EQ(world.now, 4272u);
  EXPECT_FALSE(report.rules.playerDied);  // dead already
}

TEST_F(TickTest, AFailingStepDoesNotStopLaterTicks) {
  tables(1, 0);
  // The return type must be spelled out: a body that only throws deduces void, which does not
  // convert to the bool that onStep returns.
  log.onStep = [](World&, const std::string&, int) -> bool { throw std::bad_alloc(); };
  EXPECT_THROW(run(), std::bad_alloc);
  log.onStep = [](World&, const std::string&, int) { return false; };
  const int32_t before = world.tickCount;
  EXPECT_EQ(run(), (Calls{"fall0", "contact0", "compose"}));
  EXPECT_EQ(world.tickCount, before + 1);
}

TEST_F(TickTest, TickCountWrapsInsteadOfOverflowing) {
  world.tickCount = 2147483647;
  run();
  EXPECT_EQ(world.tickCount, -2147483647 - 1);
}

// The game's own tick, driven by timer messages, on the empty world.
TEST_F(ShellTest, FramesAreComposedOnEveryFrameSkipPlusFirstTick) {
  // A frame comes on tick 1 and then every frameSkip + 1 ticks: with 4 that is 1, 6, 11, 16; with
  // 16 it is 1 and 18, the next being 35 and out of range.
  struct Case {
    int frameSkip;
    std::vector<int> framesOnTicks;  // within the first 20 ticks
  };
  const Case cases[] = {
      {4, {1, 6, 11, 16}},
      {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
      {16, {1, 18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameSkip);
    world.tickCount = 0;
    world.renderCountdown = 0;
    world.frameSkip = c.frameSkip;
    std::vector<int> frames;
    for (int t = 1; t <= 20; ++t) {
      int before = fake.invalidations;
      timer();
      if (fake.invalidations > before) frames.push_back(t);
    }
    EXPECT_EQ(frames, c.framesOnTicks);
    EXPECT_EQ(world.tickCount, 20);
  }
}

TEST_F(ShellTest, TimerTicksOnlyWhileNeitherPausedNorPassed) {
  struct Case {
    int paused;
    int levelPassed;
    int ticks;
  };
  for (Case c : {Case{0, 0, 1}, Case{1, 0, 0}, Case{0, 1, 0}, Case{1, 1, 0}}) {
    world.tickCount = 0;
    world.paused = c.paused;
    world.levelPassed = c.levelPassed;
    timer();
    EXPECT_EQ(world.tickCount, c.ticks) << c.paused << c.levelPassed;
  }
}

TEST_F(ShellTest, GoalLevelWithoutGoalSquaresIsPassedOnItsFirstTick) {
  world.goalMode = 1;
  world.cheats.playerNoDead = 1;
  timer();
  EXPECT_EQ(world.levelPassed, 1);
  EXPECT_TRUE(inMenu());
  EXPECT_EQ(world.cheats.any(), false);
  int invalidations = fake.invalidations;
  timer();
  world.goalMode = 0;
  EXPECT_FALSE(tick(world, fake.now).frameDue);  // even a tick run directly has no frame due
  EXPECT_EQ(fake.invalidations, invalidations);
  // The first timer message and the direct tick count; the message between them does not, as the
  // level was already passed.
  EXPECT_EQ(world.tickCount, 2);
}

}  // namespace
}  // namespace zandrix::testing
