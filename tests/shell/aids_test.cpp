// The play aids between the keys and the rules: a quick tap counts, Sokoban
// moves by the cell, and classic play hands the keys on exactly as pressed.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/world/layout.h"
#include "tests/shell/shell_fixture.h"

namespace zandrix::testing {
namespace {

namespace vk = platform::vk;

constexpr int Start = 64;  // the player's first column and row, on a cell boundary

class AidsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    world.topDownMode = 1;
    player = addActor(Start, Start);
  }

  int addBlock(int x, int y, uint32_t flags) {
    const int i = world.blockCount++;
    world.blocks[static_cast<size_t>(i)] = std::make_unique<Block>();
    Block& block = world.block(i);
    block.x = static_cast<int16_t>(x);
    block.y = static_cast<int16_t>(y);
    block.flags = flags;
    block.right = 31;
    block.bottom = 31;
    return i;
  }

  int addActor(int x, int y) {
    const int i = world.actorCount++;
    world.actors[static_cast<size_t>(i)] = std::make_unique<Actor>();
    Actor& actor = world.actor(i);
    actor.kind = Player;
    actor.x = static_cast<int16_t>(x);
    actor.y = static_cast<int16_t>(y);
    actor.health = 100;
    for (Animation& animation : actor.animations) {
      animation.right = 31;
      animation.bottom = 31;
    }
    return i;
  }

  // A Sokoban level: one goal square in the corner, walled in so that no
  // crate ever comes beside it, keeps the level from passing.
  void sokoban() {
    world.topDownMode = 0;
    world.goalMode = 1;
    constexpr int Column = PlayWidth / CellSize - 1;
    addBlock(Column * CellSize, 3 * CellSize, ActorPass | BlockPass);
    const int walls[][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}};
    for (const auto& wall : walls) addBlock((Column + wall[0]) * CellSize, (3 + wall[1]) * CellSize, 0);
  }

  void tap(uint32_t key) {
    pressKey(key);
    releaseKey(key);
  }
  void timers(int n) {
    for (int k = 0; k < n; ++k) timer();
  }
  int x() { return world.actor(player).x; }
  int y() { return world.actor(player).y; }

  int player = 0;
};

TEST_F(AidsTest, AQuickTapIsHeldForOneTickOnlyWithTheAidsOn) {
  const struct {
    const char* name;
    bool aids;
    uint32_t key;
    int dx, dy;
  } cases[] = {
      {"assisted right", true, vk::Right, 1, 0},  {"assisted down", true, vk::Down, 0, 1},
      {"assisted left", true, vk::Left, -1, 0},   {"classic right", false, vk::Right, 0, 0},
      {"classic up", false, vk::Up, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shell.aids = PlayAids{};
    shell.aids.on = c.aids;
    world.actor(player).x = Start;
    world.actor(player).y = Start;
    tap(c.key);
    timers(3);
    EXPECT_EQ(x(), Start + c.dx);
    EXPECT_EQ(y(), Start + c.dy);
    for (size_t k = 0; k < AidedKeyCount; ++k) EXPECT_EQ(world.keys[k], 0) << k;
  }
}

// A grid world of open ground reads the keys only on the player's turns.
TEST_F(AidsTest, InTheGridATapIsHeldUntilThePlayersTurn) {
  for (const bool aids : {true, false}) {
    SCOPED_TRACE(aids ? "assisted" : "classic");
    shell.aids = PlayAids{};
    shell.aids.on = aids;
    world.gridMode = 1;
    world.board.fill(Empty);
    world.cell(5, 5) = PlayerTile;
    world.gridDivider = 3;  // the next turn comes in the fourth tick
    tap(vk::Right);
    timers(3);
    EXPECT_EQ(world.keys[keyRight], aids ? 1 : 0);
    timers(12);
    EXPECT_EQ(world.cell(5, aids ? 6 : 5), PlayerTile);
    EXPECT_EQ(world.keys[keyRight], 0);
  }
}

TEST_F(AidsTest, AKeyHeldLongerActsAsItAlwaysHas) {
  shell.aids.on = true;
  pressKey(vk::Right);
  timers(5);
  releaseKey(vk::Right);
  EXPECT_EQ(world.keys[keyRight], 0);
  timers(3);
  EXPECT_EQ(x(), Start + 5);
}

TEST_F(AidsTest, ATapOfFireFiresOnce) {
  shell.aids.on = true;
  tap(vk::Return);
  EXPECT_EQ(world.keys[keyEnter], 1);
  timer();
  EXPECT_EQ(world.keys[keyEnter], 0);
}

TEST_F(AidsTest, InSokobanATapWalksOneWholeCell) {
  const struct {
    const char* name;
    uint32_t key;
    int x, y;
  } cases[] = {
      {"right", vk::Right, Start + CellSize, Start},
      {"left", vk::Left, Start - CellSize, Start},
      {"up", vk::Up, Start, Start - CellSize},
      {"down", vk::Down, Start, Start + CellSize},
  };
  sokoban();
  shell.aids.on = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world.actor(player).x = Start;
    world.actor(player).y = Start;
    tap(c.key);
    timers(2 * CellSize);
    EXPECT_EQ(x(), c.x);
    EXPECT_EQ(y(), c.y);
    EXPECT_FALSE(shell.aids.walk.active);
  }
}

