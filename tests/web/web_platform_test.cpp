// The web backend's loop against a page made here, which calls for rounds
// as the page does: its clock moves only between rounds, by what the layer
// asks, and its events are queued by the tests.
#include "platform/web/web_platform.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/keys.h"
#include "platform/web/page.h"
#include "tests/support/window_message.h"

namespace {

// One call to show a picture: its size and the rows sent, with endRow one past the last. The
// pixels are not kept.
struct Presented {
  int width = 0;
  int height = 0;
  int firstRow = 0;
  int endRow = 0;
};

// What the page script holds: the queue, the clock, the requests.
struct FakePage {
  double now = 0;
  // kind, key, x, y, right button, modifiers, repeat
  std::deque<std::array<int32_t, 7>> events;
  // Each slot: connected, buttons, stick x, stick y.
  std::array<std::array<int32_t, 4>, 4> pads{};
  int periods = 0;
  bool stateWanted = false;
  std::string stateAnswer;
  std::vector<Presented> presented;
  std::array<uint8_t, 4> firstPixel{};
  std::vector<int> waits;
  // Runs on every wait instead of letting the time pass.
  std::function<void(int)> onWait;
  int soundRate = 0;
  int keptSound = -1;
  int keptPlay = -1;
  int keptChoices = -1;
  // The files offered as downloads: path and name.
  std::vector<std::pair<std::string, std::string>> offered;
  // The stores started (their tickets) and the browser's answers to come.
  std::vector<int> storing;
  std::deque<std::pair<int, bool>> keptAnswers;
};

// Global because the C functions below get no context argument. The fixture's SetUp puts a new
// page here before every test.
FakePage page;

}  // namespace

extern "C" {
void zandrix_web_present(const uint8_t* rows, int width, int height, int firstRow, int endRow) {
  page.presented.push_back({width, height, firstRow, endRow});
  // The first pixel given, as the canvas takes it.
  page.firstPixel = {rows[0], rows[1], rows[2], rows[3]};
}
void zandrix_web_load_slot(const char*, const char*, const char*) {}
int zandrix_web_loads_pending() { return 0; }
void zandrix_web_store_slot(const char*, const char*, const char*, int ticket) {
  page.storing.push_back(ticket);
}
int zandrix_web_take_kept(int32_t* ticket) {
  if (page.keptAnswers.empty()) return -1;
  const auto [answered, kept] = page.keptAnswers.front();
  page.keptAnswers.pop_front();
  *ticket = answered;
  return kept ? 1 : 0;
}
int zandrix_web_next_event(int32_t* fields) {
  if (page.events.empty()) return 0;
  for (int i = 0; i < 7; ++i) fields[i] = page.events.front()[static_cast<size_t>(i)];
  page.events.pop_front();
  return 1;
}
double zandrix_web_now() { return page.now; }
int zandrix_web_take_period() {
  if (page.periods <= 0) return 0;
  --page.periods;
  return 1;
}
int zandrix_web_state_wanted() {
  const bool wanted = page.stateWanted;
  page.stateWanted = false;
  return wanted ? 1 : 0;
}
void zandrix_web_state_ready(const char* json) { page.stateAnswer = json; }
void zandrix_web_sound(int sampleRate) { page.soundRate = sampleRate; }
int zandrix_web_sound_settings() { return page.keptSound; }
void zandrix_web_keep_sound(int volume, int muted) { page.keptSound = volume * 2 + muted; }
int zandrix_web_play_setting() { return page.keptPlay; }
void zandrix_web_keep_play_setting(int assisted) { page.keptPlay = assisted; }
int zandrix_web_choices() { return page.keptChoices; }
void zandrix_web_keep_choices(int quality, int speed) { page.keptChoices = (quality + 1) * 1000 + speed; }
int zandrix_web_take_replay(const char*, char*, int) { return -1; }
int zandrix_web_offer_download(const char* path, const char* name) {
  page.offered.emplace_back(path, name);
  return 1;
}
void zandrix_web_gamepads(int32_t* fields, int slots) {
  for (int slot = 0; slot < slots; ++slot) {
    for (int i = 0; i < 4; ++i) {
      fields[slot * 4 + i] = slot < 4 ? page.pads[static_cast<size_t>(slot)][static_cast<size_t>(i)] : 0;
    }
  }
}
}

