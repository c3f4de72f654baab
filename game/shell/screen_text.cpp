// The texts of the shell's screens, fitted to the room they have.
#include <cctype>
#include <cstdio>

#include "game/shell/screens.h"

namespace zandrix {

namespace {

// No line of a screen holds more; a longer text (a damaged catalogue) is
// cut before it is measured, so that it costs no more than a screenful.
constexpr size_t LongestShownText = 2048;

}  // namespace

// Measured a character at a time: the fonts have no kerning, so a prefix
// is as wide as its characters together.
std::string fittedText(platform::Font font, const std::string& text, int width) {
  const std::string shown = text.substr(0, LongestShownText);
  if (shown.size() == text.size() && platform::textWidth(font, shown) <= width) return shown;
  const int room = width - platform::textWidth(font, "...");
  size_t fits = 0;
  int used = 0;
  while (fits < shown.size()) {
    const int next = platform::textWidth(font, std::string_view(&shown[fits], 1));
    if (used + next > room) break;
    used += next;
    ++fits;
  }
  std::string cut = shown.substr(0, fits);
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  return cut + "...";
}

// A word longer than the line is cut, so that every line fits.
std::vector<std::string> wrappedText(platform::Font font, const std::string& whole, int width) {
  const std::string text = whole.substr(0, LongestShownText);
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    const size_t space = text.find(' ', at);
    const std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
    at = space == std::string::npos ? text.size() : space + 1;
    if (word.empty()) continue;
    const std::string longer = line.empty() ? word : line + " " + word;
    if (platform::textWidth(font, longer) <= width) {
      line = longer;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line = fittedText(font, word, width);
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string asSentence(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// The rules' tick is 30 ms whatever speed the player chose.
std::string playTime(int64_t ticks) {
  const int64_t tenths = ticks < 0 ? 0 : ticks * 30 / 100;
  char text[48];
  if (tenths < 600) {
    std::snprintf(text, sizeof text, "%lld.%lld s", static_cast<long long>(tenths / 10),
                  static_cast<long long>(tenths % 10));
  } else {
    const int64_t seconds = tenths / 10;
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60), static_cast<long long>(tenths % 10));
  }
  return text;
}

}  // namespace zandrix