TEST_F(AidsTest, InSokobanAPushMovesTheCrateOneWholeCell) {
  sokoban();
  shell.aids.on = true;
  const int crate = addBlock(Start + CellSize, Start, Pushable);
  tap(vk::Right);
  timers(2 * CellSize);
  EXPECT_EQ(x(), Start + CellSize);
  EXPECT_EQ(world.block(crate).x, Start + 2 * CellSize);
  EXPECT_EQ(world.block(crate).y, Start);
}

// The shipped player's body is narrower than a cell (columns 9 to 22, rows 2
// to 31 of its picture): walking up to a crate leaves a gap the push must not
// leave the crate short by.
TEST_F(AidsTest, WithANarrowBodyEveryPushMovesTheCrateOneWholeCell) {
  const struct {
    const char* name;
    uint32_t key, back;
    int dx, dy;
  } cases[] = {
      {"right", vk::Right, vk::Left, 1, 0},
      {"left", vk::Left, vk::Right, -1, 0},
      {"down", vk::Down, vk::Up, 0, 1},
      {"up", vk::Up, vk::Down, 0, -1},
  };
  sokoban();
  shell.aids.on = true;
  for (Animation& animation : world.actor(player).animations) {
    animation.left = 9;
    animation.right = 22;
    animation.top = 2;
    animation.bottom = 31;
  }
  constexpr int Middle = 5 * CellSize;
  const int crate = addBlock(0, 0, Pushable);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world.actor(player).x = Middle;
    world.actor(player).y = Middle;
    world.block(crate).x = static_cast<int16_t>(Middle + c.dx * CellSize);
    world.block(crate).y = static_cast<int16_t>(Middle + c.dy * CellSize);
    for (int push = 1; push <= 3; ++push) {
      tap(c.key);
      timers(2 * CellSize);
      EXPECT_EQ(world.block(crate).x, Middle + c.dx * (push + 1) * CellSize) << push;
      EXPECT_EQ(world.block(crate).y, Middle + c.dy * (push + 1) * CellSize) << push;
      EXPECT_FALSE(shell.aids.walk.active);
    }
    // Stepping back leaves the player on a cell boundary again, one cell
    // behind the cell its body stood in.
    tap(c.back);
    timers(2 * CellSize);
    EXPECT_EQ(x() % CellSize, 0);
    EXPECT_EQ(y() % CellSize, 0);
    EXPECT_EQ(x(), Middle + c.dx * 2 * CellSize);
    EXPECT_EQ(y(), Middle + c.dy * 2 * CellSize);
  }
}

TEST_F(AidsTest, InSokobanAWalkStopsAtAWall) {
  sokoban();
  shell.aids.on = true;
  addBlock(Start - CellSize, Start, 0);
  tap(vk::Left);
  timers(4);
  EXPECT_EQ(x(), Start);
  EXPECT_FALSE(shell.aids.walk.active);
  EXPECT_EQ(world.keys[keyLeft], 0);
}

TEST_F(AidsTest, InSokobanAHeldArrowEndsOnTheNextCellBoundary) {
  sokoban();
  shell.aids.on = true;
  pressKey(vk::Right);
  timers(40);
  releaseKey(vk::Right);
  timers(2 * CellSize);
  EXPECT_EQ(x(), Start + 2 * CellSize);
  EXPECT_EQ(x() % CellSize, 0);
}

