// PNG files without libpng, for systems that lack it (the Windows build):
// written with stored deflate blocks, which every reader accepts, and read
// back when they are 8-bit RGB or RGBA pictures with stored blocks, as ours
// are. Anything else reads as unreadable rather than wrongly.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/png/png_file.h"

namespace platform::png {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::array<uint8_t, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A stored block holds at most 65535 bytes.
constexpr size_t StoredBlockLimit = 65535;
// Far beyond any picture of ours; keeps a hostile header from asking for gigabytes.
constexpr uint32_t SideLimit = 16384;

const std::array<uint32_t, 256>& crcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> entries{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  return table;
}

uint32_t crcOf(const uint8_t* data, size_t size) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = crcTable()[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t adler32Of(const Bytes& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521u;
    b = (b + a) % 65521u;
  }
  return (b << 16) | a;
}

void putBigEndian(Bytes& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t bigEndianAt(const uint8_t* at) {
  return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
}

void putChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
  putBigEndian(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBigEndian(out, crcOf(out.data() + typeAt, out.size() - typeAt));
}

// Each row starts with filter type 0 (none).
Bytes scanlines(const Image& image) {
  Bytes raw;
  raw.reserve(static_cast<size_t>(image.height) * (1 + 3 * static_cast<size_t>(image.width)));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < image.width; ++x) {
      const Colour pixel = image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)];
      raw.push_back(static_cast<uint8_t>(pixel >> 16));
      raw.push_back(static_cast<uint8_t>(pixel >> 8));
      raw.push_back(static_cast<uint8_t>(pixel));
    }
  }
  return raw;
}

