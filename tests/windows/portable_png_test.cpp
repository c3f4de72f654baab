// Our own PNG coder against libpng: pictures written by one read back
// exactly with the other, and damaged files read as nothing.
#include <png.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/png/png_file.h"

namespace {

namespace fs = std::filesystem;
using platform::png::Image;

// A picture with every channel value and no two neighbours alike.
Image pattern(int width, int height) {
  Image image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Multiplication binds before the exclusive or. For x = 1 and y = 2 the channels are 9, 13 ^
      // 6 = 11 and 87.
      image.pixels.push_back(platform::rgb(x * 7 + y, x * 13 ^ y * 3, (x + y) * 29));
    }
  }
  return image;
}

// The process id keeps test programs that run at the same time apart. Nothing is created here; the
// caller removes what it writes.
fs::path scratch(const std::string& name) {
  return fs::temp_directory_path() / ("zandrix-portable-png-" + std::to_string(::getpid()) + "-" + name);
}

// Has libpng write the picture. A colour holds red, green and blue from bit 16 down, and libpng
// takes them as bytes in that order: 0x123456 becomes 12 34 56, followed by 80 when alpha is asked
// for.
bool libpngWrite(const std::string& file, const Image& image, bool alpha) {
  png_image header;
  // libpng's simplified interface wants the structure zeroed and its version set before the first
  // call.
  std::memset(&header, 0, sizeof header);
  header.version = PNG_IMAGE_VERSION;
  header.width = static_cast<png_uint_32>(image.width);
  header.height = static_cast<png_uint_32>(image.height);
  header.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  std::vector<png_byte> bytes;
  for (platform::Colour pixel : image.pixels) {
    bytes.push_back(static_cast<png_byte>(pixel >> 16));
    bytes.push_back(static_cast<png_byte>(pixel >> 8));
    bytes.push_back(static_cast<png_byte>(pixel));
    if (alpha) bytes.push_back(0x80);
  }
  return png_image_write_to_file(&header, file.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

std::optional<Image> libpngRead(const std::string& file) {
  png_image header;
  std::memset(&header, 0, sizeof header);
  header.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&header, file.c_str())) return std::nullopt;
  // Set after the header is read, which fills in the file's own format, and before the buffer is
  // sized: PNG_IMAGE_SIZE follows this field, here three bytes a pixel.
  header.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(header));
  if (!png_image_finish_read(&header, nullptr, bytes.data(), 0, nullptr)) return std::nullopt;
  Image image{static_cast<int>(header.width), static_cast<int>(header.height), {}};
  for (size_t at = 0; at + 2 < bytes.size(); at += 3) image.pixels.push_back(platform::rgb(bytes[at], bytes[at + 1], bytes[at + 2]));
  return image;
}

