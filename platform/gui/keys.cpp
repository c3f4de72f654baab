/*
 * Translates between key codes and their written names in both directions, over one shared table
 * and without any state. keyOfName tries the table, then the function keys, then a single letter
 * or digit, then two hex digits. keyName asks in the same order, so for codes 1 to 0xFF the name
 * it writes reads back as the same code.
 */
#include "platform/gui/keys.h"

#include <cstdio>

namespace platform {

namespace {

struct NamedKey {
  std::string_view name;
  uint32_t code;
};

// The first name of a code is the one keyName gives.
constexpr NamedKey namedKeys[] = {
    {"Left", vk::Left},       {"Right", vk::Right},
    {"Up", vk::Up},           {"Down", vk::Down},
    {"Space", vk::Space},     {"Enter", vk::Return},
    {"Esc", vk::Escape},      {"Tab", vk::Tab},
    {"Backspace", vk::Back},  {"Delete", vk::Delete},
    {"Home", vk::Home},       {"End", vk::End},
    {"PageUp", 0x21},         {"PageDown", 0x22},
    {"Insert", 0x2D},         {"Minus", vk::OemMinus},
    {"Plus", vk::OemPlus},    {"NumMinus", vk::Subtract},
    {"NumPlus", vk::Add},     {"LeftBracket", vk::OemOpenBracket},
    {"RightBracket", vk::OemCloseBracket},
};

// 0x70 + 11 = 0x7B.
constexpr uint32_t F12 = vk::F1 + 11;

// Folds A to Z alone, whatever the locale; other bytes must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "F1".."F12".
uint32_t functionKeyOfName(std::string_view name) {
  // A lone "F" is turned away here, so that keyOfName goes on to read it as the letter.
  if (name.size() < 2 || name.size() > 3 || (name[0] != 'F' && name[0] != 'f')) return 0;
  int number = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  // The test for a leading zero keeps out "F01", which would otherwise count as 1.
  if (number < 1 || number > 12 || name[1] == '0') return 0;
  return vk::F1 + static_cast<uint32_t>(number - 1);
}

}  // namespace

uint32_t keyOfName(std::string_view name) {
  for (const NamedKey& named : namedKeys) {
    if (equalsIgnoringCase(name, named.name)) return named.code;
  }
  if (const uint32_t function = functionKeyOfName(name)) return function;
  if (name.size() == 1) {
    const char c = name[0];
    // A letter's code is its capital: 'a' gives 0x41.
    if (c >= 'a' && c <= 'z') return static_cast<uint32_t>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<uint32_t>(c);
    return 0;
  }
  if (name.size() == 4 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
    const int high = hexDigit(name[2]);
    const int low = hexDigit(name[3]);
    if (high < 0 || low < 0) return 0;
    // "0x2d" gives 2 * 16 + 13 = 45, the code of Insert. "0x00" gives 0, the same answer as no
    // key.
    return static_cast<uint32_t>(high * 16 + low);
  }
  return 0;
}

std::string keyName(uint32_t key) {
  if (key == 0 || key > 0xFF) return {};
  for (const NamedKey& named : namedKeys) {
    if (named.code == key) return std::string(named.name);
  }
  if (key >= vk::F1 && key <= F12) return "F" + std::to_string(key - vk::F1 + 1);
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
  char hex[8];
  // Padded to two digits because keyOfName takes exactly four characters: 5 becomes "0x05".
  std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(key));
  return hex;
}

}  // namespace platform
