/*
 * Turns the volume and mute into key=value lines and back. The parser cuts and trims each line,
 * then leaves the meaning of the pair to readSoundSetting, which other readers can call too.
 */
#include "platform/sound_settings.h"

#include <algorithm>

namespace platform {

namespace {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

bool readSoundSetting(std::string_view key, std::string_view value, SoundSettings& settings) {
  if (key == "volume") {
    // One digit is accepted: "3" sets 3, while "5", "10" or an empty value keeps the old volume.
    if (value.size() == 1 && value[0] >= '0' && value[0] <= '4') settings.volume = value[0] - '0';
    return true;
  }
  if (key == "mute") {
    if (value == "0" || value == "1") settings.muted = value == "1";
    return true;
  }
  return false;
}

std::string soundSettingLines(const SoundSettings& settings) {
  return "volume=" + std::to_string(std::clamp(settings.volume, 0, 4)) + "\nmute=" +
         (settings.muted ? "1" : "0") + "\n";
}

SoundSettings parseSoundSettings(std::string_view text) {
  SoundSettings settings;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    // On a last line without a newline the text must be emptied here: npos + 1 wraps to 0, and the
    // loop would never end.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    readSoundSetting(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)), settings);
  }
  return settings;
}

}  // namespace platform
