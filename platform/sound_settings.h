// The volume and mute as lines of a settings file, "volume=0..4" and
// "mute=0|1": the part of the display settings every system writes alike.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform {

// Takes one key and value into `settings`; false for keys that are not the
// sound's. A value that makes no sense leaves the setting as it was.
bool readSoundSetting(std::string_view key, std::string_view value, SoundSettings& settings);
std::string soundSettingLines(const SoundSettings& settings);

// Reads every "key=value" line of `text` that is the sound's.
SoundSettings parseSoundSettings(std::string_view text);

}  // namespace platform
