// The texts of the shell's screens, fitted to the room they have.
#include <cctype>
#include <cstdio>

#include "game/shell/screens.h"

namespace zandrix {

std::string fittedText(platform::Font font, const std::string& text, int width) {
  if (platform::textWidth(font, text) <= width) return text;
  std::string cut = text;
  while (!cut.empty() && platform::textWidth(font, cut + "...") > width) cut.pop_back();
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  return cut + "...";
}

// A word longer than the line is cut, so that every line fits.
std::vector<std::string> wrappedText(platform::Font font, const std::string& text, int width) {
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