TEST_F(AidsTest, InClassicSokobanATapMovesNothing) {
  sokoban();
  tap(vk::Right);
  timers(2 * CellSize);
  EXPECT_EQ(x(), Start);
}

TEST_F(AidsTest, F2SwitchesBetweenAssistedAndClassicPlayAndTheLayerKeepsIt) {
  pressKey(vk::F2);
  EXPECT_TRUE(shell.aids.on);
  EXPECT_TRUE(fake.assisted);
  ASSERT_EQ(fake.boxes.size(), 1u);
  EXPECT_EQ(fake.boxes.back().text.rfind("Assisted play", 0), 0u);
  EXPECT_FALSE(world.paused);

  pressKey(vk::Right);  // a walk under way is let go of by classic play
  releaseKey(vk::Right);
  pressKey(vk::F2);
  EXPECT_FALSE(shell.aids.on);
  EXPECT_FALSE(fake.assisted);
  ASSERT_EQ(fake.boxes.size(), 2u);
  EXPECT_EQ(fake.boxes.back().text.rfind("Classic play", 0), 0u);
  EXPECT_EQ(world.keys[keyRight], 0);
}

// Every value of the world a tick may change, keys aside: undo lets go of
// every key.
std::string stateOf(const World& w) {
  std::string s = std::to_string(w.tickCount) + " " + std::to_string(w.now) + " " +
                  std::to_string(w.rng.state) + " " + std::to_string(w.renderCountdown) + " " +
                  std::to_string(w.goalCount) + " " + std::to_string(w.boxesOnGoals) + " " +
                  std::to_string(w.playerDead) + std::to_string(w.levelPassed) +
                  std::to_string(w.started) + " " + std::to_string(w.deathTime) + " " +
                  std::to_string(w.blockCount) + " " + std::to_string(w.actorCount) + " " +
                  std::to_string(w.wanderCount) + " " + std::to_string(w.bombPlaced) + "|";
  for (int k = 0; k < w.blockCount; ++k) {
    const Block& b = w.block(k);
    s += std::to_string(b.x) + "," + std::to_string(b.y) + "," + std::to_string(b.flags) + "," +
         std::to_string(b.falling) + "," + std::to_string(w.boxOnGoal[static_cast<size_t>(k)]) + ";";
  }
  for (int i = 0; i < w.actorCount; ++i) {
    const Actor& a = w.actor(i);
    s += std::to_string(a.x) + "," + std::to_string(a.y) + "," + std::to_string(a.anim) + "," +
         std::to_string(a.health) + "," + std::to_string(a.falling) + "," +
         std::to_string(a.animCountdown) + "," + std::to_string(a.stepLatch) + ";";
  }
  return s;
}

class UndoTest : public AidsTest {
 protected:
  // Crates on every third cell of the play area.
  void yard() {
    sokoban();
    shell.aids.on = true;
    for (int c = 1; c < PlayWidth / CellSize - 2; c += 3) {
      for (int r = 1; r < PlayHeight / CellSize; r += 3) addBlock(c * CellSize, r * CellSize, Pushable);
    }
  }

  // One tap, played until the walk ends; true when it pushed.
  bool step(uint32_t key) {
    const size_t pushesBefore = shell.history.pushes.size();
    tap(key);
    for (int t = 0; t < 3 * CellSize && (shell.aids.walk.active || t == 0); ++t) timer();
    return shell.history.pushes.size() > pushesBefore;
  }
  void press(uint32_t key, uint32_t modifiers = 0) {
    platform::InputEvent event;
    event.kind = platform::InputEvent::Kind::KeyDown;
    event.key = key;
    event.modifiers = modifiers;
    gameInput(shell, event);
  }
};

