// The volume and mute as lines of a settings file, "volume=0..4" and
// "mute=0|1", and the play choices beside them: the part of the display
// settings every system writes alike.
#pragma once

#include <optional>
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
// "speed=50|75|100|150|200"; the same rules as the sound's. The bindings'
// lines, "key.NAME=VALUE" and "pad.NAME=VALUE", are kept as they stand for
// the game to read, within bounds: a name of up to MaxBindingNameLength
// characters, a value of up to MaxBindingValueLength, at most
// MaxBindingLines lines; of two lines of one name the game reads the later.
constexpr size_t MaxBindingNameLength = 40;
constexpr size_t MaxBindingValueLength = 40;
constexpr size_t MaxBindingLines = 64;
bool readPlaySetting(std::string_view key, std::string_view value, PlaySettings& settings);
std::string playSettingLines(const PlaySettings& settings);
// The speed in PlaySpeeds nearest above or below `percent` by `steps`.
int steppedSpeed(int percent, int steps);

// What a settings file given to a program holds of the play: the sound, the
// play choices and bindings, and the choice of assisted ("play=assisted")
// or classic play ("play=classic"), none when the file does not say.
struct KeptPlay {
  SoundSettings sound;
  PlaySettings play;
  std::optional<bool> assisted;
};
KeptPlay parseKeptPlay(std::string_view text);

}  // namespace platform
