/*
 * Feeds short text scripts to HeadlessPlatform and checks what its window, boxes, dialogs, clock
 * and pictures did in return. A ScriptedRun's go() creates the window, sets the answer procedure,
 * starts the timer and runs the loop, while messages collect in its TestWindow and the box
 * transcript in its string stream. Dialogs, and a box shown before the loop, go through answerOf,
 * which runs the rounds itself. A script command that does not fit the moment ends in a
 * ScriptError, which the error tests catch.
 */
#include "platform/headless/headless_platform.h"
#include "tests/support/window_message.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <vector>

namespace platform::headless {
namespace {

// A box or dialog shown as the game shows it, and the loop run until it is
// answered.
template <typename Show>
int answerOf(HeadlessPlatform& layer, Show show) {
  std::optional<int> answer;
  layer.setAnswerProcedure([&answer](int given) { answer = given; });
  // A show that already has its answer returns it here; an empty result means the answer will come
  // through the procedure while rounds run.
  if (const auto at = show()) return static_cast<int>(*at);
  int code = 0;
  // A false runRound also ends the wait, so a run that stops with the box or dialog still open
  // gives -1 instead of looping on.
  while (!answer && layer.runRound(code)) {
  }
  return answer.value_or(-1);
}

// A window of our own: records what arrives, and opens a box on F1 the way
// the game does, from inside its handler.
struct TestWindow {
  HeadlessPlatform& layer;
  std::vector<Message> messages;
  std::vector<uint32_t> timerClocks;
  int timersWhileBoxOpen = 0;
  bool closeAllowed = true;
  // Filled by the answer procedure that ScriptedRun::go sets; under answerOf, which sets its own,
  // it stays empty.
  std::vector<BoxAnswer> answers;

  bool procedure(const Message& delivered) {
    const Message message = zandrix::testing::windowMessageOf(delivered);
    messages.push_back(message);
    switch (message.type) {
      case MessageType::Timer:
        timerClocks.push_back(layer.tickCount());
        if (layer.boxOpen()) ++timersWhileBoxOpen;
        break;
      case MessageType::KeyDown:
        // The result is ignored because the answer comes later, through the answer procedure, and
        // timer messages keep arriving here meanwhile.
        if (message.wParam == vk::F1) layer.showBox("Hi\nthere", "Cap", BoxButtons::Ok);
        if (message.wParam == 'Q') layer.showBox("Quit ?", "Cap", BoxButtons::YesNo);
        if (message.wParam == 'I') layer.invalidate();
        // Drawn but not invalidated: the window keeps its picture.
        if (message.wParam == 'B') layer.backBuffer().fill(rgb(9, 9, 9));
        break;
      case MessageType::SysCommand:
        // The return value decides the close: true lets the window be destroyed, which brings
        // Destroy; false leaves it standing and the script goes on.
        return closeAllowed;
      case MessageType::Destroy:
        // The 7 comes back from runMessageLoop, and runIsOver stays false, so a test can tell a
        // quit from a script that ran out.
        layer.postQuit(7);
        break;
      default:
        break;
    }
    return true;
  }

  int count(MessageType type) const {
    int n = 0;
    for (const Message& m : messages) n += m.type == type;
    return n;
  }
};

struct ScriptedRun {
  // The order of these members matters: out must exist when layer's constructor receives it, and
  // layer before window binds its reference.
  std::ostringstream out;
  HeadlessPlatform layer;
  TestWindow window{layer, {}, {}, 0, true, {}};
  int code = -1;
  bool ended = false;

  // ticks is a total for the whole run, not an addition: "wait 2" with ticks 6 passes 6 periods,
  // not 8.
  ScriptedRun(const char* script, std::optional<int64_t> ticks = std::nullopt)
      : layer(parseScript(script), ticks, out) {}

