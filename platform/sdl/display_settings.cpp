#include "platform/sdl/display_settings.h"


#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/files.h"
#include "platform/sdl/scale.h"
#include "platform/sound_settings.h"

namespace platform::sdl {

namespace {

// Larger files are no settings of ours; they are not read at all.
constexpr size_t MaxSettingsSize = 4096;

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

DisplaySettings parseDisplaySettings(std::string_view text) {
  DisplaySettings settings;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    if (key == "fullscreen" && (value == "0" || value == "1")) {
      settings.fullScreen = value == "1";
    } else if (key == "scale") {
      if (std::optional<int> scale = parseScale(value)) settings.scale = scale;
    } else if (key == "play" && (value == "assisted" || value == "classic")) {
      settings.assistedPlay = value == "assisted";
    } else if (!readSoundSetting(key, value, settings.sound)) {
      readPlaySetting(key, value, settings.play);
    }
  }
  return settings;
}

std::string formatDisplaySettings(const DisplaySettings& settings) {
  std::string text = "fullscreen=" + std::string(settings.fullScreen ? "1" : "0") + "\n";
  if (settings.scale) text += "scale=" + std::to_string(*settings.scale) + "\n";
  text += "play=" + std::string(settings.assistedPlay ? "assisted" : "classic") + "\n";
  text += soundSettingLines(settings.sound);
  text += playSettingLines(settings.play);
  return text;
}

std::string displaySettingsPath(const char* configHome, const char* home) {
  if (isAbsolute(configHome)) return std::string(configHome) + "/zandrix/display";
  if (isAbsolute(home)) return std::string(home) + "/.config/zandrix/display";
  return {};
}

// Read before the window opens, while the single-copy lock is held: a FIFO
// or a device in the settings' place would keep every later start waiting,
// so only a regular file is read, and only a small one.
DisplaySettings readDisplaySettings(const std::string& path) {
  if (path.empty()) return {};
  std::string whyNot;
  const std::optional<std::string> text = platform::readWholeFile(path, MaxSettingsSize, whyNot);
  if (!text) return {};
  return parseDisplaySettings(*text);
}

bool writeDisplaySettings(const std::string& path, const DisplaySettings& settings) {
  if (path.empty()) return false;
  const std::filesystem::path target(path);
  std::error_code error;
  std::filesystem::create_directories(target.parent_path(), error);
  // The error code decides, since create_directories also returns false when the directory already
  // exists.
  if (error) return false;
  // Replaced whole: a failed write leaves the old settings, and a settings
  // path that is no regular file is left alone.
  return platform::replaceWholeFile(path, formatDisplaySettings(settings)) == 0;
}

}  // namespace platform::sdl