TEST_F(UndoTest, FiftyRandomPushesUndoneOneByOneGiveBackEachEarlierWorld) {
  yard();
  timer();  // the level under way
  const std::string start = stateOf(world);
  std::vector<std::string> beforePush;
  std::mt19937 dice(2026);
  const uint32_t arrows[] = {vk::Left, vk::Right, vk::Up, vk::Down};
  for (int taps = 0; beforePush.size() < 50 && taps < 5000; ++taps) {
    const std::string before = stateOf(world);
    if (step(arrows[dice() % 4])) beforePush.push_back(before);
  }
  ASSERT_EQ(beforePush.size(), 50u);
  const std::string end = stateOf(world);
  while (!beforePush.empty()) {
    press(vk::Back);
    ASSERT_EQ(stateOf(world), beforePush.back()) << beforePush.size() << " pushes left";
    beforePush.pop_back();
  }
  // Before the first push the attempt walked freely: the walk is not undone.
  press('Z', platform::modifier::Control);
  EXPECT_NE(stateOf(world), start);
  EXPECT_TRUE(shell.history.pushes.empty());

  // Redo gives back every push in turn, up to where the undoing began.
  for (int k = 0; k < 50; ++k) press('Y', platform::modifier::Control);
  EXPECT_EQ(stateOf(world), end);
  EXPECT_FALSE(world.paused);
}

TEST_F(UndoTest, UndoNeverReachesIntoTheLevelBefore) {
  yard();
  timer();
  addBlock(Start + CellSize, Start, Pushable);
  ASSERT_TRUE(step(vk::Right));
  // A load starts the attempt afresh: the world before it is out of reach.
  world.started = 0;
  timer();
  const std::string fresh = stateOf(world);
  press(vk::Back);
  EXPECT_EQ(stateOf(world), fresh);
}

TEST_F(UndoTest, ASwitchOfTheRulesBetweenTicksStartsTheRecordAfresh) {
  yard();
  timer();
  addBlock(Start + CellSize, Start, Pushable);
  ASSERT_TRUE(step(vk::Right));
  world.cheats.staticNoGravity = 1;  // from the cheat dialog, between two ticks
  timer();
  const std::string switched = stateOf(world);
  press(vk::Back);
  EXPECT_EQ(stateOf(world), switched);
  EXPECT_TRUE(shell.history.pushes.empty());
}

TEST_F(UndoTest, ClassicPlayHasNoUndo) {
  yard();
  timer();
  addBlock(Start + CellSize, Start, Pushable);
  ASSERT_TRUE(step(vk::Right));
  shell.aids.on = false;
  const std::string pushed = stateOf(world);
  press(vk::Back);
  EXPECT_EQ(stateOf(world), pushed);
}

// H marks the next push of a fewest-push win from where the player stands,
// and says so when the position can no longer be won; classic play has no
// hints, and a crate that moves takes the mark away.
TEST_F(AidsTest, HMarksTheNextPushOfAWinOrSaysThatNoneIsLeft) {
  world.topDownMode = 0;
  world.goalMode = 1;
  const int crate = addBlock(Start + CellSize, Start, Pushable);
  addBlock(Start + 5 * CellSize, Start, ActorPass | BlockPass);  // the goal, further on
  world.started = 1;

  pressKey('H');
  releaseKey('H');
  EXPECT_FALSE(shell.hint.shown) << "classic play";

  shell.aids.on = true;
  pressKey('H');
  releaseKey('H');
  ASSERT_TRUE(shell.hint.shown);
  constexpr int Columns = PlayWidth / CellSize;
  EXPECT_EQ(shell.hint.cell, (Start / CellSize) * Columns + Start / CellSize + 1);
  EXPECT_EQ(shell.hint.direction, 1);  // to the right
  EXPECT_TRUE(boxTexts().empty());

  tap(vk::Right);
  timers(2 * CellSize);
  EXPECT_FALSE(shell.hint.shown) << "the crate has moved";

  // The crate pushed into the top-left corner can never leave it.
  world.block(crate).x = 0;
  world.block(crate).y = 0;
  pressKey('H');
  releaseKey('H');
  EXPECT_FALSE(shell.hint.shown);
  ASSERT_EQ(boxTexts().size(), 1u);
  EXPECT_EQ(boxTexts()[0], "no solution from here, undo");
}

