// PNG files without libpng, for systems that lack it (the Windows build):
// written with stored deflate blocks, which every reader accepts, and read
// back when they are 8-bit RGB or RGBA pictures without interlace, as ours
// and libpng's are. Anything else reads as unreadable rather than wrongly.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/png/png_file.h"

#include "platform/files/files.h"

namespace platform::png {

namespace {

using Bytes = std::vector<uint8_t>;

// encode puts these eight bytes first, and decode refuses a file that does not begin with them.
constexpr std::array<uint8_t, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A stored block holds at most 65535 bytes.
constexpr size_t StoredBlockLimit = 65535;
// Far beyond any picture of ours; keeps a hostile header from asking for gigabytes.
constexpr uint32_t SideLimit = 16384;

// Entry n is what byte n leaves after eight shift steps, so crcOf can take a whole byte at a time.
// For n = 128, seven plain shifts give 1 and the eighth gives 0xEDB88320. The table is built once,
// on the first call.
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

// Starting from all ones makes leading zero bytes count, and the last step inverts the result.
// Empty data gives 0.
uint32_t crcOf(const uint8_t* data, size_t size) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = crcTable()[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// The low half is one plus the sum of the bytes, the high half the sum of all the low halves along
// the way. Reducing at every step keeps both below 65521, so each fits 16 bits. The single byte 97
// gives 0x00620062; no data gives 1.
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

// The bytes are widened to unsigned before shifting, since 0x80 or more shifted by 24 would not
// fit a signed int. The caller makes sure that four bytes are there.
uint32_t bigEndianAt(const uint8_t* at) {
  return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
}

// The length counts the data alone, while the checksum covers type and data but not the length.
// The fifth character of type is the closing null and is not written. A header with 13 data bytes
// takes 4 + 4 + 13 + 4 = 25 bytes.
void putChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
  putBigEndian(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBigEndian(out, crcOf(out.data() + typeAt, out.size() - typeAt));
}

// Both writers test this first, because scanlines indexes the pixels by width and height without a
// bounds check.
bool fitsItsSize(int width, int height, size_t pixelCount) {
  return width > 0 && height > 0 &&
         pixelCount == static_cast<size_t>(width) * static_cast<size_t>(height);
}

// Each row starts with filter type 0 (none); pixels are 0xAARRGGBB, the
// alpha byte written only when `alpha`.
Bytes scanlines(int width, int height, const std::vector<uint32_t>& pixels, bool alpha) {
  const size_t pixelBytes = alpha ? 4 : 3;
  Bytes raw;
  raw.reserve(static_cast<size_t>(height) * (1 + pixelBytes * static_cast<size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      raw.push_back(static_cast<uint8_t>(pixel >> 16));
      raw.push_back(static_cast<uint8_t>(pixel >> 8));
      raw.push_back(static_cast<uint8_t>(pixel));
      if (alpha) raw.push_back(static_cast<uint8_t>(pixel >> 24));
    }
  }
  return raw;
}

// Wraps the data uncompressed in blocks with five header bytes each: 70000 bytes become blocks of
// 65535 and 4465, 70016 bytes in all with the zlib header and checksum. The loop tests at its end
// so that even empty data gets its final block.
Bytes storedZlib(const Bytes& raw) {
  // Read as one big-endian number, the two header bytes must be a multiple of 31: 0x7801 is 31 *
  // 991.
  Bytes out = {0x78, 0x01};
  size_t at = 0;
  do {
    const size_t size = std::min(StoredBlockLimit, raw.size() - at);
    const bool last = at + size == raw.size();
    // The lowest bit marks the last block and the next two, both zero, mean stored. The other five
    // are padding: stored data ends on a byte boundary, so each block header can begin with a
    // fresh byte.
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<uint8_t>(size));
    out.push_back(static_cast<uint8_t>(size >> 8));
    // The length is repeated with its bits inverted, as a check for the reader. For 4465 (0x1171)
    // the four bytes are 0x71, 0x11, 0x8E, 0xEE.
    out.push_back(static_cast<uint8_t>(~size));
    out.push_back(static_cast<uint8_t>(~size >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  } while (at < raw.size());
  // The checksum is taken over the raw data, not the blocks, and is big-endian, unlike the block
  // lengths.
  putBigEndian(out, adler32Of(raw));
  return out;
}

// The rows get their filter bytes first, then the zlib wrapping, then the chunk, since each outer
// checksum covers what the inner step made. All pixel data goes into a single IDAT chunk.
Bytes encode(int width, int height, const std::vector<uint32_t>& pixels, bool alpha) {
  Bytes out(Signature.begin(), Signature.end());
  Bytes header;
  putBigEndian(header, static_cast<uint32_t>(width));
  putBigEndian(header, static_cast<uint32_t>(height));
  // 8 bits, RGB or RGBA, deflate, standard filters, no interlace.
  header.insert(header.end(), {8, static_cast<uint8_t>(alpha ? 6 : 2), 0, 0, 0});
  putChunk(out, "IHDR", header);
  putChunk(out, "IDAT", storedZlib(scanlines(width, height, pixels, alpha)));
  putChunk(out, "IEND", {});
  return out;
}

// unique_ptr does not call its deleter for a null pointer, so a failed fopen is never passed to
// fclose.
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
  // fread returns 0 both at the end of the file and on an error; only this test tells them apart.
  // An empty file gives an empty result, not a failure.
  if (std::ferror(file.get())) return std::nullopt;
  return bytes;
}

// Reads a deflate stream (RFC 1951) bit by bit, least significant first.
class BitReader {
 public:
  // Only a reference is kept, so the bytes must outlive the reader. Reading starts at the lowest
  // bit of byte `start`.
  BitReader(const Bytes& bytes, size_t start) : bytes_(bytes), at_(start) {}
  // False once the stream has run out; the bits read then are zero.
  bool ok() const { return ok_; }
  // The first bit read becomes the lowest: the bits 1, 1, 0 make 3. A count of 0 gives 0 and
  // consumes nothing, which the table entries without extra bits rely on.
  uint32_t bits(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value |= static_cast<uint32_t>(bit()) << i;
    return value;
  }
  int bit() {
    if (at_ >= bytes_.size()) {
      // Once false, this stays false, so a caller may read several values and test ok() once
      // afterwards.
      ok_ = false;
      return 0;
    }
    const int value = (bytes_[at_] >> bitAt_) & 1;
    if (++bitAt_ == 8) {
      bitAt_ = 0;
      ++at_;
    }
    return value;
  }
  // Drops the rest of a partly read byte; at a byte boundary nothing moves.
  void toByte() {
    if (bitAt_ != 0) {
      bitAt_ = 0;
      ++at_;
    }
  }
  size_t position() const { return at_; }
  // Moves by whole bytes and leaves the bit position alone, so call toByte first.
  void skipBytes(size_t count) { at_ += count; }

 private:
  const Bytes& bytes_;
  size_t at_;
  int bitAt_ = 0;
  bool ok_ = true;
};

// A canonical Huffman code given by its code lengths.
class Huffman {
 public:
  // Sorts the used symbols by code length, and by value within one length, which is all decode
  // needs. The lengths 2, 1, 3, 3 for symbols 0 to 3 give the order 1, 0, 2, 3 and stand for the
  // codes 10, 0, 110, 111. Each length must be below 16, the size of the count table.
  explicit Huffman(const std::vector<uint8_t>& lengths) : symbols_(lengths.size()) {
    for (uint8_t length : lengths) ++counts_[length];
    // Length 0 marks an unused symbol. Left in, these would push every offset too far along.
    counts_[0] = 0;
    std::array<uint16_t, 16> offsets{};
    for (int length = 1; length < 16; ++length) offsets[length] = static_cast<uint16_t>(offsets[length - 1] + counts_[length - 1]);
    for (size_t symbol = 0; symbol < lengths.size(); ++symbol) {
      if (lengths[symbol] != 0) symbols_[offsets[lengths[symbol]]++] = static_cast<uint16_t>(symbol);
    }
  }
  // The next symbol, or -1 for a code the table does not hold.
  int decode(BitReader& in) const {
    // `first` is the lowest code of the current length and `index` the place of its symbol in
    // symbols_. With the lengths 2, 1, 3, 3 and the bits 1, 1, 0, length 1 has code 1 and first 0,
    // length 2 has code 3 and first 2, and neither is within its count of 1. At length 3 code and
    // first are both 6 and index is 2, so the result is symbol 2.
    int code = 0, first = 0, index = 0;
    for (int length = 1; length < 16; ++length) {
      // A Huffman code arrives with its highest bit first, unlike the numbers read by bits(), so
      // it is built bit by bit here.
      code |= in.bit();
      const int count = counts_[length];
      if (code - first < count) return symbols_[static_cast<size_t>(index + code - first)];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return -1;
  }

 private:
  std::array<uint16_t, 16> counts_{};
  std::vector<uint16_t> symbols_;
};

// Symbol 257 + i stands for the length in entry i plus the value of its extra bits. Symbol 266
// uses entry 9: base 13 and one extra bit, so 13 or 14.
constexpr std::array<uint16_t, 29> LengthBase = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27,
                                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distances work the same way, indexed by the symbol itself: symbol 6 has base 9 and two extra
// bits, so 9 to 12.
constexpr std::array<uint16_t, 30> DistanceBase = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129,
                                                   193, 257, 385, 513, 769, 1025, 1537, 2049, 3073,
                                                   4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> DistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                                   6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Decodes one block up to its end symbol, 256. `out` also holds the output of earlier blocks,
// since a copy may reach back into them. False means damaged data or too much output.
bool inflateCodes(BitReader& in, const Huffman& literals, const Huffman& distances, Bytes& out,
                  size_t limit) {
  for (;;) {
    const int symbol = literals.decode(in);
    if (symbol < 0 || !in.ok()) return false;
    if (symbol < 256) {
      out.push_back(static_cast<uint8_t>(symbol));
    } else if (symbol == 256) {
      return true;
    } else {
      const size_t lengthIndex = static_cast<size_t>(symbol - 257);
      // The fixed code also holds symbols 286 and 287, which have no entry in the tables.
      if (lengthIndex >= LengthBase.size()) return false;
      const size_t length = LengthBase[lengthIndex] + in.bits(LengthExtra[lengthIndex]);
      const int distanceSymbol = distances.decode(in);
      if (distanceSymbol < 0 || static_cast<size_t>(distanceSymbol) >= DistanceBase.size()) return false;
      const size_t distance = DistanceBase[static_cast<size_t>(distanceSymbol)] +
                              in.bits(DistanceExtra[static_cast<size_t>(distanceSymbol)]);
      // A copy cannot start before the output does: with 3 bytes written, a distance of 4 is
      // refused.
      if (distance > out.size() || !in.ok()) return false;
      // The copy goes byte by byte because it may read what it has just written: distance 1 and
      // length 5 repeat the last byte five times. The source moves along as out grows.
      for (size_t i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
    }
    // Testing after each symbol means the output can pass the limit by one copy at most, 258
    // bytes.
    if (out.size() > limit) return false;
  }
}

// The code lengths are set by the deflate format: 8 for symbols 0 to 143, 9 up to 255, 7 up to 279
// and 8 for the rest.
std::pair<Huffman, Huffman> fixedCodes() {
  std::vector<uint8_t> lengths(288, 8);
  std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
  std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
  return {Huffman(lengths), Huffman(std::vector<uint8_t>(30, 5))};
}

// Reads the two codes a block brings along. Their code lengths are themselves Huffman coded, so a
// small code of 19 symbols is read first and then used to decode the others.
std::optional<std::pair<Huffman, Huffman>> dynamicCodes(BitReader& in) {
  const size_t literalCount = in.bits(5) + 257;
  const size_t distanceCount = in.bits(5) + 1;
  const size_t lengthCount = in.bits(4) + 4;
  // The small code's lengths come in this order, so that a stream can leave off the last ones;
  // those stay 0, meaning unused.
  static constexpr std::array<uint8_t, 19> Order = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  std::vector<uint8_t> codeLengths(19, 0);
  for (size_t i = 0; i < lengthCount; ++i) codeLengths[Order[i]] = static_cast<uint8_t>(in.bits(3));
  const Huffman lengthCode(codeLengths);
  std::vector<uint8_t> lengths;
  // Lengths for both codes are read as one list, because a repeat may run from the first into the
  // second.
  while (lengths.size() < literalCount + distanceCount) {
    const int symbol = lengthCode.decode(in);
    if (symbol < 0 || !in.ok()) return std::nullopt;
    if (symbol < 16) {
      lengths.push_back(static_cast<uint8_t>(symbol));
      continue;
    }
    size_t repeat = 0;
    uint8_t value = 0;
    if (symbol == 16) {
      // Symbol 16 repeats the previous length, so it cannot come first.
      if (lengths.empty()) return std::nullopt;
      value = lengths.back();
      repeat = 3 + in.bits(2);
    } else if (symbol == 17) {
      // Symbol 17 stands for 3 to 10 zeros, symbol 18 for 11 to 138.
      repeat = 3 + in.bits(3);
    } else {
      repeat = 11 + in.bits(7);
    }
    lengths.insert(lengths.end(), repeat, value);
  }
  // The last repeat may run past the announced total, which the loop condition does not catch.
  if (lengths.size() != literalCount + distanceCount) return std::nullopt;
  return std::pair{Huffman({lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(literalCount)}),
                   Huffman({lengths.begin() + static_cast<std::ptrdiff_t>(literalCount), lengths.end()})};
}

// The data of a zlib stream, at most `limit` bytes; nothing when it is damaged.
std::optional<Bytes> inflateZlib(const Bytes& stream, size_t limit) {
  // Two header bytes and four of checksum are the least there can be. The rest requires deflate, a
  // header divisible by 31 and no preset dictionary.
  if (stream.size() < 6 || (stream[0] & 0x0F) != 8 || ((stream[0] << 8) | stream[1]) % 31 != 0 ||
      (stream[1] & 0x20) != 0) {
    return std::nullopt;
  }
  BitReader in(stream, 2);
  Bytes out;
  bool last = false;
  while (!last) {
    last = in.bit() != 0;
    const uint32_t type = in.bits(2);
    if (!in.ok()) return std::nullopt;
    if (type == 0) {
      // A stored block's lengths begin at the next byte boundary, whatever bits remain of the
      // current byte.
      in.toByte();
      const size_t at = in.position();
      if (at + 4 > stream.size()) return std::nullopt;
      const size_t size = stream[at] | (size_t{stream[at + 1]} << 8);
      const size_t check = stream[at + 2] | (size_t{stream[at + 3]} << 8);
      // The second length must be the inverse of the first. The test above makes sure that the
      // subtraction cannot wrap below zero.
      if ((size ^ 0xFFFF) != check || size > stream.size() - at - 4) return std::nullopt;
      out.insert(out.end(), stream.begin() + static_cast<std::ptrdiff_t>(at + 4),
                 stream.begin() + static_cast<std::ptrdiff_t>(at + 4 + size));
      in.skipBytes(4 + size);
    } else if (type == 1) {
      const auto codes = fixedCodes();
      if (!inflateCodes(in, codes.first, codes.second, out, limit)) return std::nullopt;
    } else if (type == 2) {
      const auto codes = dynamicCodes(in);
      if (!codes || !inflateCodes(in, codes->first, codes->second, out, limit)) return std::nullopt;
    } else {
      return std::nullopt;
    }
    // This is the limit test for stored blocks, which are appended without passing through
    // inflateCodes.
    if (out.size() > limit) return std::nullopt;
  }
  in.toByte();
  const size_t at = in.position();
  // The checksum starts on the byte boundary after the last block. Bytes beyond it are ignored.
  if (at + 4 > stream.size() || bigEndianAt(stream.data() + at) != adler32Of(out)) return std::nullopt;
  return out;
}

// Picks the neighbour nearest to a + b - c, ties going to a, then b. For 10, 20 and 12 the
// estimate is 18, the differences are 8, 2 and 6, and the result is 20. The order of the ties is
// part of the format.
uint8_t paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Undoes the row filters in place; false for an unknown filter type.
bool unfilter(Bytes& raw, size_t rows, size_t stride, size_t pixelBytes, Bytes& out) {
  // The row above the first counts as all zeros. The caller must have checked that raw holds rows
  // * (stride + 1) bytes.
  Bytes previous(stride, 0);
  out.clear();
  out.reserve(rows * stride);
  for (size_t row = 0; row < rows; ++row) {
    const uint8_t filter = raw[row * (stride + 1)];
    uint8_t* line = raw.data() + row * (stride + 1) + 1;
    for (size_t i = 0; i < stride; ++i) {
      // Neighbours are the same channel one pixel back, and 0 at the start of a row. The line is
      // decoded in place, so `left` is already a restored value, as the filters require.
      const int left = i >= pixelBytes ? line[i - pixelBytes] : 0;
      const int up = previous[i];
      const int upLeft = i >= pixelBytes ? previous[i - pixelBytes] : 0;
      switch (filter) {
        case 0: break;
        case 1: line[i] = static_cast<uint8_t>(line[i] + left); break;
        case 2: line[i] = static_cast<uint8_t>(line[i] + up); break;
        // The sum is an int and can reach 510 without loss; only the final result wraps to a byte.
        case 3: line[i] = static_cast<uint8_t>(line[i] + (left + up) / 2); break;
        case 4: line[i] = static_cast<uint8_t>(line[i] + paeth(left, up, upLeft)); break;
        default: return false;
      }
    }
    // The next row needs this one restored, not as it was stored, so it is copied after the loop.
    previous.assign(line, line + stride);
    out.insert(out.end(), line, line + stride);
  }
  return true;
}

// The file is replaced whole, so that a failed write leaves what was there.
bool writeBytes(const std::string& file, const Bytes& bytes) {
  return platform::replaceWholeFile(file, bytes.data(), bytes.size()) == 0;
}

// The samples of a picture, row by row, three or four bytes a pixel.
struct Samples {
  uint32_t width = 0;
  uint32_t height = 0;
  size_t pixelBytes = 3;
  Bytes bytes;
};

// Walks the chunks, gathers the compressed data, then inflates and unfilters it. Nothing is
// returned unless every step succeeds.
std::optional<Samples> decode(const std::string& file) {
  const std::optional<Bytes> bytes = slurp(file);
  if (!bytes || bytes->size() < Signature.size() ||
      !std::equal(Signature.begin(), Signature.end(), bytes->begin())) {
    return std::nullopt;
  }
  Samples picture;
  uint8_t colourType = 0;
  Bytes stream;
  bool headerSeen = false;
  // Twelve bytes are the length, type and checksum around a chunk's data, so an empty chunk still
  // has that many.
  for (size_t at = Signature.size(); at + 12 <= bytes->size();) {
    const uint32_t length = bigEndianAt(bytes->data() + at);
    // Comparing with what is left, rather than adding to the position, keeps a huge length from
    // overflowing; the loop condition keeps the subtraction from wrapping.
    if (length > bytes->size() - at - 12) return std::nullopt;
    const uint8_t* type = bytes->data() + at + 4;
    const uint8_t* data = type + 4;
    if (bigEndianAt(data + length) != crcOf(type, length + 4)) return std::nullopt;
    if (std::memcmp(type, "IHDR", 4) == 0 && length == 13) {
      picture.width = bigEndianAt(data);
      picture.height = bigEndianAt(data + 4);
      colourType = data[9];
      // 8 bits, RGB or RGBA, deflate, standard filters, no interlace.
      if (data[8] != 8 || (colourType != 2 && colourType != 6) || data[10] != 0 || data[11] != 0 ||
          data[12] != 0) {
        return std::nullopt;
      }
      headerSeen = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // The zlib stream may be split between IDAT chunks at any byte, so the pieces are joined
      // before inflating.
      stream.insert(stream.end(), data, data + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      break;
    }
    // Other chunk types are skipped, once their checksum has matched.
    at += 12 + length;
  }
  // The sides are limited before the sizes below are computed from them.
  if (!headerSeen || picture.width == 0 || picture.height == 0 || picture.width > SideLimit ||
      picture.height > SideLimit) {
    return std::nullopt;
  }
  picture.pixelBytes = colourType == 6 ? 4 : 3;
  const size_t stride = picture.pixelBytes * picture.width;
  // The exact size is known beforehand: 100 by 50 in RGB takes 50 * 301 = 15050 bytes. It serves
  // as the limit for inflating and, below, as the size the result must have.
  std::optional<Bytes> raw = inflateZlib(stream, picture.height * (stride + 1));
  if (!raw || raw->size() != picture.height * (stride + 1)) return std::nullopt;
  if (!unfilter(*raw, picture.height, stride, picture.pixelBytes, picture.bytes)) return std::nullopt;
  return picture;
}

}  // namespace

bool write(const std::string& file, const Image& image) {
  if (!fitsItsSize(image.width, image.height, image.pixels.size())) return false;
  return writeBytes(file, encode(image.width, image.height, image.pixels, false));
}

bool writeRgba(const std::string& file, const RgbaImage& image) {
  if (!fitsItsSize(image.width, image.height, image.pixels.size())) return false;
  return writeBytes(file, encode(image.width, image.height, image.pixels, true));
}

bool write(const std::string& file, const Surface& surface) {
  return write(file, Image{surface.width(), surface.height(), surface.pixels()});
}

bool write(const std::string& file, const Bitmap& bitmap) {
  return write(file, Image{bitmap.width, bitmap.height, bitmap.pixels});
}

std::optional<Image> read(const std::string& file) {
  const std::optional<Samples> picture = decode(file);
  if (!picture) return std::nullopt;
  Image image{static_cast<int>(picture->width), static_cast<int>(picture->height), {}};
  image.pixels.reserve(static_cast<size_t>(picture->width) * picture->height);
  const Bytes& b = picture->bytes;
  // Stepping by pixelBytes passes over the alpha byte of an RGBA picture.
  for (size_t at = 0; at + picture->pixelBytes <= b.size(); at += picture->pixelBytes) {
    image.pixels.push_back(platform::rgb(b[at], b[at + 1], b[at + 2]));
  }
  return image;
}

std::optional<RgbaImage> readRgba(const std::string& file) {
  const std::optional<Samples> picture = decode(file);
  if (!picture) return std::nullopt;
  RgbaImage image{static_cast<int>(picture->width), static_cast<int>(picture->height), {}};
  image.pixels.reserve(static_cast<size_t>(picture->width) * picture->height);
  const Bytes& b = picture->bytes;
  for (size_t at = 0; at + picture->pixelBytes <= b.size(); at += picture->pixelBytes) {
    // Three-byte pixels carry no alpha, so they become opaque.
    const uint32_t alpha = picture->pixelBytes == 4 ? b[at + 3] : 0xFF;
    image.pixels.push_back((alpha << 24) | platform::rgb(b[at], b[at + 1], b[at + 2]));
  }
  return image;
}

}  // namespace platform::png