namespace platform::web {
namespace {

// The event kinds as the page numbers them, in the first field of an event.
constexpr int32_t KeyDown = 1, KeyUp = 2, Character = 3, MouseMove = 4, MouseDown = 5, MouseUp = 6,
                  Close = 7, LetGo = 8, Replay = 9;

// A message as the window got it, with the tick count at that moment. Comparison covers the clock
// too, so the tests that expect 0 there rely on a page clock that stays at 0.
struct Delivered {
  MessageType type;
  uint32_t wParam;
  uint32_t lParam;
  uint32_t clock;
  uint32_t modifiers = 0;
  bool operator==(const Delivered&) const = default;
};

// The page's part: a round whenever the layer asks, the time passing
// between them as it asks (or as the test's onWait makes it), until a quit.
int drive(WebPlatform& layer) {
  int code = 0;
  while (layer.pageRound(code)) {
    const int next = layer.msUntilPageRound();
    page.waits.push_back(next);
    if (page.onWait) {
      page.onWait(next);
    } else if (next > 0) {
      page.now += next;
    }
  }
  return code;
}

class WebPlatformTest : public ::testing::Test {
 protected:
  // This also drops the last test's onWait, whose captured references point to locals that are
  // gone.
  void SetUp() override { page = FakePage{}; }

  // A main window whose procedure notes every message.
  void open(WebPlatform& layer) {
    ASSERT_TRUE(layer.createMainWindow("Zandrix", 650, 530, [this, &layer](const Message& d) {
      const Message m = zandrix::testing::windowMessageOf(d);
      delivered.push_back({m.type, m.wParam, m.lParam, layer.tickCount(), m.modifiers});
      if (onMessage) onMessage(m);
      return true;
    }));
  }

  std::vector<MessageType> timersAndInput() const {
    std::vector<MessageType> types;
    for (const Delivered& d : delivered) types.push_back(d.type);
    return types;
  }

