// The volume and mute as lines of a settings file, "volume=0..4" and
// "mute=0|1", and the play choices beside them: the part of the display
// settings every system writes alike.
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

// The play choices as lines, "quality=0..16" (only once chosen) and
// "speed=50|75|100|150|200"; the same rules as the sound's.
bool readPlaySetting(std::string_view key, std::string_view value, PlaySettings& settings);
std::string playSettingLines(const PlaySettings& settings);
// The speed in PlaySpeeds nearest above or below `percent` by `steps`.
int steppedSpeed(int percent, int steps);

}  // namespace platform
