// The bindings table: its text form in the settings file, the keys it takes
// from each other, and how a key or a pad's button is matched.
#include "game/shell/bindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/gui/pad_keys.h"
#include "platform/sound_settings.h"

namespace zandrix {
namespace {

namespace vk = platform::vk;
using platform::InputEvent;
using platform::PadButton;

// The event's kind and pad button keep the defaults of InputEvent. That is enough here, because
// the tests hand the event straight to matches() and gameKeyAction() and not through the window
// procedure.
InputEvent keyDown(uint32_t key, uint32_t modifiers = 0) {
  InputEvent event;
  event.key = key;
  event.modifiers = modifiers;
  return event;
}

// A pad's press carries both its button and a key, marked by the Pad modifier. The tests choose
// the two so that a match made by the key can be told from one made by the button.
InputEvent padDown(PadButton button, uint32_t key) {
  InputEvent event = keyDown(key, platform::modifier::Pad);
  event.padButton = static_cast<int>(button);
  return event;
}

// Kept lines tell only what differs from the defaults, so the defaults write an empty text and an
// empty text reads back as the defaults. The loop takes each action to its name and back: two
// actions sharing one name would fail for one of them.
TEST(Bindings, TheDefaultsAreTheGamesOwnKeysAndWriteNoLine) {
  const Bindings defaults = defaultBindings();
  EXPECT_EQ(bindingLines(defaults), "");
  EXPECT_EQ(parseBindings(""), defaults);
  EXPECT_EQ(bindingText(defaults, Action::Left), "Left");
  EXPECT_EQ(bindingText(defaults, Action::Undo), "Backspace or Ctrl+Z");
  EXPECT_EQ(bindingText(defaults, Action::VolumeUp), "Plus or NumPlus");
  EXPECT_EQ(bindingText(defaults, Action::LevelSelect), "nothing");
  EXPECT_EQ(padBindingText(defaults, Action::Bomb), "West or East");
  for (size_t i = 0; i < ActionCount; ++i) {
    const auto action = static_cast<Action>(i);
    EXPECT_EQ(actionOfName(actionName(action)), action) << actionName(action);
  }
}

// Four kinds of change go through the text form: a replaced first key, a second key with Control,
// a pad button, and an action left with nothing. The whole table is compared after reading back,
// so an action that was not touched must come back unchanged too.
TEST(Bindings, KeptLinesReadBackAsWritten) {
  Bindings bindings = defaultBindings();
  bindKey(bindings, Action::Left, 0, {'A', false});
  // Slot 1 is the second key, so the action's own H stays in slot 0 and the line becomes
  // "H,Ctrl+F12". The function keys' codes follow one another, which makes F1 + 11 the code of
  // F12.
  bindKey(bindings, Action::Hint, 1, {vk::F1 + 11, true});
  bindButton(bindings, Action::Fire, 0, static_cast<int>(PadButton::North));
  // An action without keys has to be written as a line with an empty value. If its line were left
  // out, reading the text back would give the action its default keys again.
  bindings.of(Action::Restart) = ActionBinding{};
  const std::string lines = bindingLines(bindings);
  EXPECT_EQ(parseBindings(lines), bindings) << lines;
  EXPECT_NE(lines.find("key.left=A\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("key.restart=\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("key.hint=H,Ctrl+F12\n"), std::string::npos) << lines;
}

// A line that makes no sense leaves its action as it was.
TEST(Bindings, BadLinesAreIgnored) {
  const char* bad[] = {
      "key.left",                    // no value
      "key.nosuch=A",                // no such action
      "keys.left=A",                 // no such kind
      "key.=A",
      "key.left=A,D,W",              // three keys
      "key.left=A,A",                // the same key twice
      "key.left=A,",                 // an empty word
      "key.left=Nonsense",           // no such key
      "key.left=0x1G",
      "key.left=Ctrl+",
      "key.left=0x100",
      "pad.fire=Enter",              // a key where a button goes
      "pad.fire=South,East,West",
      "pad.bomb=Trigger",
      "=A",
      "key.left=\xff\xfe",
  };
  // Each line is parsed alone and the result compared with the whole default table. A line taken
  // halfway, such as "key.left=A,D,W" keeping A and D, would fail here just as a wrongly accepted
  // one would.
  for (const char* line : bad) {
    EXPECT_EQ(parseBindings(line), defaultBindings()) << line;
  }
  // Spaces around the name and the keys and a carriage return at the end are dropped. The keys
  // keep the order in which they are written: "D , Right" gives D as the first key, though Right
  // is the default.
  const Bindings read = parseBindings("key.left=A\nkey.left=Nonsense\n  key.right = D , Right \r\n");
  EXPECT_EQ(bindingText(read, Action::Left), "A") << "a later bad line keeps the good one";
  EXPECT_EQ(bindingText(read, Action::Right), "D or Right");
}

// One press does one thing where it is read: a key bound anew is taken from
// the actions of the same place, and stays with those read elsewhere.
TEST(Bindings, AKeyBoundIsTakenFromTheActionsReadInTheSamePlace) {
  // One table goes through all the steps, so each expectation builds on the bindings before it.
  // Putting Enter in hint's slot 0 replaces H there and takes Enter from fire, which had no other
  // key.
  Bindings bindings = defaultBindings();
  bindKey(bindings, Action::Hint, 0, {vk::Return, false});
  EXPECT_EQ(bindingText(bindings, Action::Fire), "nothing") << "both are read in play";
  EXPECT_EQ(bindingText(bindings, Action::Ok), "Enter or Space") << "OK is read in the menus alone";
  bindKey(bindings, Action::Ok, 1, {'H', false});
  EXPECT_EQ(bindingText(bindings, Action::Hint), "Enter") << "hint is not read in the menus";
  EXPECT_EQ(bindingText(bindings, Action::Ok), "Enter or H");

  // Buttons follow the same rule as keys. Undo keeps North in slot 0 and gains West in slot 1, and
  // bomb, which had West or East, is left with East.
  bindButton(bindings, Action::Undo, 1, static_cast<int>(PadButton::West));
  EXPECT_EQ(padBindingText(bindings, Action::Bomb), "East");
  EXPECT_EQ(padBindingText(bindings, Action::Undo), "North or West");

  // Restoring fire takes Enter away from hint in the same way as binding it would. Hint does not
  // get its former H back: it is left with nothing until it is bound or restored itself.
  restoreDefault(bindings, Action::Fire);
  EXPECT_EQ(bindingText(bindings, Action::Fire), "Enter");
  EXPECT_EQ(bindingText(bindings, Action::Hint), "nothing") << "the default takes its key back";
}

// A key bound without Control matches whether Control is held or not, while one bound with Control
// needs it: Z alone is no undo, Ctrl+Z is. Shift held with Backspace makes no difference.
TEST(Bindings, MatchesKeysWithTheirControlAndPadsByTheirButton) {
  Bindings bindings = defaultBindings();
  // Pad presses are judged by their button. West matches both bomb and back, which can share it
  // because they are read in different places. Space under the Pad modifier but without a button
  // matches back and not OK, although Space is one of OK's keys, so such a key stands for the
  // pad's button and not for the keyboard's key.
  const struct {
    InputEvent event;
    Action action;
    bool matched;
  } cases[] = {
      {keyDown(vk::Left), Action::Left, true},
      {keyDown(vk::Left, platform::modifier::Control), Action::Left, true},  // as the game always took it
      {keyDown('Z'), Action::Undo, false},
      {keyDown('Z', platform::modifier::Control), Action::Undo, true},
      {keyDown(vk::Back, platform::modifier::Shift), Action::Undo, true},
      {padDown(PadButton::West, vk::Space), Action::Bomb, true},
      {padDown(PadButton::West, vk::Space), Action::Back, true},
      {padDown(PadButton::South, vk::Return), Action::Bomb, false},
      {padDown(PadButton::RightShoulder, 'Y'), Action::Redo, true},
      // A pad's key as a key message, without its button.
      {keyDown(vk::Space, platform::modifier::Pad), Action::Back, true},
      {keyDown(vk::Space, platform::modifier::Pad), Action::Ok, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matches(bindings, c.event, c.action), c.matched)
        << actionName(c.action) << " key " << c.event.key << " button " << c.event.padButton;
  }
  // Slot 0 held South, so this gives South away and takes West from bomb. South's press still
  // carries Return, which is fire's own key, and the last check shows that a press with a known
  // button does not fall back to its key.
  bindButton(bindings, Action::Fire, 0, static_cast<int>(PadButton::West));
  EXPECT_EQ(gameKeyAction(bindings, padDown(PadButton::West, vk::Space)), Action::Fire);
  EXPECT_FALSE(gameKeyAction(bindings, padDown(PadButton::South, vk::Return))) << "South was given away";
}

// The layer keeps the lines within bounds whatever the file holds.
TEST(BindingSettings, TheLayerKeepsBoundedLines) {
  // The settings hold the binding lines as plain text, and parseBindings() makes sense of them
  // later. Two lines for one action may both come in; the later one counts when they are read.
  platform::PlaySettings settings;
  EXPECT_TRUE(platform::readPlaySetting("key.left", "A", settings));
  EXPECT_TRUE(platform::readPlaySetting("key.left", "D", settings));
  EXPECT_EQ(bindingText(parseBindings(settings.bindings), Action::Left), "D") << "the later line is read";
  // The refused lines are an overlong name, an overlong value, a line break in either, and an
  // equals sign in the value. Kept lines are joined as "name=value" with a line break after each,
  // so such characters would make the text split differently when it is read again.
  const struct {
    std::string key;
    std::string value;
  } refused[] = {
      {"key." + std::string(60, 'a'), "A"},
      {"key.left", std::string(60, 'A')},
      {"key.le\nft", "A"},
      {"key.left", "A=B"},
      {"key.left", "A\nkey.right=B"},
  };
  for (const auto& line : refused) {
    // Fresh settings for each case, so that the empty text proves this very line was refused.
    platform::PlaySettings kept;
    platform::readPlaySetting(line.key, line.value, kept);
    EXPECT_EQ(kept.bindings, "") << line.key << "=" << line.value;
  }
  platform::PlaySettings many;
  // The 200 names all differ, so the bound cannot come from one line replacing another. None of
  // them is an action's name either: the layer counts lines without knowing which actions exist.
  for (int i = 0; i < 200; ++i) platform::readPlaySetting("key.a" + std::to_string(i), "A", many);
  EXPECT_EQ(std::count(many.bindings.begin(), many.bindings.end(), '\n'),
            static_cast<long>(platform::MaxBindingLines));
  // The lines of one settings file go to different places: the binding line is kept as text in the
  // play settings, while the lines around it set the kind of play, the speed and the sound.
  const platform::KeptPlay kept = platform::parseKeptPlay("play=assisted\nspeed=150\nkey.left=A\nmute=1\n");
  EXPECT_EQ(kept.assisted, true);
  EXPECT_EQ(kept.play.speedPercent, 150);
  EXPECT_EQ(kept.play.bindings, "key.left=A\n");
  EXPECT_TRUE(kept.sound.muted);
}

}  // namespace
}  // namespace zandrix