  std::vector<Delivered> delivered;
  std::function<void(const Message&)> onMessage;
};

TEST_F(WebPlatformTest, TheTimerKeepsItsPeriodAndALateTickIsNotMadeUp) {
  WebPlatform layer(false);
  open(layer);
  page.now = 1000;
  layer.startTimer(30);
  int timers = 0;
  onMessage = [&](const Message& m) {
    if (m.type != MessageType::Timer) return;
    ++timers;
    if (timers == 2) page.now += 100;  // a tick that takes more than three periods
    if (timers == 5) layer.postQuit(0);
  };
  drive(layer);
  std::vector<uint32_t> at;
  for (const Delivered& d : delivered) at.push_back(d.clock);
  // After the slow tick one message comes at once, then the period is
  // counted from there: no burst of the three missed ones.
  EXPECT_EQ(at, (std::vector<uint32_t>{1030, 1060, 1160, 1190, 1220}));
}

TEST_F(WebPlatformTest, InputReachesTheWindowAsTheGameKnowsIt) {
  WebPlatform layer(false);
  open(layer);
  page.events = {
      {KeyDown, 0x25, 0, 0, 0}, {Character, 'a', 0, 0, 0}, {KeyUp, 0x25, 0, 0, 0},
      {MouseMove, 0, 5000, -7, 0}, {MouseDown, 0, 10, 20, 0}, {MouseUp, 0, 10, 20, 0},
      {MouseDown, 0, 643, 504, 1}, {KeyDown, 0, 0, 0, 0},
  };
  page.onWait = [&](int) {
    if (page.events.empty()) layer.postQuit(0);
  };
  drive(layer);
  const std::vector<Delivered> want = {
      {MessageType::KeyDown, 0x25, 0, 0},
      {MessageType::KeyUp, 0x25, 0, 0},
      {MessageType::MouseMove, 0, makePoint(643, 0), 0},
      {MessageType::LeftButtonDown, 0, makePoint(10, 20), 0},
      {MessageType::RightButtonDown, 0, makePoint(643, 504), 0},
  };
  EXPECT_EQ(delivered, want);
}

TEST_F(WebPlatformTest, TheModifiersAndTheKeyboardsRepeatReachTheWindow) {
  WebPlatform layer(false);
  open(layer);
  constexpr int32_t Control = 2, Shift = 1;
  page.events = {
      {KeyDown, 'Z', 0, 0, 0, Control, 0},
      {KeyDown, 0x25, 0, 0, 0, 0, 1},
      {KeyUp, 0x25, 0, 0, 0, Shift, 1},         // a release is never a repeat
      {KeyDown, 'Y', 0, 0, 0, -1, 0},          // only the page's modifiers, never the pad's
  };
  page.onWait = [&](int) {
    if (page.events.empty()) layer.postQuit(0);
  };
  drive(layer);
  const std::vector<Delivered> want = {
      {MessageType::KeyDown, 'Z', 0, 0, modifier::Control},
      {MessageType::KeyDown, 0x25, KeyRepeatBit, 0, 0},
      {MessageType::KeyUp, 0x25, 0, 0, modifier::Shift},
      {MessageType::KeyDown, 'Y', 0, 0, modifier::Shift | modifier::Control | modifier::Alt},
  };
  EXPECT_EQ(delivered, want);
}

// A pad's presses reach the window marked as the pad's and a box as the
// box's own keys; while a pad is connected the loop looks at it every frame.
TEST_F(WebPlatformTest, APadPlaysInTheWindowAndAnswersABox) {
  WebPlatform layer(false);
  open(layer);
  constexpr int32_t Right = 1 << 15, South = 1 << 0, Start = 1 << 9, RightShoulder = 1 << 5;
  std::vector<std::array<int32_t, 4>> readings = {
      {1, Right, 0, 0}, {1, Right, 0, 0}, {1, RightShoulder, 0, 0}, {1, 0, 0, 0}, {1, Start, 0, 0},
      {1, 0, 0, 0},     {1, South, 0, 0}, {1, 0, 0, 0},             {0, 0, 0, 0},
  };
  size_t next = 0;
  std::optional<BoxAnswer> answer;
  layer.setAnswerProcedure([&answer](int given) { answer = static_cast<BoxAnswer>(given); });
  onMessage = [&](const Message& m) {
    if (m.type == MessageType::KeyDown && m.wParam == vk::Escape) layer.showBox("Paused", "Zandrix", BoxButtons::Ok);
  };
  page.onWait = [&](int) {
    if (next == readings.size()) {
      layer.postQuit(0);
      return;
    }
    page.pads[0] = readings[next++];
  };
  drive(layer);
  EXPECT_EQ(answer, BoxAnswer::Ok);
  const std::vector<Delivered> want = {
      {MessageType::KeyDown, vk::Right, 0, 0, modifier::Pad},
      {MessageType::KeyUp, vk::Right, 0, 0, modifier::Pad},
      // Redo is Ctrl+Y, as the keyboard's.
      {MessageType::KeyDown, 'Y', 0, 0, modifier::Pad | modifier::Control},
      {MessageType::KeyUp, 'Y', 0, 0, modifier::Pad | modifier::Control},
      {MessageType::KeyDown, vk::Escape, 0, 0, modifier::Pad},
      // Start's release came while the box was open, South's press answered
      // it, and South's release comes after it.
      {MessageType::KeyUp, vk::Return, 0, 0, modifier::Pad},
  };
  EXPECT_EQ(delivered, want);
  // No timer runs: with a pad the page calls again after a frame, without
  // one (before the first reading and after the last) only when something comes.
  std::vector<int> waits(readings.size() + 1, 16);
  waits.front() = -1;
  waits.back() = -1;
  EXPECT_EQ(page.waits, waits);
}

TEST_F(WebPlatformTest, LosingThePlayersAttentionLetsGoOfThePadsKeys) {
  WebPlatform layer(false);
  open(layer);
  page.pads[1] = {1, 1 << 14, 0, 0};  // Left held on the second pad
  int rounds = 0;
  page.onWait = [&](int) {
    if (++rounds == 2) page.events = {{LetGo, 0, 0, 0, 0}};
    if (rounds == 4) page.pads[1] = {};
    if (rounds == 5) layer.postQuit(0);
  };
  drive(layer);
  const std::vector<Delivered> want = {
      {MessageType::KeyDown, vk::Left, 0, 0, modifier::Pad},
      {MessageType::KeyUp, vk::Left, 0, 0, modifier::Pad},
      // Still held when the page is back: pressed again, released when pulled out.
      {MessageType::KeyDown, vk::Left, 0, 0, modifier::Pad},
      {MessageType::KeyUp, vk::Left, 0, 0, modifier::Pad},
  };
  EXPECT_EQ(delivered, want);
}

TEST_F(WebPlatformTest, PlayIsAssistedUnlessThePlayerChoseClassic) {
  // No window is opened: the choice goes straight to the page's storage and is read back from
  // there.
  WebPlatform layer(false);
  EXPECT_TRUE(layer.assistedPlay()) << "nothing kept";
  layer.keepAssistedPlay(false);
  EXPECT_EQ(page.keptPlay, 0);
  EXPECT_FALSE(layer.assistedPlay());
  layer.keepAssistedPlay(true);
  EXPECT_EQ(page.keptPlay, 1);
  EXPECT_TRUE(layer.assistedPlay());
}

TEST_F(WebPlatformTest, TheQualityAndSpeedAreKeptAndNonsenseGivesTheDefaults) {
  WebPlatform layer(false);
  EXPECT_EQ(layer.playSettings(), platform::PlaySettings{}) << "nothing kept";
  layer.keepPlaySettings({12, 150});
  EXPECT_EQ(layer.playSettings(), (platform::PlaySettings{12, 150}));
  layer.keepPlaySettings({std::nullopt, 75});
  EXPECT_EQ(layer.playSettings(), (platform::PlaySettings{std::nullopt, 75}));
  page.keptChoices = 99 * 1000 + 123;  // no quality or speed of the game's
  EXPECT_EQ(layer.playSettings(), platform::PlaySettings{});
}

TEST_F(WebPlatformTest, TheCloseRequestAsksTheWindowAndDestroysItOnlyOnYes) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    delivered.clear();
    WebPlatform layer(false);
    bool answer = yes;
    ASSERT_TRUE(layer.createMainWindow("Zandrix", 650, 530, [&](const Message& m) {
      delivered.push_back({m.type, m.wParam, m.lParam, 0});
      if (m.type == MessageType::Destroy) layer.postQuit(0);
      return m.type == MessageType::SysCommand && answer;
    }));
    page.events = {{Close, 0, 0, 0, 0}};
    page.onWait = [&](int) {
      if (page.events.empty()) layer.postQuit(0);
    };
    drive(layer);
    std::vector<Delivered> want = {{MessageType::SysCommand, ScClose, 0, 0}};
    if (yes) want.push_back({MessageType::Destroy, 0, 0, 0});
    EXPECT_EQ(delivered, want);
    page.events = {{KeyDown, 0x25, 0, 0, 0}};
    delivered.clear();
    drive(layer);
    EXPECT_EQ(delivered.size(), yes ? 0u : 1u) << "a destroyed window gets nothing more";
  }
}

