// 16-bit mono PCM in a RIFF WAVE file: what `zandrix-headless --audio`
// writes and what the tests read back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zandrix::audio {

std::string wavBytes(const std::vector<std::int16_t>& samples, int sampleRate);

struct WavData {
  int sampleRate = 0;
  std::vector<std::int16_t> samples;
};
// Reads what wavBytes writes (16-bit mono PCM); nothing for anything else.
std::optional<WavData> parseWav(const std::string& bytes);

}  // namespace zandrix::audio
