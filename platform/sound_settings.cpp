/*
 * Turns the text of a settings file into sound and play settings, and settings back into lines.
 * Text is split into trimmed key and value pairs, and each pair is offered to the sound reader
 * first and then to the play reader, the first to know the key ending the search. Unusable values
 * are passed over, leaving the default or the earlier value. Bindings go through one filter both
 * when read and when written, so the same bounds hold in both directions.
 */
#include "platform/sound_settings.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace platform {

namespace {

std::string_view trimmed(std::string_view text) {
  // The carriage return is stripped too, so files with CRLF line ends read the same.
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool isBindingName(std::string_view key) {
  // Four characters would be the bare prefix with no name after it. The upper bound counts the
  // prefix as well.
  if (key.size() <= 4 || key.size() > MaxBindingNameLength) return false;
  if (key.substr(0, 4) != "key." && key.substr(0, 4) != "pad.") return false;
  for (char c : key) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                       c == '.' || c == '-';
    if (!plain) return false;
  }
  return true;
}

bool isBindingValue(std::string_view value) {
  if (value.size() > MaxBindingValueLength) return false;
  for (char c : value) {
    // Rejects blanks, control characters and bytes beyond ASCII, whether char is signed or not. An
    // empty value passes.
    if (c < 0x21 || c > 0x7E || c == '=') return false;
  }
  return true;
}

void keepBindingLine(std::string_view key, std::string_view value, std::string& lines) {
  if (!isBindingName(key) || !isBindingValue(value)) return;
  // Every kept line ends in one newline, so the count of newlines is the count of lines. Once the
  // limit is reached further lines are dropped, even one that repeats a name already kept.
  if (static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n')) >= MaxBindingLines) return;
  lines.append(key).push_back('=');
  lines.append(value).push_back('\n');
}

}  // namespace

bool readSoundSetting(std::string_view key, std::string_view value, SoundSettings& settings) {
  if (key == "volume") {
    if (value.size() == 1 && value[0] >= '0' && value[0] <= '4') settings.volume = value[0] - '0';
    // True even for a value that was refused: the key is the sound's, and no other reader should
    // be offered it.
    return true;
  }
  if (key == "mute") {
    if (value == "0" || value == "1") settings.muted = value == "1";
    return true;
  }
  return false;
}

std::string soundSettingLines(const SoundSettings& settings) {
  // Clamped so that the reader accepts what is written: a volume of 7 goes out as 4.
  return "volume=" + std::to_string(std::clamp(settings.volume, 0, 4)) + "\nmute=" +
         (settings.muted ? "1" : "0") + "\n";
}

namespace {

template <typename Read>
void eachSettingLine(std::string_view text, Read read) {
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    // Without a closing newline this was the last line, and the empty rest ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    // Only the first equals sign splits, so a value may itself contain one; the readers decide
    // whether to take it.
    read(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
  }
}

}  // namespace

SoundSettings parseSoundSettings(std::string_view text) {
  SoundSettings settings;
  eachSettingLine(text, [&settings](std::string_view key, std::string_view value) {
    readSoundSetting(key, value, settings);
  });
  return settings;
}

KeptPlay parseKeptPlay(std::string_view text) {
  KeptPlay kept;
  eachSettingLine(text, [&kept](std::string_view key, std::string_view value) {
    if (key == "play") {
      // Any other word leaves the choice as it was, so a file with no usable line keeps it unset.
      if (value == "assisted" || value == "classic") kept.assisted = value == "assisted";
    } else if (!readSoundSetting(key, value, kept.sound)) {
      readPlaySetting(key, value, kept.play);
    }
  });
  return kept;
}

bool readPlaySetting(std::string_view key, std::string_view value, PlaySettings& settings) {
  if (key == "quality") {
    int quality = -1;
    if (value.size() == 1 && value[0] >= '0' && value[0] <= '9') quality = value[0] - '0';
    // Two digits are taken only from 10 to 16: "16" gives 10 + 6, while "17" and "07" leave
    // quality at -1 and the setting untouched.
    if (value.size() == 2 && value[0] == '1' && value[1] >= '0' && value[1] <= '6') quality = 10 + value[1] - '0';
    if (quality >= 0) settings.quality = quality;
    return true;
  }
  if (key == "speed") {
    for (int speed : PlaySpeeds)
      if (value == std::to_string(speed)) settings.speedPercent = speed;
    return true;
  }
  if (key.substr(0, 4) == "key." || key.substr(0, 4) == "pad.") {
    keepBindingLine(key, value, settings.bindings);
    return true;
  }
  return false;
}

std::string playSettingLines(const PlaySettings& settings) {
  std::string lines;
  // No line is written while quality is unset, so reading the file back leaves it unset too.
  if (settings.quality) lines += "quality=" + std::to_string(*settings.quality) + "\n";
  lines += "speed=" + std::to_string(settings.speedPercent) + "\n";
  // Read back through the same bounds, so that what is written reads again.
  std::string bindings;
  std::string_view rest = settings.bindings;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const std::string_view line = trimmed(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    const auto equals = line.find('=');
    if (equals != std::string_view::npos) keepBindingLine(line.substr(0, equals), line.substr(equals + 1), bindings);
  }
  return lines + bindings;
}

int steppedSpeed(int percent, int steps) {
  constexpr int count = static_cast<int>(std::size(PlaySpeeds));
  int at = 2;  // 100 %
  for (int k = 0; k < count; ++k)
    if (PlaySpeeds[k] == percent) at = k;
  // Steps past either end stay at the end: from 150, one step up gives 200, and so do five. A
  // percent that is not in the list counts as 100.
  return PlaySpeeds[std::clamp(at + steps, 0, count - 1)];
}

}  // namespace platform