TEST_F(WebPlatformTest, ABoxTakesTheKeysKeepsTheTimerAndLeavesLaterInputBelow) {
  WebPlatform layer(false);
  open(layer);
  layer.startTimer(30);
  int timersInBox = 0;
  bool inBox = false;
  page.onWait = [&](int milliseconds) {
    // Two periods with the box open, then Enter and a key for the game.
    if (inBox && timersInBox == 2 && page.events.empty()) {
      page.events = {{KeyDown, 0x0D, 0, 0, 0}, {KeyDown, 0x27, 0, 0, 0}};
    } else if (milliseconds > 0) {
      page.now += milliseconds;
    }
  };
  onMessage = [&](const Message& m) {
    if (m.type == MessageType::Timer && inBox) ++timersInBox;
    if (m.type == MessageType::KeyDown) layer.postQuit(0);
  };
  std::optional<BoxAnswer> answer;
  layer.setAnswerProcedure([&](int given) {
    answer = static_cast<BoxAnswer>(given);
    inBox = false;
    layer.postQuit(0);
  });
  inBox = true;
  EXPECT_FALSE(layer.showBox("Save user level ?", "Zandrix", BoxButtons::YesNo)) << "answered later";
  drive(layer);
  EXPECT_EQ(answer, BoxAnswer::Yes) << "Enter presses the first button";
  EXPECT_EQ(timersInBox, 2);
  ASSERT_FALSE(page.presented.empty());
  EXPECT_EQ(page.presented.back().width, ClientWidth);
  EXPECT_EQ(page.presented.back().height, ClientHeight);

  EXPECT_EQ(page.events.size(), 1u) << "the key after the answer waits for the game";
  drive(layer);
  std::vector<uint32_t> keys;
  for (const Delivered& d : delivered) {
    if (d.type == MessageType::KeyDown) keys.push_back(d.wParam);
  }
  EXPECT_EQ(keys, (std::vector<uint32_t>{0x27})) << "Enter was the box's alone";
}

