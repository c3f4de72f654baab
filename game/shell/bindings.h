// The player's keys and pad buttons: every action of the game bound to up to
// two keys and up to two pad buttons. The defaults are the game's own keys,
// so that a player who changes nothing plays as always. The shell reads its
// input through the bindings; the rules never see them (they read the
// KeyTable, which a replay records), so a replay plays the same under any.
//
// Kept in the settings file as "key.ACTION=KEY[,KEY]" and
// "pad.ACTION=BUTTON[,BUTTON]" lines, only for the actions the player
// changed; KEY as the headless script names keys ("Left", "Enter", "A",
// "0xBA", with "Ctrl+" before it for a key held with Control), BUTTON as the
// pad mapping names buttons ("South", "LeftShoulder"); an empty value binds
// nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace zandrix {

enum class Action {
  Left, Right, Up, Down, Fire, Bomb, Menu, Help, PlayChoice, ShowMeHow, KeepReplay,
  Undo, Redo, Mute, VolumeDown, VolumeUp, LevelSelect, Hint, Restart,
  Ok, Back,
};
constexpr size_t ActionCount = static_cast<size_t>(Action::Back) + 1;

// A bound key: the key code, and Control held with it (Ctrl+Z).
struct BoundKey {
  uint32_t key = 0;
  bool control = false;
  bool operator==(const BoundKey&) const = default;
};
constexpr size_t BindingSlots = 2;
constexpr int NoButton = platform::InputEvent::NoPadButton;

struct ActionBinding {
  std::array<BoundKey, BindingSlots> keys{};
  std::array<int, BindingSlots> buttons{NoButton, NoButton};  // PadButton values
  bool operator==(const ActionBinding&) const = default;
};

struct Bindings {
  std::array<ActionBinding, ActionCount> actions{};
  const ActionBinding& of(Action action) const { return actions[static_cast<size_t>(action)]; }
  ActionBinding& of(Action action) { return actions[static_cast<size_t>(action)]; }
  bool operator==(const Bindings&) const = default;
};

Bindings defaultBindings();

// The settings file's name of an action ("left", "show_me_how") and the
// screen's caption ("Show me how").
std::string_view actionName(Action action);
std::string_view actionCaption(Action action);
std::optional<Action> actionOfName(std::string_view name);

// A key as the settings file writes it, "Ctrl+Z"; empty for none.
std::string boundKeyName(BoundKey key);
std::optional<BoundKey> boundKeyOfName(std::string_view name);

// The player's bindings for a prompt: "Left or A", "nothing" when unbound.
std::string bindingText(const Bindings& bindings, Action action);
// The pad's buttons for an action, "South" or "West or East"; empty when none.
std::string padBindingText(const Bindings& bindings, Action action);

// The bindings from the kept lines: the defaults, with each valid line's
// action bound as it says; a line that names no action, an unknown key or
// button, more than two of them or the same twice is ignored.
Bindings parseBindings(std::string_view lines);
// The lines of the actions that differ from the defaults.
std::string bindingLines(const Bindings& bindings);

// The pad's button of a key event, NoButton for the keyboard's. A pad's key
// that arrived as a key message carries no button: it is read from the key
// the pad mapping sends for each button in the main window (East and West
// both send Space; East stands for both).
int pressedPadButton(const platform::InputEvent& event);

// Whether the event (a key down or up) is one of the action's keys or, from
// a pad, one of its buttons. A key's Control must match a binding with
// Control; a binding without it takes the key whatever is held, as the
// game's keys always did.
bool matches(const Bindings& bindings, const platform::InputEvent& event, Action action);
// The action of the six game keys the event is, if any.
std::optional<Action> gameKeyAction(const Bindings& bindings, const platform::InputEvent& event);

// Binds a key or a button to slot `slot` of an action. The key or button is
// taken from every other action read in the same place (play, the menus),
// so that one press never does two things there.
void bindKey(Bindings& bindings, Action action, size_t slot, BoundKey key);
void bindButton(Bindings& bindings, Action action, size_t slot, int button);
// Gives an action its default keys and buttons back (taken from the others
// as bindKey takes them).
void restoreDefault(Bindings& bindings, Action action);
// An action with no key at all.
bool unbound(const Bindings& bindings, Action action);

}  // namespace zandrix