  // Opens the window and runs the loop as the game does.
  ScriptedRun& go(bool startTimer = true) {
    layer.createMainWindow("T", 650, 530, [this](const Message& m) { return window.procedure(m); });
    layer.setAnswerProcedure([this](int answer) { window.answers.push_back(static_cast<BoxAnswer>(answer)); });
    if (startTimer) layer.startTimer(30);
    code = layer.runMessageLoop();
    ended = layer.runIsOver();
    return *this;
  }
};

TEST(HeadlessPlatform, VirtualClockAdvancesOnlyWithPeriods) {
  // tick names a period counted from the start, while wait adds to the present one: tick 3 gives
  // 3, wait 2 makes 5, and tick 4 is already past and adds nothing. Five periods of 30 take the
  // clock from 1000000 to 1000150.
  ScriptedRun run("tick 3\nwait 2\ntick 4\npress Left");
  EXPECT_EQ(run.layer.tickCount(), 1000000u);
  run.go();
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.layer.periodsPassed(), 5);
  EXPECT_EQ(run.window.timerClocks,
            (std::vector<uint32_t>{1000030, 1000060, 1000090, 1000120, 1000150}));
  EXPECT_EQ(run.layer.tickCount(), 1000150u);
  // --ticks lets the remaining periods pass once the script is done.
  ScriptedRun more("wait 2", 6);
  more.go();
  EXPECT_EQ(more.layer.periodsPassed(), 6);
  EXPECT_EQ(more.window.count(MessageType::Timer), 6);
}

TEST(HeadlessPlatform, BoxKeepsTimerMessagesComingUntilAnswered) {
  // Two periods pass before the box, three under it and one after the answer: 2 + 3 + 1 = 6 timer
  // messages, 3 of them with the box open.
  ScriptedRun run("wait 2\npress F1\nwait 3\nanswer OK\nwait 1");
  run.go();
  EXPECT_EQ(run.window.count(MessageType::Timer), 6);
  EXPECT_EQ(run.window.timersWhileBoxOpen, 3);
  EXPECT_EQ(run.window.answers, std::vector<BoxAnswer>{BoxAnswer::Ok});
  EXPECT_EQ(run.out.str(), "box \"Hi\\nthere\" \"Cap\" OK\nanswer OK\n");
  // The key-up of the press reached the box, not the window.
  EXPECT_EQ(run.window.count(MessageType::KeyUp), 0);
}

TEST(HeadlessPlatform, KeysGoToTheOpenBox) {
  // A new box starts with the focus on Yes. Right moves it to No in the first box; the second is
  // answered Yes by Enter alone, so the move is not carried over.
  ScriptedRun run("press Q\npress Right\npress Enter\npress Q\npress Enter");
  run.go();
  // Enter presses the focused button: the arrow moved the focus to No.
  EXPECT_EQ(run.window.answers, (std::vector<BoxAnswer>{BoxAnswer::No, BoxAnswer::Yes}));
  EXPECT_EQ(run.out.str(),
            "box \"Quit ?\" \"Cap\" Yes/No\nanswer No\nbox \"Quit ?\" \"Cap\" Yes/No\nanswer Yes\n");
}

TEST(HeadlessPlatform, NoTimerMessageBeforeTheTimerRuns) {
  // A box opened during start-up, before the timer: periods pass, the clock
  // moves, but no timer message arrives.
  ScriptedRun run("wait 4\nanswer OK\nwait 1");
  // Set up by hand because go() would run the script to its end, and here the box must be answered
  // before the timer starts.
  run.layer.createMainWindow("T", 650, 530,
                             [&run](const Message& m) { return run.window.procedure(m); });
  // answerOf stops once "answer OK" is carried out, after 4 periods of 30. "wait 1" is left for
  // runMessageLoop below, and gives the single timer message expected at the end.
  EXPECT_EQ(answerOf(run.layer, [&run] { return run.layer.showBox("Game over !", "Z", BoxButtons::Ok); }),
            static_cast<int>(BoxAnswer::Ok));
  EXPECT_EQ(run.layer.tickCount(), 1000120u);
  EXPECT_EQ(run.window.count(MessageType::Timer), 0);
  run.layer.startTimer(30);
  run.layer.runMessageLoop();
  EXPECT_TRUE(run.layer.runIsOver());
  EXPECT_EQ(run.window.count(MessageType::Timer), 1);
}

TEST(HeadlessPlatform, CloseDestroysOnlyWhenAllowed) {
  ScriptedRun refused("close\nwait 1");
  refused.window.closeAllowed = false;
  refused.go();
  EXPECT_TRUE(refused.ended);
  EXPECT_EQ(refused.window.count(MessageType::Destroy), 0);

  // The window is gone before "wait 5" is reached, so no period passes.
  ScriptedRun allowed("close\nwait 5");
  allowed.go();
  EXPECT_FALSE(allowed.ended);
  EXPECT_EQ(allowed.code, 7);
  EXPECT_EQ(allowed.window.count(MessageType::Destroy), 1);
  EXPECT_EQ(allowed.layer.periodsPassed(), 0);
}

TEST(HeadlessPlatform, MouseCommandsMoveFirst) {
  ScriptedRun run("click 10 20\nrclick 643 504\nmove 5 6");
  run.go();
  std::vector<std::pair<MessageType, uint32_t>> mouse;
  for (const Message& m : run.window.messages) {
    // Other kinds are skipped, so timer and other messages in between do not disturb the
    // comparison of order and position.
    if (m.type == MessageType::MouseMove || m.type == MessageType::LeftButtonDown ||
        m.type == MessageType::RightButtonDown) {
      mouse.emplace_back(m.type, m.lParam);
    }
  }
  const std::vector<std::pair<MessageType, uint32_t>> expected = {
      {MessageType::MouseMove, makePoint(10, 20)},
      {MessageType::LeftButtonDown, makePoint(10, 20)},
      {MessageType::MouseMove, makePoint(643, 504)},
      {MessageType::RightButtonDown, makePoint(643, 504)},
      {MessageType::MouseMove, makePoint(5, 6)},
  };
  EXPECT_EQ(mouse, expected);
}

TEST(HeadlessPlatform, PaintFollowsInvalidationAndKeepsThePicture) {
  ScriptedRun run("press I\npress B\nwait 1");
  run.layer.backBuffer().fill(rgb(1, 2, 3));
  run.go();
  const Surface picture = run.layer.windowPicture();
  EXPECT_EQ(picture.width(), ClientWidth);
  EXPECT_EQ(picture.height(), ClientHeight);
  EXPECT_EQ(picture.pixel(643, 504), rgb(1, 2, 3));
}

TEST(HeadlessPlatform, RunEndingInsideABoxKeepsTheBoxInThePicture) {
  // The script runs out with the box still open, so the transcript has the box line but no answer
  // line.
  ScriptedRun run("press F1");
  run.layer.backBuffer().fill(rgb(0, 130, 107));
  run.layer.invalidate();
  run.go();
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.out.str(), "box \"Hi\\nthere\" \"Cap\" OK\n");
  const Surface picture = run.layer.windowPicture();
  // The corners show the game; the centre shows the box.
  EXPECT_EQ(picture.pixel(0, 0), rgb(0, 130, 107));
  EXPECT_NE(picture.pixel(ClientWidth / 2, ClientHeight / 2), rgb(0, 130, 107));
}