TEST_F(WebPlatformTest, TheSteppedClockMovesOnlyByTheAskedPeriods) {
  WebPlatform layer(true);
  open(layer);
  EXPECT_EQ(layer.tickCount(), WebPlatform::SteppedFirstTickCount);
  page.periods = 2;  // before the timer runs: the clock moves, no message
  page.onWait = [&](int milliseconds) {
    EXPECT_EQ(milliseconds, -1) << "the stepped clock never waits for time";
    page.now += 5000;  // the page's own clock is not the game's
    if (page.periods == 0 && !layer.timerRunning()) {
      layer.startTimer(30);
      page.periods = 3;
    } else if (page.periods == 0) {
      layer.postQuit(0);
    }
  };
  drive(layer);
  std::vector<uint32_t> at;
  for (const Delivered& d : delivered) at.push_back(d.clock);
  EXPECT_EQ(at, (std::vector<uint32_t>{1000090, 1000120, 1000150}));
}

TEST_F(WebPlatformTest, TheLaunchersDialogFillsTheCanvasAtItsOwnSize) {
  WebPlatform layer(false);
  DialogTemplate dialog;
  dialog.caption = "Zandrix";
  dialog.hasCaption = false;
  dialog.width = 100;
  dialog.height = 50;
  ControlTemplate button;
  button.id = 7;
  button.kind = ControlKind::PushButton;
  button.text = "Lands";
  button.x = 10;
  button.y = 10;
  button.width = 80;
  button.height = 14;
  dialog.controls = {button};
  struct Procedure : DialogProcedure {
    void onInit(DialogHandle&) override {}
    void onCommand(DialogHandle& handle, int id) override { handle.end(id); }
  } procedure;
  page.onWait = [&](int) {
    if (page.events.empty()) page.events = {{KeyDown, 0x1B, 0, 0, 0}};
  };
  DialogView probe(dialog, procedure, 0, 0);
  std::optional<int> result;
  layer.startDialogWindow(dialog, procedure, nullptr, [&](int value) {
    result = value;
    layer.postQuit(0);
  });
  drive(layer);
  EXPECT_EQ(result, IdCancel) << "Esc cancels";
  ASSERT_FALSE(page.presented.empty());
  for (const Presented& shown : page.presented) {
    EXPECT_EQ(shown.width, probe.pixelWidth());
    EXPECT_EQ(shown.height, probe.pixelHeight());
  }
}

// A replay handed over while a box is open starts only once the box is
// answered; one handed to the choice of collections ends the choice, and
// waits for the program that opens the replay's collection.
TEST_F(WebPlatformTest, AHandedReplayWaitsForTheBoxAndEndsTheChoiceOfCollections) {
  WebPlatform layer(false);
  open(layer);
  int handed = 0;
  bool inBox = false;
  int handedInBox = 0;
  layer.replayHanded = [&] {
    ++handed;
    if (inBox) ++handedInBox;
    layer.postQuit(0);
  };
  page.onWait = [&](int) {
    if (inBox && page.events.empty()) page.events = {{Replay, 0, 0, 0, 0}, {KeyDown, 0x0D, 0, 0, 0}};
  };
  layer.setAnswerProcedure([&](int) {
    inBox = false;
    EXPECT_EQ(handed, 0) << "nothing starts under the box";
  });
  inBox = true;
  layer.showBox("Replay...", "Zandrix", BoxButtons::Ok);
  drive(layer);
  EXPECT_EQ(handed, 1);
  EXPECT_EQ(handedInBox, 0);
  EXPECT_FALSE(layer.takeReplayMark()) << "taken once";

  WebPlatform chooser(false);
  DialogTemplate dialog;
  dialog.caption = "Zandrix";
  dialog.width = 100;
  dialog.height = 50;
  struct Procedure : DialogProcedure {
    void onInit(DialogHandle&) override {}
    void onCommand(DialogHandle& handle, int id) override { handle.end(id); }
  } procedure;
  page.events = {{Replay, 0, 0, 0, 0}};
  page.onWait = [&](int) {};
  std::optional<int> chosen;
  chooser.startDialogWindow(dialog, procedure, nullptr, [&](int value) {
    chosen = value;
    chooser.postQuit(0);
  });
  drive(chooser);
  EXPECT_EQ(chosen, IdCancel);
  EXPECT_TRUE(chooser.takeReplayMark()) << "the replay waits for its collection";
  EXPECT_FALSE(chooser.takeReplayMark());
}

