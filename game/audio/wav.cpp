/*
 * Writes and reads WAV data as a fixed 44-byte header followed by the samples, with numbers stored
 * low byte first whatever the machine's own order. parseWav expects the fields at the offsets
 * where wavBytes puts them, so a file with another chunk before the data is refused.
 */
#include "game/audio/wav.h"

#include <cstring>

namespace zandrix::audio {
namespace {

void put16(std::string& s, std::uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& s, std::uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}
std::uint32_t get(const std::string& s, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  // Without the unsigned cast, a byte of 0x80 or more could be sign-extended and overwrite the
  // higher bits.
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

}  // namespace

std::string wavBytes(const std::vector<std::int16_t>& samples, int sampleRate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string s = "RIFF";
  // This size leaves out the first 8 bytes of the file: 44 - 8 = 36.
  put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);  // PCM
  put16(s, 1);  // mono
  put32(s, static_cast<std::uint32_t>(sampleRate));
  put32(s, static_cast<std::uint32_t>(sampleRate) * 2);
  put16(s, 2);
  put16(s, 16);
  s += "data";
  put32(s, dataBytes);
  for (std::int16_t v : samples) put16(s, static_cast<std::uint16_t>(v));
  return s;
}

std::optional<WavData> parseWav(const std::string& s) {
  if (s.size() < 44 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 8, "WAVEfmt ") != 0) return std::nullopt;
  if (get(s, 20, 2) != 1 || get(s, 22, 2) != 1 || get(s, 34, 2) != 16) return std::nullopt;
  if (s.compare(36, 4, "data") != 0) return std::nullopt;
  const std::uint32_t dataBytes = get(s, 40, 4);
  // The size is known to be at least 44 by now, so the subtraction can't wrap.
  if (dataBytes % 2 != 0 || dataBytes > s.size() - 44) return std::nullopt;
  WavData wav;
  wav.sampleRate = static_cast<int>(get(s, 24, 4));
  wav.samples.resize(dataBytes / 2);
  for (std::size_t i = 0; i < wav.samples.size(); ++i)
    wav.samples[i] = static_cast<std::int16_t>(get(s, 44 + 2 * i, 2));
  return wav;
}

}  // namespace zandrix::audio