TEST(HeadlessPlatform, CommandsNeedingABoxOrDialogAreErrorsWithout) {
  // line is the script line the error must name, counted from 1, and says needs to be only a part
  // of the message.
  const struct {
    const char* script;
    int line;
    const char* says;
  } cases[] = {
      {"wait 1\nanswer OK", 2, "no message box is open"},
      {"dialog press 1", 1, "no dialog is open"},
      {"dialog cancel", 1, "no dialog is open"},
      {"press F1\nanswer Yes", 2, "the box has no Yes button"},
      {"press F1\ndialog check 3", 2, "no dialog is open"},
      {"press Q\nanswer OK", 2, "the box has no OK button"},
  };
  for (const auto& c : cases) {
    ScriptedRun run(c.script);
    try {
      run.go();
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const ScriptError& error) {
      EXPECT_EQ(error.line(), c.line) << c.script;
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
}

// A dialog built in code: a check box, an edit field and two buttons.
struct RecordingProcedure : DialogProcedure {
  std::vector<int> commands;
  std::string typed;
  bool checked = false;
  // A starting text unlike anything the scripts type shows whether the field was replaced or left
  // alone.
  void onInit(DialogHandle& dialog) override { dialog.setText(11, "start"); }
  void onCommand(DialogHandle& dialog, int id) override {
    commands.push_back(id);
    // Either closing id ends the dialog, and other ids are just recorded. The fields are read
    // before end(), while the dialog is still open.
    if (id == IdOk || id == IdCancel) {
      typed = dialog.text(11, EditFieldLimit);
      checked = dialog.isChecked(10);
      dialog.end(id);
    }
  }
};

// No control here carries IdCancel; the script's "dialog cancel" sends that id by itself.
DialogTemplate smallDialog() {
  DialogTemplate dialog;
  dialog.caption = "Small";
  dialog.width = 120;
  dialog.height = 60;
  dialog.controls = {
      {10, ControlKind::CheckBox, "Check", 5, 5, 60, 10},
      {11, ControlKind::EditField, "", 5, 20, 60, 12},
      {IdOk, ControlKind::PushButton, "Ok", 70, 40, 40, 14},
  };
  return dialog;
}

TEST(HeadlessPlatform, DialogCommandsDriveTheDialog) {
  RecordingProcedure procedure;
  const DialogTemplate dialog = smallDialog();
  std::ostringstream out;
  HeadlessPlatform layer(
      parseScript("dialog check 10\ndialog type 11 42\nwait 2\ndialog press 1"), std::nullopt, out);
  int timers = 0;
  layer.createMainWindow("T", 650, 530, [&timers](const Message& m) {
    timers += m.type == MessageType::Timer;
    return true;
  });
  layer.startTimer(30);
  EXPECT_EQ(answerOf(layer, [&] { return layer.showDialog(dialog, procedure); }), IdOk);
  // Checking the box sends its id, 10, as a command, while typing into field 11 sends none.
  EXPECT_EQ(procedure.commands, (std::vector<int>{10, IdOk}));
  EXPECT_EQ(procedure.typed, "42");
  EXPECT_TRUE(procedure.checked);
  EXPECT_EQ(timers, 2);
  EXPECT_EQ(out.str(), "");
}

TEST(HeadlessPlatform, DialogErrorsAndCancel) {
  // Ids 11 and 10 exist in the dialog but belong to the wrong kind of control, 99 does not exist
  // at all, and an open dialog does not count as a box for "answer".
  const struct {
    const char* script;
    const char* says;
  } errors[] = {
      {"dialog check 11", "no check box 11"},
      {"dialog type 10 x", "no edit field 10"},
      {"dialog press 99", "no push button 99"},
      {"answer OK", "no message box is open"},
  };
  for (const auto& e : errors) {
    RecordingProcedure procedure;
    std::ostringstream out;
    HeadlessPlatform layer(parseScript(e.script), std::nullopt, out);
    try {
      const DialogTemplate dialog = smallDialog();
      answerOf(layer, [&] { return layer.showDialog(dialog, procedure); });
      ADD_FAILURE() << "accepted: " << e.script;
    } catch (const ScriptError& error) {
      EXPECT_NE(std::string(error.what()).find(e.says), std::string::npos) << error.what();
    }
  }
  RecordingProcedure procedure;
  std::ostringstream out;
  HeadlessPlatform layer(parseScript("press 7\ndialog cancel"), std::nullopt, out);
  const DialogTemplate dialog = smallDialog();
  EXPECT_EQ(answerOf(layer, [&] { return layer.showDialog(dialog, procedure); }), IdCancel);
  // onInit's text is still there, so "press 7" did not change the field. That it was read at all
  // shows that the cancel passed through onCommand.
  EXPECT_EQ(procedure.typed, "start");
}

}  // namespace
}  // namespace platform::headless