// A keep of committed files holds input and time until the browser has
// answered each of its stores, and is kept only when every store was.
TEST_F(WebPlatformTest, AKeepHoldsInputAndTimeUntilEveryStoreIsAnswered) {
  WebPlatform layer(false);
  open(layer);
  std::vector<bool> answers;
  layer.whenKept([&](bool kept) { answers.push_back(kept); });
  EXPECT_EQ(answers, std::vector<bool>{true}) << "nothing to keep in the browser yet";
  answers.clear();
  layer.keepFiles = [](int ticket) {
    zandrix_web_store_slot("lands", "", "user.bin", ticket);
    zandrix_web_store_slot("lands", "lands progress", "progress.txt", ticket);
    return 2;
  };
  layer.whenKept([&](bool kept) { answers.push_back(kept); });
  ASSERT_EQ(page.storing.size(), 2u);
  const int ticket = page.storing.front();
  EXPECT_EQ(page.storing.back(), ticket);
  layer.startTimer(30);
  page.events = {{KeyDown, 0x25, 0, 0, 0}};
  page.now += 100;
  int code = 0;
  ASSERT_TRUE(layer.pageRound(code));
  EXPECT_TRUE(delivered.empty()) << "neither the key nor the timer while the browser stores";
  EXPECT_EQ(layer.msUntilPageRound(), -1) << "the browser's answer calls for the next round";
  page.keptAnswers = {{ticket, true}};
  ASSERT_TRUE(layer.pageRound(code));
  EXPECT_TRUE(answers.empty()) << "one store still unanswered";
  page.keptAnswers = {{ticket, false}};
  ASSERT_TRUE(layer.pageRound(code));
  EXPECT_EQ(answers, std::vector<bool>{false});
  ASSERT_FALSE(delivered.empty());
  EXPECT_EQ(delivered.front().type, MessageType::KeyDown) << "the key goes on once the keep is over";
}

TEST_F(WebPlatformTest, TheCanvasGetsTheChangedRowsAsRedGreenBlueAndAlpha) {
  WebPlatform layer(false);
  open(layer);
  layer.showMainWindow();
  page.presented.clear();
  for (int x = 0; x < ClientWidth; ++x) layer.backBuffer().setPixel(x, 7, rgb(1, 2, 3));
  layer.paint();
  ASSERT_EQ(page.presented.size(), 1u);
  EXPECT_EQ(page.presented[0].firstRow, 7);
  EXPECT_EQ(page.presented[0].endRow, 8);
  EXPECT_EQ(page.firstPixel, (std::array<uint8_t, 4>{1, 2, 3, 0xFF}));
}

TEST_F(WebPlatformTest, AKeptFileIsOfferedUnderItsOwnName) {
  WebPlatform layer(false);
  EXPECT_TRUE(layer.offerDownload("replay-3-1.zrp"));
  EXPECT_TRUE(layer.offerDownload("/sokoban/replay-1-2.zrp"));
  // The path is passed on unchanged, and the name is what follows its last slash, or the whole
  // path when it has none.
  const std::vector<std::pair<std::string, std::string>> want = {
      {"replay-3-1.zrp", "replay-3-1.zrp"}, {"/sokoban/replay-1-2.zrp", "replay-1-2.zrp"}};
  EXPECT_EQ(page.offered, want);
}

TEST_F(WebPlatformTest, TheStateIsAnsweredWhenThePageAsks) {
  WebPlatform layer(false);
  layer.stateReporter = [] { return std::string(R"({"levelNumber":1})"); };
  open(layer);
  page.stateWanted = true;
  page.onWait = [&](int) {
    if (!page.stateWanted) layer.postQuit(0);
  };
  drive(layer);
  EXPECT_EQ(page.stateAnswer, R"({"levelNumber":1})");
}