// A click on a free cell walks the player there round a crate in the way; a
// click on a crate beside the player pushes it one cell; classic play walks
// nowhere by the mouse.
TEST_F(AidsTest, AClickWalksThePlayerToTheCellOrPushesTheCrateBesideIt) {
  world.topDownMode = 0;
  world.goalMode = 1;
  world.started = 1;
  addBlock(Start + 8 * CellSize, Start + 6 * CellSize, ActorPass | BlockPass);  // a goal out of the way
  const int crate = addBlock(Start + 2 * CellSize, Start, Pushable);
  const auto clickCell = [this](int column, int row) { click(column * CellSize + 5, row * CellSize + 5); };
  constexpr int Column = Start / CellSize, Row = Start / CellSize;

  clickCell(Column + 4, Row);
  timers(4 * CellSize);
  EXPECT_EQ(x(), Start) << "classic play";

  shell.aids.on = true;
  clickCell(Column + 4, Row);  // beyond the crate: round it, not through it
  timers(12 * CellSize);
  EXPECT_EQ(x(), Start + 4 * CellSize);
  EXPECT_EQ(y(), Start);
  EXPECT_EQ(world.block(crate).x, Start + 2 * CellSize);

  clickCell(Column + 3, Row);  // the crate's left neighbour: a walk of one cell
  timers(2 * CellSize);
  EXPECT_EQ(x(), Start + 3 * CellSize);
  clickCell(Column + 2, Row);  // the crate beside the player: pushed one cell left
  timers(3 * CellSize);
  EXPECT_EQ(world.block(crate).x, Start + CellSize);
}

}  // namespace
}  // namespace zandrix::testing


namespace zandrix::testing {
namespace {

// The quality and speed of assisted play: a picture every tick unless the
// player chose otherwise, the choices kept by the layer, the speed in the
// tick's period alone; classic play keeps the rules' every fifth tick, its
// 30 ms and its quality box that wraps round.
class PlayChoicesTest : public ShellTest {};

TEST_F(PlayChoicesTest, AssistedPlayDrawsEveryTickUnlessTheKeptQualitySaysOtherwise) {
  const struct {
    const char* name;
    bool assisted;
    std::optional<int> kept;
    int frameSkip;
  } cases[] = {
      {"assisted", true, std::nullopt, 0},
      {"assisted, quality 12 kept", true, 12, 4},
      {"classic", false, std::nullopt, 4},
      {"classic, quality 12 kept", false, 12, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shell.aids.on = c.assisted;
    fake.play.quality = c.kept;
    applyPlayChoices(shell);
    EXPECT_EQ(world.frameSkip, c.frameSkip);
  }
}

TEST_F(PlayChoicesTest, TheQualityBoxStopsAtTheTopInAssistedPlayAndKeepsTheChoice) {
  enterMenu();
  const auto clickQuality = [this](bool right) {
    const int x = (layout::menuBox(layout::QualityRow).l + layout::menuBox(layout::QualityRow).r) / 2;
    const int y = (layout::menuBox(layout::QualityRow).t + layout::menuBox(layout::QualityRow).b) / 2;
    send(right ? platform::MessageType::RightButtonDown : platform::MessageType::LeftButtonDown, 0,
         platform::makePoint(x, y));
  };
  world.frameSkip = 0;
  clickQuality(false);
  EXPECT_EQ(world.frameSkip, 16) << "classic play wraps round";

  shell.aids.on = true;
  world.frameSkip = 0;
  clickQuality(false);
  EXPECT_EQ(world.frameSkip, 0) << "the top stays the top";
  clickQuality(true);
  EXPECT_EQ(world.frameSkip, 1);
  EXPECT_EQ(fake.play.quality, 15);
}

TEST_F(PlayChoicesTest, BracketsStepTheSpeedThroughItsFiveChoicesInTheTicksPeriodAlone) {
  shell.aids.on = true;
  const struct {
    uint32_t key;
    int speed;
    uint32_t period;
  } steps[] = {
      {platform::vk::OemCloseBracket, 150, 20}, {platform::vk::OemCloseBracket, 200, 15},
      {platform::vk::OemCloseBracket, 200, 15}, {platform::vk::OemOpenBracket, 150, 20},
      {platform::vk::OemOpenBracket, 100, 30},  {platform::vk::OemOpenBracket, 75, 40},
      {platform::vk::OemOpenBracket, 50, 60},   {platform::vk::OemOpenBracket, 50, 60},
  };
  for (const auto& s : steps) {
    pressKey(s.key);
    releaseKey(s.key);
    EXPECT_EQ(fake.play.speedPercent, s.speed);
    EXPECT_EQ(fake.timerPeriodMs, s.period);
    EXPECT_EQ(shell.notice, "Speed: " + std::to_string(s.speed) + " %");
  }
  shell.aids.on = false;
  EXPECT_EQ(tickPeriodMs(shell), 30u) << "classic play keeps its 30 ms";
}

}  // namespace
}  // namespace zandrix::testing