std::vector<char> contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeContent(const fs::path& file, const std::vector<char>& bytes) {
  // Truncating matters because DamagedFilesReadAsNothing writes one name again and again; a longer
  // case must not leave its tail behind a shorter one.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A row of 8-bit RGB takes 3 x width + 1 bytes, the extra one naming its filter. So 21845 x 1
// makes 65536 bytes, one more than a stored block holds, and 100 x 219 makes 219 x 301 = 65919,
// where the block's end falls inside a row.
TEST(PortablePng, LibpngReadsWhatItWritesPixelForPixel) {
  // Sizes around the 65535-byte stored block and a single pixel.
  for (auto [width, height] : {std::pair{1, 1}, {644, 505}, {21845, 1}, {100, 219}}) {
    const Image image = pattern(width, height);
    const fs::path file = scratch("written.png");
    ASSERT_TRUE(platform::png::write(file.string(), image)) << width << "x" << height;
    const std::optional<Image> back = libpngRead(file.string());
    ASSERT_TRUE(back) << width << "x" << height;
    EXPECT_EQ(back->width, width);
    EXPECT_EQ(back->height, height);
    EXPECT_EQ(back->pixels, image.pixels) << width << "x" << height;
    fs::remove(file);
  }
}

TEST(PortablePng, ReadsLibpngsCompressedPicturesWithAndWithoutAlpha) {
  for (bool alpha : {false, true}) {
    const Image image = pattern(300, 77);
    const fs::path file = scratch("libpng.png");
    ASSERT_TRUE(libpngWrite(file.string(), image, alpha));
    // read() leaves the alpha out and must return the colours unchanged, not darkened by the half
    // transparency.
    const std::optional<Image> back = platform::png::read(file.string());
    ASSERT_TRUE(back) << "alpha " << alpha;
    EXPECT_EQ(back->pixels, image.pixels) << "alpha " << alpha;
    const std::optional<platform::png::RgbaImage> withAlpha = platform::png::readRgba(file.string());
    ASSERT_TRUE(withAlpha) << "alpha " << alpha;
    ASSERT_EQ(withAlpha->pixels.size(), image.pixels.size());
    for (size_t i = 0; i < image.pixels.size(); ++i) {
      // A file without alpha must come back opaque, with 0xFF on top; the other keeps the 0x80
      // that libpngWrite() gave each pixel. The OR works because the pattern's colours leave the
      // top byte zero.
      ASSERT_EQ(withAlpha->pixels[i], (alpha ? 0x80000000u : 0xFF000000u) | image.pixels[i]) << i;
    }
    fs::remove(file);
  }
}

TEST(PortablePng, ReadsTheGoldenPicturesAsLibpngDoes) {
  const fs::path golden = fs::path(ZANDRIX_SOURCE_DIR) / "tests" / "render" / "golden";
  int read = 0;
  for (const auto& entry : fs::directory_iterator(golden)) {
    if (entry.path().extension() != ".png") continue;
    const std::optional<Image> ours = platform::png::read(entry.path().string());
    const std::optional<Image> theirs = libpngRead(entry.path().string());
    // ASSERT, because the next line reads through both results.
    ASSERT_TRUE(ours && theirs) << entry.path();
    EXPECT_EQ(ours->pixels, theirs->pixels) << entry.path();
    ++read;
  }
  // Without this the test would also pass on a folder with no pictures, having compared nothing.
  EXPECT_GT(read, 0);
}

TEST(PortablePng, LibpngReadsItsTransparentPicturesWithTheirAlpha) {
  // Alpha is the top byte. The first pixel is fully transparent red, whose colour must survive
  // although it cannot be seen.
  platform::png::RgbaImage image{3, 2, {0x00FF0000u, 0x80123456u, 0xFFFFFFFFu, 0x01000000u, 0x7F7F7F7Fu, 0xFE010203u}};
  const fs::path file = scratch("rgba.png");
  ASSERT_TRUE(platform::png::writeRgba(file.string(), image));
  png_image header;
  std::memset(&header, 0, sizeof header);
  header.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&header, file.string().c_str()));
  header.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(header));
  ASSERT_TRUE(png_image_finish_read(&header, nullptr, bytes.data(), 0, nullptr));
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    // Puts libpng's red, green, blue, alpha bytes back into one value: 12 34 56 80 gives
    // 0x80123456. Each byte is widened first, since shifting a plain int by 24 would run into its
    // sign bit.
    const uint32_t read = (uint32_t{bytes[4 * i + 3]} << 24) | (uint32_t{bytes[4 * i]} << 16) |
                          (uint32_t{bytes[4 * i + 1]} << 8) | bytes[4 * i + 2];
    EXPECT_EQ(read, image.pixels[i]) << i;
  }
  const std::optional<platform::png::RgbaImage> back = platform::png::readRgba(file.string());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels, image.pixels);
  fs::remove(file);
}

TEST(PortablePng, DamagedFilesReadAsNothing) {
  const fs::path good = scratch("good.png");
  ASSERT_TRUE(libpngWrite(good.string(), pattern(40, 30), false));
  // Each case starts from these good bytes and carries a single kind of damage, so a failure
  // points to one check in the reader.
  const std::vector<char> bytes = contentOf(good);
  struct Damage {
    const char* name;
    std::vector<char> bytes;
  };
  std::vector<char> flipped = bytes;
  // One bit changes and the length stays the same, so it is the contents that must give the damage
  // away.
  flipped[bytes.size() / 2] ^= 0x10;
  std::vector<char> hugeWidth = bytes;
  // Offset 16 follows the 8-byte signature and the chunk's 4-byte length and 4-byte type. The
  // width 40 becomes 0x7F000028, over two thousand million.
  hugeWidth[16] = 0x7F;  // IHDR width's top byte, with its CRC left as it was
  const std::vector<Damage> cases = {
      {"empty", {}},
      {"signature only", {bytes.begin(), bytes.begin() + 8}},
      {"cut in the image data", {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)}},
      {"a flipped bit", flipped},
      {"a width beyond its CRC", hugeWidth},
  };
  const fs::path bad = scratch("bad.png");
  for (const Damage& damage : cases) {
    writeContent(bad, damage.bytes);
    EXPECT_FALSE(platform::png::read(bad.string())) << damage.name;
  }
  EXPECT_FALSE(platform::png::read(scratch("missing.png").string()));
  fs::remove(bad);
  fs::remove(good);
}

// A width of 0 is refused, and so are 15 pixels for a 4 x 4 picture, which needs 16.
TEST(PortablePng, RefusesImagesWhosePixelsDoNotFit) {
  EXPECT_FALSE(platform::png::write(scratch("none.png").string(), Image{0, 5, {}}));
  EXPECT_FALSE(platform::png::write(scratch("short.png").string(), Image{4, 4, std::vector<platform::Colour>(15)}));
}

}  // namespace