TEST_F(WebPlatformTest, ThePagePullsTheSoundOfTheLatestSourceAndKeepsItsSettings) {
  WebPlatform layer(false);
  EXPECT_EQ(zandrix_web_mix(64), nullptr) << "no sound before the game starts one";
  int first = 0, second = 0;
  // Each source counts its calls, so the pair (1, 1) below proves that the second mix went to the
  // new source and not to the old one as well.
  ASSERT_TRUE(layer.startSound(22050, [&](int16_t* out, size_t frames) {
    ++first;
    std::fill(out, out + frames, int16_t{7});
  }));
  EXPECT_EQ(page.soundRate, 22050);
  const int16_t* samples = zandrix_web_mix(64);
  ASSERT_NE(samples, nullptr);
  EXPECT_EQ(samples[63], 7);
  // The game takes over from the launcher.
  ASSERT_TRUE(layer.startSound(22050, [&](int16_t*, size_t) { ++second; }));
  ASSERT_NE(zandrix_web_mix(64), nullptr);
  EXPECT_EQ(std::pair(first, second), std::pair(1, 1));
  // A request for no frames, or for 1048576 of them, gets a null pointer even though a source is
  // running.
  EXPECT_EQ(zandrix_web_mix(0), nullptr);
  EXPECT_EQ(zandrix_web_mix(1 << 20), nullptr) << "no request of the page";

  // Nothing is kept yet, and the page's -1 reads as the default settings.
  EXPECT_EQ(layer.soundSettings(), SoundSettings{});
  layer.keepSoundSettings({1, true});
  EXPECT_EQ(layer.soundSettings(), (SoundSettings{1, true}));
  // Unpacked, 42 would be volume 21 and not muted; such a value is turned down as a whole, not cut
  // to the nearest volume.
  page.keptSound = 42;  // damaged storage gives the defaults
  EXPECT_EQ(layer.soundSettings(), SoundSettings{});
}

}  // namespace
}  // namespace platform::web

namespace platform::web {
namespace {

// The canvas gets only the rows that changed, and nothing when none did.
TEST(ShownPicture, SendsOnlyTheRowsThatChanged) {
  // It compares each picture with the one shown before, so one object has to serve all the cases.
  ShownPicture shown;
  Surface picture(8, 6, 0x111111);
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> touched;  // (x, y) set to a new colour
    int first;
    int end;
  };
  // The cases run in order on the same picture. The answer is a single range with end one past the
  // last row: changes in rows 1 and 4 give 1 to 5, with the unchanged rows 2 and 3 sent along.
  const Case cases[] = {
      {"nothing changed", {}, 0, 0},
      {"one pixel of row 3", {{5, 3}}, 3, 4},
      {"rows 1 and 4", {{0, 1}, {7, 4}}, 1, 5},
      {"the first and the last row", {{2, 0}, {2, 5}}, 0, 6},
      {"the same again", {}, 0, 0},
  };
  const RowRange firstShow = shown.show(picture);
  EXPECT_EQ(firstShow.first, 0);
  EXPECT_EQ(firstShow.end, 6) << "a first picture is sent whole";
  Colour colour = 0x222222;
  for (const Case& c : cases) {
    for (auto [x, y] : c.touched) picture.setPixel(x, y, colour);
    // A new colour for every case, so a touched pixel always differs from what was last shown.
    colour += 0x010101;
    const RowRange rows = shown.show(picture);
    SCOPED_TRACE(c.what);
    // An empty range is checked through empty() alone, so its two ends may hold any equal values.
    if (c.first == c.end) {
      EXPECT_TRUE(rows.empty());
    } else {
      EXPECT_EQ(rows.first, c.first);
      EXPECT_EQ(rows.end, c.end);
    }
  }
  const RowRange resized = shown.show(Surface(4, 6, 0x111111));
  EXPECT_EQ(resized.first, 0);
  EXPECT_EQ(resized.end, 6) << "a new size is sent whole, even with the same pixels";
}

// Rows are compared eight bytes at a time: a change in the last pixel of a
// row of odd width, past the last whole eight bytes, counts too.
TEST(ShownPicture, SeesAChangeInTheLastPixelOfAnyWidth) {
  for (int width : {1, 2, 3, 5, 7, 644}) {
    SCOPED_TRACE(width);
    ShownPicture shown;
    Surface picture(width, 4, 0x111111);
    shown.show(picture);
    picture.setPixel(width - 1, 2, 0x111112);
    const RowRange rows = shown.show(picture);
    EXPECT_EQ(rows.first, 2);
    EXPECT_EQ(rows.end, 3);
  }
}

}  // namespace
}  // namespace platform::web
