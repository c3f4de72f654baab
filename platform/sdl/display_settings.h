// How the game was last shown: in a window or full screen, and at which
// scale; and how loud it was. Kept per user in the configuration directory, apart from the levels,
// so that every collection's copy of the game comes back the same way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform::sdl {

struct DisplaySettings {
  bool fullScreen = false;
  std::optional<int> scale;  // none: the largest that fits
  bool assistedPlay = true;   // false: classic play, every play aid off
  SoundSettings sound;       // volume 0..4 (the five steps of - and +), mute
  PlaySettings play;         // the quality and the speed the player chose
};

// "fullscreen=0|1", "scale=N", "play=assisted|classic", "volume=0..4", "mute=0|1",
// "quality=0..16" and "speed=50|75|100|150|200" lines; anything else, and values that make
// no sense, are passed over, so that a damaged file only loses what is
// damaged.
DisplaySettings parseDisplaySettings(std::string_view text);
std::string formatDisplaySettings(const DisplaySettings& settings);

// $XDG_CONFIG_HOME/zandrix/display, with ~/.config in place of a missing or
// relative XDG_CONFIG_HOME; empty when neither gives an absolute directory.
std::string displaySettingsPath(const char* configHome, const char* home);

// Missing or unreadable files give the defaults.
DisplaySettings readDisplaySettings(const std::string& path);
// Creates the directory when needed and replaces the file whole; false when
// it could not be written, the old file then stays as it was.
bool writeDisplaySettings(const std::string& path, const DisplaySettings& settings);

}  // namespace platform::sdl
