#include "platform/sound_settings.h"

#include <algorithm>
#include <iterator>
#include <string>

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
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    readSoundSetting(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)), settings);
  }
  return settings;
}

bool readPlaySetting(std::string_view key, std::string_view value, PlaySettings& settings) {
  if (key == "quality") {
    int quality = -1;
    if (value.size() == 1 && value[0] >= '0' && value[0] <= '9') quality = value[0] - '0';
    if (value.size() == 2 && value[0] == '1' && value[1] >= '0' && value[1] <= '6') quality = 10 + value[1] - '0';
    if (quality >= 0) settings.quality = quality;
    return true;
  }
  if (key == "speed") {
    for (int speed : PlaySpeeds)
      if (value == std::to_string(speed)) settings.speedPercent = speed;
    return true;
  }
  return false;
}

std::string playSettingLines(const PlaySettings& settings) {
  std::string lines;
  if (settings.quality) lines += "quality=" + std::to_string(*settings.quality) + "\n";
  lines += "speed=" + std::to_string(settings.speedPercent) + "\n";
  return lines;
}

int steppedSpeed(int percent, int steps) {
  constexpr int count = static_cast<int>(std::size(PlaySpeeds));
  int at = 2;  // 100 %
  for (int k = 0; k < count; ++k)
    if (PlaySpeeds[k] == percent) at = k;
  return PlaySpeeds[std::clamp(at + steps, 0, count - 1)];
}

}  // namespace platform