Bytes storedZlib(const Bytes& raw) {
  Bytes out = {0x78, 0x01};
  size_t at = 0;
  do {
    const size_t size = std::min(StoredBlockLimit, raw.size() - at);
    const bool last = at + size == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<uint8_t>(size));
    out.push_back(static_cast<uint8_t>(size >> 8));
    out.push_back(static_cast<uint8_t>(~size));
    out.push_back(static_cast<uint8_t>(~size >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  } while (at < raw.size());
  putBigEndian(out, adler32Of(raw));
  return out;
}

Bytes encode(const Image& image) {
  Bytes out(Signature.begin(), Signature.end());
  Bytes header;
  putBigEndian(header, static_cast<uint32_t>(image.width));
  putBigEndian(header, static_cast<uint32_t>(image.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no interlace
  putChunk(out, "IHDR", header);
  putChunk(out, "IDAT", storedZlib(scanlines(image)));
  putChunk(out, "IEND", {});
  return out;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

std::optional<Bytes> slurp(const std::string& name) {
  FileHandle file(std::fopen(name.c_str(), "rb"));
  if (!file) return std::nullopt;
  Bytes bytes;
  uint8_t buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  if (std::ferror(file.get())) return std::nullopt;
  return bytes;
}

// The stored blocks of a zlib stream, joined; nothing for any other coding.
std::optional<Bytes> unstore(const Bytes& stream) {
  if (stream.size() < 6 || (stream[0] & 0x0F) != 8 || ((stream[0] << 8) | stream[1]) % 31 != 0 ||
      (stream[1] & 0x20) != 0) {
    return std::nullopt;
  }
  Bytes raw;
  size_t at = 2;
  bool last = false;
  while (!last) {
    if (at + 5 > stream.size()) return std::nullopt;
    const uint8_t flags = stream[at];
    if ((flags & 0x06) != 0) return std::nullopt;  // a compressed block
    last = (flags & 1) != 0;
    const size_t size = stream[at + 1] | (size_t{stream[at + 2]} << 8);
    const size_t check = stream[at + 3] | (size_t{stream[at + 4]} << 8);
    if ((size ^ 0xFFFF) != check) return std::nullopt;
    at += 5;
    if (size > stream.size() - at) return std::nullopt;
    raw.insert(raw.end(), stream.begin() + static_cast<std::ptrdiff_t>(at),
               stream.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  }
  if (at + 4 > stream.size() || bigEndianAt(stream.data() + at) != adler32Of(raw)) return std::nullopt;
  return raw;
}

uint8_t paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Undoes the row filters in place; false for an unknown filter type.
bool unfilter(Bytes& raw, size_t rows, size_t stride, size_t pixelBytes, Bytes& out) {
  Bytes previous(stride, 0);
  out.clear();
  out.reserve(rows * stride);
  for (size_t row = 0; row < rows; ++row) {
    const uint8_t filter = raw[row * (stride + 1)];
    uint8_t* line = raw.data() + row * (stride + 1) + 1;
    for (size_t i = 0; i < stride; ++i) {
      const int left = i >= pixelBytes ? line[i - pixelBytes] : 0;
      const int up = previous[i];
      const int upLeft = i >= pixelBytes ? previous[i - pixelBytes] : 0;
      switch (filter) {
        case 0: break;
        case 1: line[i] = static_cast<uint8_t>(line[i] + left); break;
        case 2: line[i] = static_cast<uint8_t>(line[i] + up); break;
        case 3: line[i] = static_cast<uint8_t>(line[i] + (left + up) / 2); break;
        case 4: line[i] = static_cast<uint8_t>(line[i] + paeth(left, up, upLeft)); break;
        default: return false;
      }
    }
    previous.assign(line, line + stride);
    out.insert(out.end(), line, line + stride);
  }
  return true;
}

}  // namespace

bool write(const std::string& file, const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    return false;
  }
  const Bytes bytes = encode(image);
  FileHandle out(std::fopen(file.c_str(), "wb"));
  if (!out) return false;
  const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size();
  return std::fclose(out.release()) == 0 && whole;
}

bool write(const std::string& file, const Surface& surface) {
  return write(file, Image{surface.width(), surface.height(), surface.pixels()});
}

bool write(const std::string& file, const Bitmap& bitmap) {
  return write(file, Image{bitmap.width, bitmap.height, bitmap.pixels});
}

std::optional<Image> read(const std::string& file) {
  const std::optional<Bytes> bytes = slurp(file);
  if (!bytes || bytes->size() < Signature.size() ||
      !std::equal(Signature.begin(), Signature.end(), bytes->begin())) {
    return std::nullopt;
  }
  uint32_t width = 0, height = 0;
  uint8_t colourType = 0;
  Bytes stream;
  bool headerSeen = false;
  for (size_t at = Signature.size(); at + 12 <= bytes->size();) {
    const uint32_t length = bigEndianAt(bytes->data() + at);
    if (length > bytes->size() - at - 12) return std::nullopt;
    const uint8_t* type = bytes->data() + at + 4;
    const uint8_t* data = type + 4;
    if (bigEndianAt(data + length) != crcOf(type, length + 4)) return std::nullopt;
    if (std::memcmp(type, "IHDR", 4) == 0 && length == 13) {
      width = bigEndianAt(data);
      height = bigEndianAt(data + 4);
      colourType = data[9];
      // 8 bits, RGB or RGBA, deflate, standard filters, no interlace.
      if (data[8] != 8 || (colourType != 2 && colourType != 6) || data[10] != 0 || data[11] != 0 ||
          data[12] != 0) {
        return std::nullopt;
      }
      headerSeen = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      stream.insert(stream.end(), data, data + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      break;
    }
    at += 12 + length;
  }
  if (!headerSeen || width == 0 || height == 0 || width > SideLimit || height > SideLimit) return std::nullopt;
  std::optional<Bytes> raw = unstore(stream);
  const size_t pixelBytes = colourType == 6 ? 4 : 3;
  const size_t stride = pixelBytes * width;
  if (!raw || raw->size() != height * (stride + 1)) return std::nullopt;
  Bytes samples;
  if (!unfilter(*raw, height, stride, pixelBytes, samples)) return std::nullopt;
  Image image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.reserve(static_cast<size_t>(width) * height);
  for (size_t at = 0; at + pixelBytes <= samples.size(); at += pixelBytes) {
    image.pixels.push_back(platform::rgb(samples[at], samples[at + 1], samples[at + 2]));
  }
  return image;
}

}  // namespace platform::png
