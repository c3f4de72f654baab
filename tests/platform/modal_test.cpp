#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/modal.h"
#include "platform/gui/text.h"
#include "platform/platform.h"
#include "tests/platform/picture.h"

namespace {

using platform::BoxAnswer;
using platform::ClientHeight;
using platform::ClientWidth;
using platform::BoxButtons;
using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
using platform::DialogView;
using platform::InputEvent;
using platform::MessageBoxView;
namespace vk = platform::vk;

constexpr platform::Colour Backdrop = platform::rgb(0, 130, 107);

InputEvent keyDown(uint32_t key) {
  InputEvent event;
  event.kind = InputEvent::Kind::KeyDown;
  event.key = key;
  return event;
}

InputEvent character(char typed) {
  InputEvent event;
  event.kind = InputEvent::Kind::Character;
  event.character = typed;
  return event;
}

InputEvent mouseDown(int x, int y) {
  InputEvent event;
  event.kind = InputEvent::Kind::MouseDown;
  event.x = x;
  event.y = y;
  return event;
}

// Where a colour first appears scanning rows from the top, or (-1, -1).
std::pair<int, int> findColour(const platform::Surface& surface, platform::Colour colour,
                               int fromX = 0, int fromY = 0) {
  for (int y = fromY; y < surface.height(); ++y) {
    for (int x = fromX; x < surface.width(); ++x) {
      if (surface.pixel(x, y) == colour) return {x, y};
    }
  }
  return {-1, -1};
}

// ---------------------------------------------------------------- message box

struct BoxCase {
  const char* name;
  BoxButtons buttons;
  std::vector<InputEvent> events;
  BoxAnswer expected;
};

TEST(MessageBox, KeysAnswerTheBox) {
  const BoxCase cases[] = {
      {"Enter on Yes/No", BoxButtons::YesNo, {keyDown(vk::Return)}, BoxAnswer::Yes},
      {"Enter on OK", BoxButtons::Ok, {keyDown(vk::Return)}, BoxAnswer::Ok},
      {"Esc on Yes/No waits for an answer", BoxButtons::YesNo, {keyDown(vk::Escape), keyDown('N')},
       BoxAnswer::No},
      {"Esc on OK", BoxButtons::Ok, {keyDown(vk::Escape)}, BoxAnswer::Ok},
      {"Space", BoxButtons::YesNo, {keyDown(vk::Space)}, BoxAnswer::Yes},
      {"Tab then Space", BoxButtons::YesNo, {keyDown(vk::Tab), keyDown(vk::Space)}, BoxAnswer::No},
      {"Tab then Enter", BoxButtons::YesNo, {keyDown(vk::Tab), keyDown(vk::Return)}, BoxAnswer::No},
      {"Tab wraps", BoxButtons::YesNo, {keyDown(vk::Tab), keyDown(vk::Tab), keyDown(vk::Space)},
       BoxAnswer::Yes},
      {"Right arrow", BoxButtons::YesNo, {keyDown(vk::Right), keyDown(vk::Return)}, BoxAnswer::No},
      {"Left arrow wraps", BoxButtons::YesNo, {keyDown(vk::Left), keyDown(vk::Return)},
       BoxAnswer::No},
      {"Y", BoxButtons::YesNo, {keyDown('Y')}, BoxAnswer::Yes},
      {"N", BoxButtons::YesNo, {keyDown('N')}, BoxAnswer::No},
      {"N is no button of an OK box", BoxButtons::Ok, {keyDown('N'), keyDown('Y'), character('n'),
       keyDown(vk::Space)}, BoxAnswer::Ok},
      {"only the first answer counts", BoxButtons::YesNo, {keyDown('N'), keyDown('Y')},
       BoxAnswer::No},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    MessageBoxView box("Exit ?", "Zandrix", c.buttons, ClientWidth, ClientHeight);
    for (const InputEvent& event : c.events) {
      EXPECT_FALSE(box.finished() && &event == &c.events.front());
      box.handle(event);
    }
    EXPECT_TRUE(box.finished());
    EXPECT_EQ(box.answer(), c.expected);
  }
}

TEST(MessageBox, OtherKeysAndTypingLeaveItOpen) {
  MessageBoxView box("Exit ?", "Zandrix", BoxButtons::YesNo, ClientWidth, ClientHeight);
  // Esc too: a Yes/No box has no Cancel.
  for (uint32_t key : {uint32_t{'A'}, vk::F1, vk::Back, vk::Home, vk::Escape}) box.handle(keyDown(key));
  box.handle(character(' '));
  box.press(BoxAnswer::Ok);  // no such button
  EXPECT_FALSE(box.finished());
  box.press(BoxAnswer::No);
  EXPECT_TRUE(box.finished());
  EXPECT_EQ(box.answer(), BoxAnswer::No);
}

// The non-backdrop extent of a picture: left, top, right, bottom (inclusive).
std::vector<int> extent(const platform::Surface& surface) {
  int left = surface.width(), top = surface.height(), right = -1, bottom = -1;
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      if (surface.pixel(x, y) == Backdrop) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  return {left, top, right, bottom};
}

// Buttons sit side by side, centred at the bottom of the box; the close box
// at the right end of the caption bar.
TEST(MessageBox, ClicksOnButtonsAndTheCloseBox) {
  struct Click {
    const char* name;
    BoxButtons buttons;
    int button;  // 0 first, 1 second, -1 the close box, -2 outside
    bool finished;
    BoxAnswer expected;
  };
  const Click clicks[] = {
      {"Yes", BoxButtons::YesNo, 0, true, BoxAnswer::Yes},
      {"No", BoxButtons::YesNo, 1, true, BoxAnswer::No},
      {"OK", BoxButtons::Ok, 0, true, BoxAnswer::Ok},
      {"close box on Yes/No", BoxButtons::YesNo, -1, true, BoxAnswer::No},
      {"close box on OK", BoxButtons::Ok, -1, true, BoxAnswer::Ok},
      {"outside", BoxButtons::YesNo, -2, false, BoxAnswer::No},
  };
  for (const Click& c : clicks) {
    SCOPED_TRACE(c.name);
    MessageBoxView box("Do you really want to leave?", "Zandrix", c.buttons, ClientWidth, ClientHeight);
    platform::Surface surface(ClientWidth, ClientHeight, Backdrop);
    box.draw(surface);
    const std::vector<int> e = extent(surface);
    const int centreX = (e[0] + e[2]) / 2;
    int x = centreX;
    int y = e[3] - 3 - 12 - 11;
    if (c.button == -1) {
      x = e[2] - 3 - 2 - 8;
      y = e[1] + 3 + 8;
    } else if (c.button == -2) {
      x = 5;
      y = 5;
    } else if (c.buttons == BoxButtons::YesNo) {
      x = centreX + (c.button == 0 ? -40 : 40);
    }
    box.handle(mouseDown(x, y));
    EXPECT_EQ(box.finished(), c.finished);
    EXPECT_EQ(box.answer(), c.expected);
  }
}

TEST(MessageBox, SizedToItsTextAndCentred) {
  MessageBoxView small("Exit ?", "Zandrix", BoxButtons::YesNo, ClientWidth, ClientHeight);
  MessageBoxView tall("Arrows: walk and climb\nSpace: bomb\nEnter: fire\nEsc: menu", "Help",
                      BoxButtons::Ok, ClientWidth, ClientHeight);
  const std::string longLine(300, 'W');
  MessageBoxView wide(longLine, "Zandrix", BoxButtons::Ok, ClientWidth, ClientHeight);
  platform::Surface a(ClientWidth, ClientHeight, Backdrop);
  platform::Surface b(ClientWidth, ClientHeight, Backdrop);
  small.draw(a);
  tall.draw(b);
  const std::vector<int> s = extent(a);
  const std::vector<int> t = extent(b);
  // Centred: equal margins (to a pixel) on both sides.
  EXPECT_LE(std::abs(s[0] - (643 - s[2])), 1);
  EXPECT_LE(std::abs(s[1] - (504 - s[3])), 1);
  EXPECT_LE(std::abs(t[1] - (504 - t[3])), 1);
  // Three more lines make the box three lines taller.
  EXPECT_EQ((t[3] - t[1]) - (s[3] - s[1]), 3 * platform::metrics(platform::Font::Small).height);
  // A line wider than the area does not push the box out of it.
  platform::Surface c(ClientWidth, ClientHeight, Backdrop);
  wide.draw(c);
  EXPECT_EQ(c.pixel(0, 252), Backdrop);
}

// --------------------------------------------------------------------- dialog

// Records the commands the dialog sends; ends on "Ok" and on Cancel.
class Recorder : public platform::DialogProcedure {
 public:
  void onInit(platform::DialogHandle& dialog) override {
    ++inits;
    dialog.setChecked(11, true);
  }
  void onCommand(platform::DialogHandle& dialog, int id) override {
    commands.push_back(id);
    checkedAtCommand.push_back(dialog.isChecked(id));
    if (id == 30 || id == platform::IdCancel) dialog.end(id);
  }
  int inits = 0;
  std::vector<int> commands;
  std::vector<bool> checkedAtCommand;
};

ControlTemplate control(int id, ControlKind kind, const char* text, int x, int y, int width,
                        int height, bool tabStop = true) {
  ControlTemplate result{id, kind, text, x, y, width, height};
  result.tabStop = tabStop;
  return result;
}

// A dialog in the shape of the game's: check boxes, a group box with edit
// fields and right-aligned labels, two push buttons and no default one.
DialogTemplate fixture() {
  DialogTemplate dialog;
  dialog.caption = "Cheat codes...";
  dialog.width = 246;
  dialog.height = 117;
  ControlTemplate levelLabel = control(-1, ControlKind::StaticText, "Level :", 155, 15, 39, 8, false);
  levelLabel.align = platform::TextAlign::Right;
  ControlTemplate subLabel = control(-1, ControlKind::StaticText, "Sub Level :", 155, 31, 39, 8);
  subLabel.align = platform::TextAlign::Right;  // tab stop by default: still takes no focus
  dialog.controls = {
      control(10, ControlKind::CheckBox, "Static Object No Gravity", 3, 3, 92, 10),
      control(11, ControlKind::CheckBox, "Monsters No Gravity", 3, 13, 79, 10),
      control(-1, ControlKind::GroupBox, "Select Level :", 119, 3, 124, 88),
      control(20, ControlKind::EditField, "", 197, 12, 40, 14),
      control(31, ControlKind::PushButton, "Start...", 189, 73, 50, 14),
      control(21, ControlKind::EditField, "", 197, 28, 40, 14),
      subLabel,
      control(12, ControlKind::CheckBox, "Edit Mode", 135, 48, 47, 8),
      control(30, ControlKind::PushButton, "Ok", 193, 100, 50, 14),
      levelLabel,
      control(13, ControlKind::CheckBox, "Skipped", 3, 83, 68, 10, false),
  };
  return dialog;
}

struct Opened {
  Recorder recorder;
  DialogTemplate source = fixture();
  DialogView view{source, recorder, ClientWidth, ClientHeight};
  Opened() { view.start(); }
};

TEST(Dialog, StartRunsInitialisationAndPlacesTheDialog) {
  Opened dialog;
  EXPECT_EQ(dialog.recorder.inits, 1);
  EXPECT_TRUE(dialog.view.isChecked(11));
  EXPECT_FALSE(dialog.view.isChecked(10));
  EXPECT_FALSE(dialog.view.finished());
  const int averageWidth = platform::metrics(platform::Font::Small).averageWidth;
  const int height = platform::metrics(platform::Font::Small).height;
  EXPECT_EQ(platform::dialogUnitsToPixelsX(246), 246 * averageWidth / 4);
  EXPECT_EQ(platform::dialogUnitsToPixelsY(117), 117 * height / 8);
  // The template's size is the inside; frame and caption come around it.
  EXPECT_EQ(dialog.view.pixelWidth(), platform::dialogUnitsToPixelsX(246) + 6);
  EXPECT_EQ(dialog.view.pixelHeight(), platform::dialogUnitsToPixelsY(117) + 6 + 19);
  EXPECT_EQ(dialog.view.left(), (644 - dialog.view.pixelWidth()) / 2);
  EXPECT_EQ(dialog.view.top(), (ClientHeight - dialog.view.pixelHeight()) / 2);
}

TEST(Dialog, TabVisitsTabStopsInTemplateOrderAndSpaceActs) {
  Opened dialog;
  // Space acts on the focused control: it shows which one has the focus.
  // Order: 10, 11, 20, 31, 21, 12, 30, then round to 10. Statics, the group
  // box and the box without a tab stop are skipped.
  dialog.view.handle(keyDown(vk::Space));  // 10
  dialog.view.handle(keyDown(vk::Tab));
  dialog.view.handle(keyDown(vk::Space));  // 11
  dialog.view.handle(keyDown(vk::Tab));
  dialog.view.handle(keyDown(vk::Tab));
  dialog.view.handle(keyDown(vk::Space));  // 31
  dialog.view.handle(keyDown(vk::Tab));
  dialog.view.handle(keyDown(vk::Tab));
  dialog.view.handle(keyDown(vk::Space));  // 12
  dialog.view.handle(keyDown(vk::Tab));
  dialog.view.handle(keyDown(vk::Tab));
  dialog.view.handle(keyDown(vk::Space));  // 10 again
  dialog.view.handle(keyDown(vk::Up));
  dialog.view.handle(keyDown(vk::Space));  // 30: the arrows go backwards
  EXPECT_EQ(dialog.recorder.commands, (std::vector<int>{10, 11, 31, 12, 10, 30}));
  // A check box's state is toggled before its command arrives.
  EXPECT_EQ(dialog.recorder.checkedAtCommand,
            (std::vector<bool>{true, false, false, true, false, false}));
  EXPECT_FALSE(dialog.view.isChecked(10));
  EXPECT_TRUE(dialog.view.finished());
  EXPECT_EQ(dialog.view.result(), 30);
  dialog.view.handle(keyDown(vk::Space));  // a finished dialog takes nothing more
  EXPECT_EQ(dialog.recorder.commands.size(), 6u);
}

TEST(Dialog, EnterAndEscape) {
  {
    // No default button: Enter sends only the OK command, which the
    // procedure ignores, and changes nothing.
    Opened dialog;
    dialog.view.handle(keyDown(vk::Return));
    EXPECT_EQ(dialog.recorder.commands, std::vector<int>{platform::IdOk});
    EXPECT_FALSE(dialog.view.finished());
    EXPECT_FALSE(dialog.view.isChecked(10));
    dialog.view.handle(keyDown(vk::Escape));
    EXPECT_TRUE(dialog.view.finished());
    EXPECT_EQ(dialog.view.result(), platform::IdCancel);
  }
  {
    // With a default button, Enter presses it wherever the focus is but on another button.
    Recorder recorder;
    DialogTemplate source = fixture();
    source.controls[8].defaultButton = true;
    DialogView view(source, recorder, ClientWidth, ClientHeight);
    view.start();
    view.handle(keyDown(vk::Return));
    EXPECT_EQ(recorder.commands, std::vector<int>{30});
  }
  {
    // A focused push button is the one Enter presses.
    Opened dialog;
    for (int i = 0; i < 3; ++i) dialog.view.handle(keyDown(vk::Tab));
    dialog.view.handle(keyDown(vk::Return));
    EXPECT_EQ(dialog.recorder.commands, std::vector<int>{31});
  }
}

// Keys and typed characters for the focused edit field; '<' Left, '>' Right,
// '[' Home, ']' End, '-' Backspace, 'x' Delete, anything else typed.
struct EditCase {
  const char* name;
  const char* input;
  const char* expected;
};

TEST(Dialog, EditFieldEditing) {
  const EditCase cases[] = {
      {"typing", "123", "123"},
      {"limit of 19", "12345678901234567890123", "1234567890123456789"},
      {"full field ignores insertion anywhere", "1234567890123456789[7", "1234567890123456789"},
      {"backspace", "123-", "12"},
      {"backspace at the start", "12[-", "12"},
      {"delete", "123<<x", "13"},
      {"delete at the end", "123x", "123"},
      {"home inserts in front", "23[1", "123"},
      {"end after home", "13[]5", "135"},
      {"left and right", "13<2>4", "1234"},
      {"left stops at the start", "2<<<<1", "12"},
      {"right stops at the end", "1>>>2", "12"},
      {"backspace then typing after the limit", "1234567890123456789-A", "123456789012345678A"},
      {"blanks and signs", " +5", " +5"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    Opened dialog;
    dialog.view.handle(keyDown(vk::Tab));
    dialog.view.handle(keyDown(vk::Tab));  // the first edit field
    for (const char* p = c.input; *p != '\0'; ++p) {
      switch (*p) {
        case '<': dialog.view.handle(keyDown(vk::Left)); break;
        case '>': dialog.view.handle(keyDown(vk::Right)); break;
        case '[': dialog.view.handle(keyDown(vk::Home)); break;
        case ']': dialog.view.handle(keyDown(vk::End)); break;
        case '-': dialog.view.handle(keyDown(vk::Back)); break;
        case 'x': dialog.view.handle(keyDown(vk::Delete)); break;
        default: dialog.view.handle(character(*p)); break;
      }
    }
    EXPECT_EQ(dialog.view.text(20, 19), c.expected);
    EXPECT_EQ(dialog.view.text(21, 19), "");
    EXPECT_TRUE(dialog.recorder.commands.empty());
  }
}

// The caret: a column of black as tall as the dialog font inside the field.
int caretColumn(const platform::Surface& surface, int left, int top, int right, int bottom) {
  const int height = platform::metrics(platform::Font::Small).height;
  for (int x = left; x < right; ++x) {
    int run = 0;
    for (int y = top; y < bottom; ++y) {
      run = surface.pixel(x, y) == 0 ? run + 1 : 0;
      if (run == height) return x;
    }
  }
  return -1;
}

TEST(Dialog, EditFieldScrollsToKeepTheCaretInView) {
  Opened dialog;
  const int left = dialog.view.left() + 3 + platform::dialogUnitsToPixelsX(197);
  const int top = dialog.view.top() + 3 + 19 + platform::dialogUnitsToPixelsY(12);
  const int right = left + platform::dialogUnitsToPixelsX(40);
  const int bottom = top + platform::dialogUnitsToPixelsY(14);
  const std::string wide(19, 'W');
  ASSERT_GT(platform::textWidth(platform::Font::Small, wide), right - left);
  dialog.view.typeText(20, wide);

  // Home shows the start, End the end; Left from the end moves the caret one
  // character back without scrolling.
  const uint32_t keys[] = {0, vk::Home, vk::End, vk::Left};
  int previous = -1;
  for (uint32_t key : keys) {
    if (key != 0) dialog.view.handle(keyDown(key));
    platform::Surface surface(ClientWidth, ClientHeight, Backdrop);
    dialog.view.draw(surface);
    const int caret = caretColumn(surface, left + 2, top + 2, right - 2, bottom - 2);
    SCOPED_TRACE(key);
    ASSERT_GE(caret, left + 2);
    ASSERT_LT(caret, right - 2);
    if (key == vk::Home) {
      EXPECT_LT(caret, left + 6);
    } else if (key == vk::Left) {
      EXPECT_EQ(caret, previous - platform::textWidth(platform::Font::Small, "W"));
    } else {
      EXPECT_GT(caret, right - 8);
    }
    previous = caret;
  }
}

TEST(Dialog, CharactersOnlyReachAFocusedEditField) {
  Opened dialog;
  dialog.view.handle(character('7'));  // focus on a check box
  dialog.view.handle(character(' '));
  EXPECT_EQ(dialog.view.text(20, 19), "");
  EXPECT_FALSE(dialog.view.isChecked(10));
  EXPECT_TRUE(dialog.recorder.commands.empty());
  dialog.view.handle(keyDown(vk::Tab));
  dialog.view.handle(keyDown(vk::Tab));
  dialog.view.handle(keyDown(vk::Space));  // in an edit field Space is typing, not a press
  dialog.view.handle(character('\x01'));
  dialog.view.handle(character('\x7F'));
  EXPECT_EQ(dialog.view.text(20, 19), "");
  EXPECT_TRUE(dialog.recorder.commands.empty());
}

TEST(Dialog, ScriptHelpersActAsTheUserWould) {
  Opened dialog;
  EXPECT_TRUE(dialog.view.clickCheckBox(10));
  EXPECT_TRUE(dialog.view.isChecked(10));
  EXPECT_TRUE(dialog.view.typeText(21, "123456789012345678901234"));
  EXPECT_EQ(dialog.view.text(21, 100), "1234567890123456789");
  EXPECT_EQ(dialog.view.text(21, 3), "123");
  // The caret stands after the typed text: typing goes on there.
  EXPECT_TRUE(dialog.view.typeText(20, "4"));
  dialog.view.handle(character('2'));
  EXPECT_EQ(dialog.view.text(20, 19), "42");
  EXPECT_FALSE(dialog.view.clickCheckBox(20));  // no check box of that id
  EXPECT_FALSE(dialog.view.typeText(10, "1"));
  EXPECT_FALSE(dialog.view.pressButton(10));
  EXPECT_FALSE(dialog.view.pressButton(99));
  EXPECT_TRUE(dialog.view.pressButton(31));
  dialog.view.cancel();
  EXPECT_EQ(dialog.recorder.commands, (std::vector<int>{10, 31, platform::IdCancel}));
  EXPECT_TRUE(dialog.view.finished());
  EXPECT_EQ(dialog.view.result(), platform::IdCancel);
}

TEST(Dialog, HandleReadsAndWritesControls) {
  Opened dialog;
  dialog.view.setText(20, "abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(dialog.view.text(20, 100), "abcdefghijklmnopqrs");
  dialog.view.setText(10, "Renamed");
  EXPECT_EQ(dialog.view.text(10, 100), "Renamed");
  dialog.view.setChecked(31, true);  // not a check box
  EXPECT_FALSE(dialog.view.isChecked(31));
  EXPECT_FALSE(dialog.view.isChecked(777));
  EXPECT_EQ(dialog.view.text(777, 19), "");
  dialog.view.setText(777, "x");  // no such control: nothing happens
}

TEST(Dialog, MouseClicksOnControls) {
  Opened dialog;
  const int originX = dialog.view.left() + 3;
  const int originY = dialog.view.top() + 3 + 19;
  auto at = [&](int unitsX, int unitsY) {
    return mouseDown(originX + platform::dialogUnitsToPixelsX(unitsX),
                     originY + platform::dialogUnitsToPixelsY(unitsY));
  };
  dialog.view.handle(at(5, 5));     // check box 10
  dialog.view.handle(at(150, 60));  // inside the group box, on nothing
  dialog.view.handle(at(200, 15));  // edit field 20 takes the focus
  dialog.view.handle(character('8'));
  dialog.view.handle(at(200, 76));  // "Start..."
  EXPECT_EQ(dialog.recorder.commands, (std::vector<int>{10, 31}));
  EXPECT_TRUE(dialog.view.isChecked(10));
  EXPECT_EQ(dialog.view.text(20, 19), "8");
  // A click before the text's middle puts the caret in front of it.
  dialog.view.handle(at(198, 15));
  dialog.view.handle(character('1'));
  EXPECT_EQ(dialog.view.text(20, 19), "18");
  // The close box at the caption's right end sends Cancel.
  const int right = dialog.view.left() + dialog.view.pixelWidth();
  dialog.view.handle(mouseDown(right - 3 - 2 - 8, dialog.view.top() + 3 + 8));
  EXPECT_EQ(dialog.recorder.commands.back(), platform::IdCancel);
  EXPECT_TRUE(dialog.view.finished());
}

TEST(Dialog, WithoutCaptionAPlainFrame) {
  DialogTemplate source;
  source.hasCaption = false;
  source.width = 189;
  source.height = 163;
  platform::Bitmap splash{20, 10, std::vector<platform::Colour>(200, platform::rgb(200, 0, 0))};
  ControlTemplate picture = control(-1, ControlKind::Picture, "", 7, 7, 175, 82, false);
  picture.picture = &splash;
  ControlTemplate version = control(1006, ControlKind::StaticText, "Zandrix  (version 1.0)", 7, 94,
                                    174, 8, false);
  version.align = platform::TextAlign::Centre;
  source.controls = {control(1004, ControlKind::PushButton, "Lands", 45, 107, 100, 14), picture,
                     version};
  Recorder recorder;
  DialogView view(source, recorder, 300, 300);
  view.start();
  EXPECT_EQ(view.pixelHeight(), platform::dialogUnitsToPixelsY(163) + 6);
  platform::Surface surface(300, 300, Backdrop);
  view.draw(surface);
  EXPECT_EQ(findColour(surface, platform::rgb(0, 0, 128)).first, -1);  // no caption bar
  // The picture lands at the control's origin, at its own size.
  const auto [x, y] = findColour(surface, platform::rgb(200, 0, 0));
  EXPECT_EQ(x, view.left() + 3 + platform::dialogUnitsToPixelsX(7));
  EXPECT_EQ(y, view.top() + 3 + platform::dialogUnitsToPixelsY(7));
  EXPECT_EQ(surface.pixel(x + 19, y + 9), platform::rgb(200, 0, 0));
  EXPECT_NE(surface.pixel(x + 20, y + 9), platform::rgb(200, 0, 0));
  // The centred text is centred in its control.
  const int textLeft = view.left() + 3 + platform::dialogUnitsToPixelsX(7);
  const int textRight = textLeft + platform::dialogUnitsToPixelsX(174);
  int inkLeft = 300, inkRight = -1;
  const int rowTop = view.top() + 3 + platform::dialogUnitsToPixelsY(94);
  for (int row = rowTop; row < rowTop + 13; ++row) {
    for (int column = textLeft; column < textRight; ++column) {
      if (surface.pixel(column, row) != 0) continue;
      inkLeft = std::min(inkLeft, column);
      inkRight = std::max(inkRight, column);
    }
  }
  ASSERT_LE(inkLeft, inkRight);
  EXPECT_LE(std::abs((inkLeft - textLeft) - (textRight - 1 - inkRight)), 2);
  // Esc still cancels; the first button has the focus.
  view.handle(keyDown(vk::Space));
  view.handle(keyDown(vk::Escape));
  EXPECT_EQ(recorder.commands, (std::vector<int>{1004, platform::IdCancel}));
}

// Pictures to look at: the fixture dialog with its focus in an edit field,
// and a Yes/No box, over the game's menu green.
TEST(ModalPictures, DialogAndBoxDrawInsideTheArea) {
  platform::Surface surface(ClientWidth, ClientHeight, Backdrop);
  Opened dialog;
  dialog.view.clickCheckBox(10);
  dialog.view.typeText(21, "2");
  dialog.view.typeText(20, "12345678901234567");
  dialog.view.draw(surface);
  platform::Surface crop(dialog.view.pixelWidth(), dialog.view.pixelHeight());
  crop.copyFrom(surface, dialog.view.left(), dialog.view.top(), crop.width(), crop.height(), 0, 0);
  EXPECT_TRUE(zandrix::testing::writePng(crop, zandrix::testing::picturePath("dialog.png"), 3));

  platform::Surface boxSurface(ClientWidth, ClientHeight, Backdrop);
  MessageBoxView box("Do you want to save the game ?\nThe saved game is overwritten.", "Zandrix",
                     BoxButtons::YesNo, ClientWidth, ClientHeight);
  box.draw(boxSurface);
  EXPECT_TRUE(zandrix::testing::writePng(boxSurface, zandrix::testing::picturePath("box.png"), 2));
  platform::Surface boxCrop(260, 120);
  boxCrop.copyFrom(boxSurface, 192, 192, 260, 120, 0, 0);
  EXPECT_TRUE(zandrix::testing::writePng(boxCrop, zandrix::testing::picturePath("box-detail.png"), 4));
  // Everything drawn lies inside the dialog's rectangle.
  for (int y = 0; y < ClientHeight; ++y) {
    for (int x = 0; x < 644; ++x) {
      const bool inside = x >= dialog.view.left() && x < dialog.view.left() + dialog.view.pixelWidth() &&
                          y >= dialog.view.top() && y < dialog.view.top() + dialog.view.pixelHeight();
      if (!inside) {
        ASSERT_EQ(surface.pixel(x, y), Backdrop) << x << "," << y;
      }
    }
  }
}

}  // namespace
