// The template backend: the loop it shares with the other backends (boxes,
// dialogs, timer, input), and the whole game run on it as on the headless
// backend, with the same outcome.
#include "platform/null/null_platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/shell/shell.h"
#include "game/world/world.h"
#include "platform/gui/keys.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/script.h"
#include "platform/platform.h"
#include "tests/support/window_message.h"

namespace platform::null {
namespace {

// Scripted inputs carry absolute clock times, so each script in these tests counts from the tick
// the null clock starts on: Start + 100 means 100 ms into the run. The second constructor argument
// is on the same clock and bounds the run, so a script that never quits still comes to an end.
constexpr uint32_t Start = NullPlatform::FirstTickCount;

TimedInput key(uint32_t at, InputEvent::Kind kind, uint32_t code) {
  TimedInput input;
  input.atMs = at;
  input.event.kind = kind;
  input.event.key = code;
  return input;
}

TimedInput mouse(uint32_t at, InputEvent::Kind kind, int x, int y, bool right = false) {
  TimedInput input;
  input.atMs = at;
  input.event.kind = kind;
  input.event.x = x;
  input.event.y = y;
  input.event.rightButton = right;
  return input;
}

// A key press does not produce a character by itself, so text for an edit field has to be scripted
// with this and not with key().
TimedInput typed(uint32_t at, char character) {
  TimedInput input;
  input.atMs = at;
  input.event.kind = InputEvent::Kind::Character;
  input.event.character = character;
  return input;
}

// The close is a flag beside the event, not a kind of event; the event part keeps its defaults.
TimedInput closeBox(uint32_t at) {
  TimedInput input;
  input.atMs = at;
  input.close = true;
  return input;
}

// A window of our own that writes down what reaches it and when.
struct Window {
  NullPlatform& layer;
  std::vector<Message> messages;
  // The clock as read inside the handler, so a period delivered late shows up as a wrong time and
  // not just a wrong count.
  std::vector<uint32_t> timerClocks;
  std::vector<BoxAnswer> answers;

  bool procedure(const Message& delivered) {
    const Message message = zandrix::testing::windowMessageOf(delivered);
    messages.push_back(message);
    if (message.type == MessageType::Timer) timerClocks.push_back(layer.tickCount());
    // The box is opened from inside the handler and showBox gives no answer here. The answer comes
    // later through the procedure set in open(), while the loop goes on running.
    if (message.type == MessageType::KeyDown && message.wParam == 'Q') {
      layer.showBox("Quit ?", "Cap", BoxButtons::YesNo);
    }
    // 5 is an arbitrary non-zero code: seeing it come out of runMessageLoop proves that the run
    // ended through Destroy.
    if (message.type == MessageType::Destroy) layer.postQuit(5);
    return true;
  }

