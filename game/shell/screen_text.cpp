// The texts of the shell's screens, fitted to the room they have.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "game/shell/screens.h"

namespace zandrix {

// Measured a character at a time: the fonts have no kerning, so a prefix
// is as wide as its characters together, and a text of any length costs
// one pass.
std::string fittedText(platform::Font font, const std::string& text, int width) {
  if (platform::textWidth(font, text) <= width) return text;
  const int room = width - platform::textWidth(font, "...");
  size_t fits = 0;
  for (int used = 0; fits < text.size(); ++fits) {
    used += platform::textWidth(font, std::string_view(&text[fits], 1));
    if (used > room) break;
  }
  while (fits > 0 && text[fits - 1] == ' ') --fits;
  return text.substr(0, fits) + "...";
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

void drawScreenText(platform::Surface& surface, platform::Font font, int x, int y, platform::HAlign align,
                    platform::Colour colour, std::string_view text, int width) {
  if (width > 0 && platform::textWidth(font, text) > width) {
    platform::drawText(surface, font, x, y, align, platform::VAlign::Baseline, colour,
                       fittedText(font, std::string(text), width));
  } else {
    platform::drawText(surface, font, x, y, align, platform::VAlign::Baseline, colour, text);
  }
}

int drawWrappedText(platform::Surface& surface, platform::Font font, int x, int y, platform::HAlign align,
                    platform::Colour colour, const std::string& text, int width, int pitch, int maxLines) {
  std::vector<std::string> lines = wrappedText(font, text, width);
  if (static_cast<int>(lines.size()) > maxLines) {
    lines.resize(static_cast<size_t>(std::max(maxLines, 0)));
    if (!lines.empty()) lines.back() = fittedText(font, lines.back() + " ...", width);
  }
  for (const std::string& line : lines) {
    platform::drawText(surface, font, x, y, align, platform::VAlign::Baseline, colour, line);
    y += pitch;
  }
  return static_cast<int>(lines.size());
}

// The rules' tick is 30 ms whatever speed the player chose.
void formatPlayTime(char* text, size_t size, const char* before, int64_t ticks) {
  const long long tenths = ticks < 0 ? 0 : static_cast<long long>(ticks) * 30 / 100;
  if (tenths < 600) {
    std::snprintf(text, size, "%s%lld.%lld s", before, tenths / 10, tenths % 10);
  } else {
    const long long seconds = tenths / 10;
    std::snprintf(text, size, "%s%lld:%02lld.%lld", before, seconds / 60, seconds % 60, tenths % 10);
  }
}

std::string playTime(int64_t ticks) {
  char text[48];
  formatPlayTime(text, sizeof text, "", ticks);
  return text;
}

}  // namespace zandrix
