/*
 * Turns key and pad presses into actions by way of one constant table, which gives each action its
 * settings name, caption, place of use and default binding. Bindings start as a copy of those
 * defaults; parseBindings lays the settings lines over them, and bindKey, bindButton and
 * restoreDefault change them afterwards. bindingLines compares the result with the same table and
 * writes the differences in the form parseBindings reads. For an event, matches asks
 * pressedPadButton first and then searches either the action's buttons or its keys, not both. The
 * functions keep no state of their own: the caller owns the Bindings and passes them in.
 */
#include "game/shell/bindings.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/gui/pad_keys.h"

namespace zandrix {

namespace {

using platform::PadButton;
namespace vk = platform::vk;

// Where an action is read: in play, in the menus and screens over it, or both.
constexpr unsigned InPlay = 1;
// These are bits, so that an action read in both places carries InPlay | InMenus = 3 and
// sharesPlace can compare two actions with a single &.
constexpr unsigned InMenus = 2;

struct ActionEntry {
  Action action;
  std::string_view name;
  std::string_view caption;
  unsigned where;
  ActionBinding defaults;
};

constexpr BoundKey key(uint32_t code) { return {code, false}; }
constexpr BoundKey ctrl(uint32_t code) { return {code, true}; }
constexpr int button(PadButton b) { return static_cast<int>(b); }

// Slots left out stay empty, and an action with one key has it in the first slot, the order packed
// keeps later.
constexpr ActionBinding keys(BoundKey first, BoundKey second = {}, int firstButton = NoButton,
                   int secondButton = NoButton) {
  ActionBinding binding;
  binding.keys = {first, second};
  binding.buttons = {firstButton, secondButton};
  return binding;
}

// The game's own keys and the pad's buttons as the pad mapping has always
// sent them. "menu" opens the menu in play; in a menu it goes back, as "back"
// does, which is why the two may share keys.
constexpr ActionEntry actionTable[] = {
      {Action::Left, "left", "Left", InPlay | InMenus, keys(key(vk::Left), {}, button(PadButton::Left))},
      {Action::Right, "right", "Right", InPlay | InMenus, keys(key(vk::Right), {}, button(PadButton::Right))},
      {Action::Up, "up", "Up", InPlay | InMenus, keys(key(vk::Up), {}, button(PadButton::Up))},
      {Action::Down, "down", "Down", InPlay | InMenus, keys(key(vk::Down), {}, button(PadButton::Down))},
      {Action::Fire, "fire", "Fire", InPlay, keys(key(vk::Return), {}, button(PadButton::South))},
      {Action::Bomb, "bomb", "Set/detonate bomb", InPlay,
       keys(key(vk::Space), {}, button(PadButton::West), button(PadButton::East))},
      {Action::Menu, "menu", "Pause/Menu", InPlay | InMenus, keys(key(vk::Escape), {}, button(PadButton::Start))},
      {Action::Help, "help", "Help", InPlay | InMenus, keys(key(vk::F1), {}, button(PadButton::Back))},
      {Action::PlayChoice, "play_choice", "Assisted/classic play", InPlay, keys(key(vk::F2))},
      {Action::ShowMeHow, "show_me_how", "Show me how", InPlay, keys(key(vk::F3))},
      {Action::KeepReplay, "keep_replay", "Keep replay", InPlay | InMenus, keys(key(vk::F5))},
      {Action::Undo, "undo", "Undo", InPlay, keys(key(vk::Back), ctrl('Z'), button(PadButton::North))},
      {Action::Redo, "redo", "Redo", InPlay, keys(ctrl('Y'), {}, button(PadButton::RightShoulder))},
      {Action::Mute, "mute", "Sound on/off", InPlay | InMenus, keys(key('M'), {}, button(PadButton::LeftShoulder))},
      {Action::VolumeDown, "volume_down", "Softer", InPlay | InMenus, keys(key(vk::OemMinus), key(vk::Subtract))},
      {Action::VolumeUp, "volume_up", "Louder", InPlay | InMenus, keys(key(vk::OemPlus), key(vk::Add))},
      {Action::LevelSelect, "level_select", "Level select", InPlay, keys({})},
      {Action::Hint, "hint", "Hint", InPlay, keys(key('H'))},
      {Action::Restart, "restart", "Restart level", InPlay, keys(key('R'))},
      {Action::Ok, "ok", "OK (menus)", InMenus,
       keys(key(vk::Return), key(vk::Space), button(PadButton::South))},
      {Action::Back, "back", "Back (menus)", InMenus,
       keys(key(vk::Escape), {}, button(PadButton::East), button(PadButton::West))},
};
// ActionCount is counted from Action::Back, so Back must stay the last enumerator; an action added
// before it fails here until it has its row.
static_assert(std::size(actionTable) == ActionCount);

// The size alone would let two swapped rows through, and entryOf would then give one action the
// name and defaults of another.
constexpr bool inActionOrder() {
  for (size_t i = 0; i < ActionCount; ++i) {
    if (static_cast<size_t>(actionTable[i].action) != i) return false;
  }
  return true;
}
static_assert(inActionOrder(), "the table is indexed by Action");

const ActionEntry& entryOf(Action action) { return actionTable[static_cast<size_t>(action)]; }

// Tells whether one press could reach both actions. Fire (1) and Ok (2) have no bit in common, so
// both may hold Return; Left (3) and Ok (2) share the menus. An action does not share with itself,
// so bindKey's loop over the others passes over the action being bound.
bool sharesPlace(Action a, Action b) {
  if (a == b) return false;
  const bool menuAndBack = (a == Action::Menu && b == Action::Back) || (a == Action::Back && b == Action::Menu);
  return !menuAndBack && (entryOf(a).where & entryOf(b).where) != 0;
}

// The carriage return is trimmed too, because parseBindings cuts at the newline alone and a line
// ending in both would keep it. The result is a view into the caller's text and lives no longer
// than that.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Up to BindingSlots comma-separated words; false when there are more, or
// one of them is empty.
bool splitWords(std::string_view value, std::array<std::string_view, BindingSlots>& words, size_t& count) {
  count = 0;
  value = trimmed(value);
  // An empty value succeeds with no words, which is how a line unbinds an action.
  if (value.empty()) return true;
  while (count < BindingSlots) {
    const auto comma = value.find(',');
    words[count] = trimmed(value.substr(0, comma));
    // Refuses "A," and ",A" alike: after the comma of "A," the rest is empty, and the next round
    // ends here.
    if (words[count].empty()) return false;
    ++count;
    if (comma == std::string_view::npos) return true;
    value.remove_prefix(comma + 1);
  }
  // Reached when both slots are full and a comma still followed the second word, as in "A,B,C".
  return false;
}

std::optional<int> buttonOfName(std::string_view word) {
  const std::optional<PadButton> found = platform::padButtonOfName(word);
  if (!found) return std::nullopt;
  return static_cast<int>(*found);
}

// The words read as keys or buttons into `items`; false, leaving them, when
// one names nothing or one is there twice.
template <typename Item, typename Read>
bool readWords(const std::array<std::string_view, BindingSlots>& words, size_t count, Item none, Read read,
               std::array<Item, BindingSlots>& items) {
  std::array<Item, BindingSlots> read_{};
  read_.fill(none);
  for (size_t i = 0; i < count; ++i) {
    const std::optional<Item> item = read(words[i]);
    // Looks for the item among the i slots already read. "Z,Z" is refused, while "Z,Ctrl+Z"
    // passes, since BoundKey's comparison includes control.
    if (!item || std::find(read_.begin(), read_.begin() + i, *item) != read_.begin() + i) return false;
    read_[i] = *item;
  }
  // Stored only once every word has been read, so a bad second word cannot leave half a binding
  // behind.
  items = read_;
  return true;
}

template <typename Item>
std::string joined(const std::array<Item, BindingSlots>& items, std::string (*name)(Item), std::string_view between) {
  std::string text;
  for (const Item& item : items) {
    const std::string word = name(item);
    // Skipping empty names keeps separators from standing beside an empty slot.
    if (word.empty()) continue;
    if (!text.empty()) text += between;
    text += word;
  }
  return text;
}

std::string buttonName(int value) {
  if (value < 0 || value >= static_cast<int>(platform::PadButtonCount)) return {};
  return std::string(platform::padButtonName(static_cast<PadButton>(value)));
}

// Empty slots last, so that "Left or A" reads from the first.
template <typename Item>
void packed(std::array<Item, BindingSlots>& items, Item none) {
  size_t kept = 0;
  for (size_t i = 0; i < BindingSlots; ++i) {
    // kept never runs ahead of i, so the swap moves a filled slot forward and an empty one back:
    // {none, A} becomes {A, none}, and the order of filled slots holds.
    if (!(items[i] == none)) std::swap(items[kept++], items[i]);
  }
}

}  // namespace

Bindings defaultBindings() {
  Bindings bindings;
  for (const ActionEntry& entry : actionTable) bindings.of(entry.action) = entry.defaults;
  return bindings;
}

// The button of a pad's key that arrived as a key message, which carries no
// button: the key the pad mapping sends for it in the main window. East and
// West both send Space; East stands for both.
int pressedPadButton(const platform::InputEvent& event) {
  if (event.padButton != platform::InputEvent::NoPadButton) return event.padButton;
  // Without this test the keyboard's own Return would be read as the pad's South and looked up
  // among the buttons.
  if ((event.modifiers & platform::modifier::Pad) == 0) return NoButton;
  switch (event.key) {
    case vk::Up: return button(PadButton::Up);
    case vk::Down: return button(PadButton::Down);
    case vk::Left: return button(PadButton::Left);
    case vk::Right: return button(PadButton::Right);
    case vk::Return: return button(PadButton::South);
    case vk::Space: return button(PadButton::East);
    case vk::Escape: return button(PadButton::Start);
    case vk::F1: return button(PadButton::Back);
    case vk::Back: return button(PadButton::North);
    case 'Y': return button(PadButton::RightShoulder);
    case 'M': return button(PadButton::LeftShoulder);
    default: return NoButton;
  }
}

std::string_view actionName(Action action) { return entryOf(action).name; }
std::string_view actionCaption(Action action) { return entryOf(action).caption; }

std::optional<Action> actionOfName(std::string_view name) {
  for (const ActionEntry& entry : actionTable) {
    if (entry.name == name) return entry.action;
  }
  return std::nullopt;
}

std::string boundKeyName(BoundKey key) {
  const std::string name = platform::keyName(key.key);
  // Checked before the prefix is added, so that an empty slot does not come out as a bare "Ctrl+".
  if (name.empty()) return {};
  return key.control ? "Ctrl+" + name : name;
}

std::optional<BoundKey> boundKeyOfName(std::string_view name) {
  BoundKey bound;
  constexpr std::string_view ctrlPrefix = "Ctrl+";
  // The name must be longer than the prefix: "Ctrl+Z" becomes Z with control set, while "Ctrl+"
  // alone goes to keyOfName whole.
  if (name.size() > ctrlPrefix.size() && name.substr(0, ctrlPrefix.size()) == ctrlPrefix) {
    bound.control = true;
    name.remove_prefix(ctrlPrefix.size());
  }
  bound.key = platform::keyOfName(name);
  if (bound.key == 0) return std::nullopt;
  return bound;
}

std::string bindingText(const Bindings& bindings, Action action) {
  const std::string text = joined(bindings.of(action).keys, &boundKeyName, " or ");
  return text.empty() ? "nothing" : text;
}

std::string padBindingText(const Bindings& bindings, Action action) {
  return joined(bindings.of(action).buttons, &buttonName, " or ");
}

Bindings parseBindings(std::string_view lines) {
  Bindings bindings = defaultBindings();
  while (!lines.empty()) {
    const auto end = lines.find('\n');
    const std::string_view line = trimmed(lines.substr(0, end));
    // The last line needs its own case: npos + 1 wraps to 0, and substr(0) would hand back the
    // same text for ever.
    lines = end == std::string_view::npos ? std::string_view{} : lines.substr(end + 1);
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = trimmed(line.substr(0, equals));
    const std::string_view value = line.substr(equals + 1);
    // Five characters are the prefix, its dot and at least one letter of the action, so name[3]
    // and substr(4) stay in range; "key.left" gives "left".
    if (name.size() < 5 || name[3] != '.') continue;
    const std::optional<Action> action = actionOfName(name.substr(4));
    if (!action) continue;
    std::array<std::string_view, BindingSlots> words;
    size_t count = 0;
    if (!splitWords(value, words, count)) continue;
    if (name.substr(0, 4) == "key.") {
      // The result may be dropped, because readWords leaves the earlier binding in place when it
      // fails. The words are stored without taking them from other actions; bindingLines also
      // writes the actions that lost a key, so their own lines restore that.
      readWords(words, count, BoundKey{}, &boundKeyOfName, bindings.of(*action).keys);
    } else if (name.substr(0, 4) == "pad.") {
      readWords(words, count, NoButton, &buttonOfName, bindings.of(*action).buttons);
    }
  }
  return bindings;
}

std::string bindingLines(const Bindings& bindings) {
  std::string lines;
  for (const ActionEntry& entry : actionTable) {
    const ActionBinding& now = bindings.of(entry.action);
    // Keys and buttons are compared apart, so changing one does not freeze the other's defaults in
    // the settings. An action stripped of its keys gives an empty value, which reads back as
    // unbound.
    if (now.keys != entry.defaults.keys)
      lines += "key." + std::string(entry.name) + "=" + joined(now.keys, &boundKeyName, ",") + "\n";
    if (now.buttons != entry.defaults.buttons)
      lines += "pad." + std::string(entry.name) + "=" + joined(now.buttons, &buttonName, ",") + "\n";
  }
  return lines;
}

bool matches(const Bindings& bindings, const platform::InputEvent& event, Action action) {
  using Kind = platform::InputEvent::Kind;
  if (event.kind != Kind::KeyDown && event.kind != Kind::KeyUp) return false;
  const ActionBinding& binding = bindings.of(action);
  // A pad press is settled by the buttons alone; the key it arrived with is not tried, or a
  // rebound button would still do its old work.
  if (const int pressed = pressedPadButton(event); pressed != NoButton) {
    return std::find(binding.buttons.begin(), binding.buttons.end(), pressed) != binding.buttons.end();
  }
  const bool control = (event.modifiers & platform::modifier::Control) != 0;
  return std::any_of(binding.keys.begin(), binding.keys.end(), [&](const BoundKey& bound) {
    // An empty slot has key 0 and must not match an event whose key is 0.
    return bound.key != 0 && bound.key == event.key && (!bound.control || control);
  });
}

std::optional<Action> gameKeyAction(const Bindings& bindings, const platform::InputEvent& event) {
  // The order decides when a key is bound to two of these actions: the first one listed wins.
  for (Action action : {Action::Left, Action::Right, Action::Up, Action::Down, Action::Fire, Action::Bomb}) {
    if (matches(bindings, event, action)) return action;
  }
  return std::nullopt;
}

// Clears the key elsewhere before setting it here. Space bound to Fire is taken from Bomb, which
// is read in play, but stays with Ok, which is read in menus. An empty key takes nothing from
// others and just clears the slot.
void bindKey(Bindings& bindings, Action action, size_t slot, BoundKey key) {
  if (slot >= BindingSlots) return;
  for (const ActionEntry& entry : actionTable) {
    if (!sharesPlace(action, entry.action) || key.key == 0) continue;
    auto& other = bindings.of(entry.action).keys;
    std::replace(other.begin(), other.end(), key, BoundKey{});
    packed(other, BoundKey{});
  }
  auto& own = bindings.of(action).keys;
  // Removes the key from the action's other slot, so that it moves instead of standing twice. With
  // {Back, Ctrl+Z}, binding Ctrl+Z to slot 0 leaves {Ctrl+Z, none}.
  std::replace(own.begin(), own.end(), key, BoundKey{});
  own[slot] = key;
  // A key set in slot 1 while slot 0 is empty ends up in slot 0, so callers should read the slots
  // again afterwards.
  packed(own, BoundKey{});
}

void bindButton(Bindings& bindings, Action action, size_t slot, int button) {
  if (slot >= BindingSlots) return;
  // An unknown value is refused before any other action loses a button; NoButton passes, to clear
  // the slot.
  if (button != NoButton && (button < 0 || button >= static_cast<int>(platform::PadButtonCount))) return;
  for (const ActionEntry& entry : actionTable) {
    if (!sharesPlace(action, entry.action) || button == NoButton) continue;
    auto& other = bindings.of(entry.action).buttons;
    std::replace(other.begin(), other.end(), button, NoButton);
    packed(other, NoButton);
  }
  auto& own = bindings.of(action).buttons;
  std::replace(own.begin(), own.end(), button, NoButton);
  own[slot] = button;
  packed(own, NoButton);
}

void restoreDefault(Bindings& bindings, Action action) {
  const ActionBinding& defaults = entryOf(action).defaults;
  // Emptied first, or a player's second key would survive where the defaults have only one.
  bindings.of(action) = ActionBinding{};
  for (size_t slot = 0; slot < BindingSlots; ++slot) {
    if (defaults.keys[slot].key != 0) bindKey(bindings, action, slot, defaults.keys[slot]);
    if (defaults.buttons[slot] != NoButton) bindButton(bindings, action, slot, defaults.buttons[slot]);
  }
}

// Pad buttons do not count: an action with a button but no key is still unbound.
bool unbound(const Bindings& bindings, Action action) {
  const auto& keys = bindings.of(action).keys;
  return std::all_of(keys.begin(), keys.end(), [](const BoundKey& key) { return key.key == 0; });
}

}  // namespace zandrix