  // Both callbacks capture this, so the Window must stay where it is for as long as the layer may
  // call it. A failed ASSERT leaves only this method, not the test that called it.
  void open() {
    ASSERT_TRUE(layer.createMainWindow("t", 650, 530,
                                       [this](const Message& m) { return procedure(m); }));
    layer.setAnswerProcedure([this](int answer) { answers.push_back(static_cast<BoxAnswer>(answer)); });
  }
};

TEST(NullLoop, InputReachesTheWindowAsTheGamesMessages) {
  struct Case {
    const char* name;
    TimedInput input;
    bool delivered;
    MessageType type;
    uint32_t wParam;
    uint32_t lParam;
  };
  const Case cases[] = {
      {"key down", key(Start, InputEvent::Kind::KeyDown, vk::Left), true, MessageType::KeyDown,
       vk::Left, 0},
      {"key up", key(Start, InputEvent::Kind::KeyUp, 'A'), true, MessageType::KeyUp, 'A', 0},
      {"key without a code", key(Start, InputEvent::Kind::KeyDown, 0), false, {}, 0, 0},
      {"move", mouse(Start, InputEvent::Kind::MouseMove, 12, 34), true, MessageType::MouseMove, 0,
       makePoint(12, 34)},
      {"left press", mouse(Start, InputEvent::Kind::MouseDown, 5, 6), true,
       MessageType::LeftButtonDown, 0, makePoint(5, 6)},
      {"right press", mouse(Start, InputEvent::Kind::MouseDown, 7, 8, true), true,
       MessageType::RightButtonDown, 0, makePoint(7, 8)},
      {"release", mouse(Start, InputEvent::Kind::MouseUp, 7, 8), false, {}, 0, 0},
      {"typed character", typed(Start, 'x'), false, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new layer for each case keeps messages and clock from carrying over. Ten milliseconds are
    // enough, as the input is due at once.
    NullPlatform layer({c.input}, Start + 10);
    Window window{layer, {}, {}, {}};
    window.open();
    layer.runMessageLoop();
    EXPECT_TRUE(layer.runIsOver());
    // This has to stop the test on failure, because messages[0] is read below.
    ASSERT_EQ(window.messages.size(), c.delivered ? 1u : 0u);
    if (!c.delivered) continue;
    EXPECT_EQ(window.messages[0].type, c.type);
    EXPECT_EQ(window.messages[0].wParam, c.wParam);
    EXPECT_EQ(window.messages[0].lParam, c.lParam);
  }
}

TEST(NullLoop, TimerPeriodsComeOnTheClockAndGoOnWhileABoxIsOpen) {
  // Q opens the box at +100 and Return answers it at +200, so the periods at +120, +150 and +180
  // fall while it is open.
  NullPlatform layer({key(Start + 100, InputEvent::Kind::KeyDown, 'Q'),
                      key(Start + 200, InputEvent::Kind::KeyDown, vk::Return), closeBox(Start + 250)},
                     Start + 1000);
  Window window{layer, {}, {}, {}};
  window.open();
  layer.startTimer(30);
  EXPECT_EQ(layer.runMessageLoop(), 5);
  // Every period on time, the box's included; the close ends the run.
  std::vector<uint32_t> expected;
  // The periods are +30, +60 and so on to +240, eight in all. The next would be +270, after the
  // close at +250.
  for (uint32_t t = Start + 30; t <= Start + 240; t += 30) expected.push_back(t);
  EXPECT_EQ(window.timerClocks, expected);
  EXPECT_EQ(window.answers, std::vector<BoxAnswer>{BoxAnswer::Yes});
  EXPECT_EQ(layer.inputLeft(), 0u);
}

TEST(NullLoop, TheCloseBoxDoesNothingWhileABoxIsOpen) {
  // The close at +10 meets an open box and is dropped. Tab then moves from Yes to No and Space
  // presses it, so the answer No shows that the box was still taking keys.
  NullPlatform layer({key(Start, InputEvent::Kind::KeyDown, 'Q'), closeBox(Start + 10),
                      key(Start + 20, InputEvent::Kind::KeyDown, vk::Tab),
                      key(Start + 30, InputEvent::Kind::KeyDown, vk::Space)},
                     Start + 100);
  Window window{layer, {}, {}, {}};
  window.open();
  layer.runMessageLoop();
  EXPECT_TRUE(layer.runIsOver());
  EXPECT_EQ(window.answers, std::vector<BoxAnswer>{BoxAnswer::No});
  for (const Message& message : window.messages) EXPECT_NE(message.type, MessageType::SysCommand);
}

TEST(NullLoop, ABoxShowsOverThePictureAndTheRunMayEndInIt) {
  NullPlatform layer({key(Start, InputEvent::Kind::KeyDown, 'Q')}, Start + 100);
  Window window{layer, {}, {}, {}};
  window.open();
  layer.backBuffer().fill(rgb(1, 2, 3));
  layer.paint();
  EXPECT_EQ(layer.shown().pixel(0, 0), rgb(1, 2, 3));
  const int before = layer.pictures();
  layer.runMessageLoop();
  EXPECT_TRUE(layer.runIsOver());
  // At least one more picture must have been shown after the box opened, without the window
  // painting anything itself.
  EXPECT_GT(layer.pictures(), before);
  EXPECT_TRUE(window.answers.empty());
  // The game never waited in the box: the run ends with the box still shown
  // over the game's picture.
  EXPECT_NE(layer.shown().pixel(ClientWidth / 2, ClientHeight / 2), rgb(1, 2, 3));
  EXPECT_EQ(layer.shown().pixel(0, 0), rgb(1, 2, 3));
}

// A dialog with one edit field and OK, alone in a window of its own.
struct NameDialog : DialogProcedure {
  std::string name;
  void onInit(DialogHandle&) override {}
  void onCommand(DialogHandle& dialog, int id) override {
    // The text is read before end() is called. On Cancel the name stays empty.
    if (id == IdOk) name = dialog.text(10, 20);
    if (id == IdOk || id == IdCancel) dialog.end(id);
  }
};

DialogTemplate nameDialog() {
  DialogTemplate dialog;
  dialog.caption = "Name";
  dialog.width = 120;
  dialog.height = 50;
  ControlTemplate field;
  field.id = 10;
  field.kind = ControlKind::EditField;
  field.x = 5;
  field.y = 5;
  field.width = 110;
  field.height = 12;
  ControlTemplate ok;
  ok.id = IdOk;
  ok.kind = ControlKind::PushButton;
  ok.text = "OK";
  ok.x = 40;
  ok.y = 25;
  ok.width = 40;
  ok.height = 14;
  ok.defaultButton = true;
  // The field comes first so that it has the focus at the start and typing reaches it without a
  // Tab.
  dialog.controls = {field, ok};
  return dialog;
}

TEST(NullLoop, ADialogWindowTakesPrintableTypingOnly) {
  // The tab and the 0x80 byte must be dropped, leaving "ab". The four characters share one time,
  // so they rely on being delivered in list order; Return follows 10 ms later.
  NullPlatform layer({typed(Start, 'a'), typed(Start, '\t'), typed(Start, static_cast<char>(0x80)),
                      typed(Start, 'b'), key(Start + 10, InputEvent::Kind::KeyDown, vk::Return)},
                     Start + 100);
  NameDialog procedure;
  EXPECT_EQ(layer.runDialogWindow(nameDialog(), procedure, nullptr), IdOk);
  EXPECT_EQ(procedure.name, "ab");
  // The window was the dialog's own size.
  EXPECT_LT(layer.shown().width(), ClientWidth);
  // Rules out that the check above passed on an empty picture.
  EXPECT_GT(layer.shown().width(), 1);
}

// --- The whole game -------------------------------------------------------

class NullGame : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    // The random suffix keeps test processes running at the same time out of each other's
    // directory.
    dir_ = std::filesystem::temp_directory_path() /
           ("zandrix-null-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_ / "levels");
    std::filesystem::copy_file(std::filesystem::path(ZANDRIX_BINARY_DIR) / "levels/lands/1.bin",
                               dir_ / "levels/1.bin");
    // Done last: from here on, relative paths such as levels/1.bin resolve inside the temporary
    // directory.
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // Leave the directory before deleting it, since some systems refuse to remove the current one.
    // The error code keeps a failed clean-up from throwing.
    std::filesystem::current_path(home_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  struct Outcome {
    // Stays -1 if no shell was ever made, which the test's check for code 0 then catches.
    int code = -1;
    int32_t tickCount = 0;
    int playerX = 0;
    int playerY = 0;
    std::vector<Colour> clientArea;
  };

  // A run of the game with seed 1, and what it came to.
  static Outcome outcomeOf(Platform& layer) {
    // Shares ownership of the shell, so its world can still be read after runGame has returned.
    std::shared_ptr<zandrix::Shell> shell;
    zandrix::GameStart start;
    start.seed = 1u;
    start.shellMade = [&shell](std::shared_ptr<zandrix::Shell> made) { shell = std::move(made); };
    const int code = zandrix::runGame(layer, std::move(start));
    if (!shell) return {};
    const zandrix::World& world = shell->world;
    Outcome outcome;
    outcome.code = code;
    outcome.tickCount = world.tickCount;
    if (world.actorCount > 0) {
      outcome.playerX = world.actor(0).x;
      outcome.playerY = world.actor(0).y;
    }
    const Surface& back = layer.backBuffer();
    for (int y = 0; y < ClientHeight; ++y) {
      for (int x = 0; x < ClientWidth; ++x) outcome.clientArea.push_back(back.pixel(x, y));
    }
    return outcome;
  }

  std::filesystem::path home_;
  std::filesystem::path dir_;
};

// Walk right for a while, then close the window and answer Yes in "Exit ?".
TEST_F(NullGame, PlaysAndQuitsAsOnTheHeadlessBackend) {
  // These times match the headless script at 30 ms a tick: wait 20 is 600, 30 more make 1500, 10
  // more make 1800. The close and Return share a time, so their order matters: the close brings up
  // the box that Return answers.
  NullPlatform null({key(Start + 600, InputEvent::Kind::KeyDown, vk::Right),
                     key(Start + 1500, InputEvent::Kind::KeyUp, vk::Right), closeBox(Start + 1800),
                     key(Start + 1800, InputEvent::Kind::KeyDown, vk::Return)},
                    Start + 10000);
  const Outcome onNull = outcomeOf(null);
  EXPECT_EQ(null.inputLeft(), 0u);
  EXPECT_EQ(onNull.code, 0);
  // Two runs that both stopped at once would also agree, so make sure that the game really played;
  // the script waits 60 ticks in all.
  EXPECT_GT(onNull.tickCount, 50);

  std::ostringstream boxes;
  headless::HeadlessPlatform headless(
      headless::parseScript("wait 20\ndown Right\nwait 30\nup Right\nwait 10\nclose\ndown Enter\n"),
      std::nullopt, boxes);
  const Outcome onHeadless = outcomeOf(headless);
  EXPECT_EQ(boxes.str(), "box \"Exit ?\" \"Zandrix  (press F1 for help)\" Yes/No\nanswer Yes\n");

  EXPECT_EQ(onNull.code, onHeadless.code);
  EXPECT_EQ(onNull.tickCount, onHeadless.tickCount);
  EXPECT_EQ(onNull.playerX, onHeadless.playerX);
  EXPECT_EQ(onNull.playerY, onHeadless.playerY);
  // Compared inside EXPECT_TRUE so that a failure prints the short message and not every pixel.
  EXPECT_TRUE(onNull.clientArea == onHeadless.clientArea) << "the frames differ";
  // The back buffers compared above hold the game's own frame; this compares what each backend
  // finally showed in its window.
  EXPECT_TRUE(null.shown().pixels() == headless.windowPicture().pixels()) << "the windows differ";
}

}  // namespace
}  // namespace platform::null
