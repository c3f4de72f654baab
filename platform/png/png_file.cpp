/*
 * Converts pictures between packed 32-bit pixels and PNG files, using libpng's simplified
 * interface. For writing, the pixels are unpacked into single bytes, encoded in memory and handed
 * on to replace the file. For reading, libpng delivers 8-bit samples, which are packed into pixels
 * again. A png_image from blankImage carries the size and format through the libpng calls of one
 * operation, so the fields must be set in the order those calls expect.
 */
#include "platform/png/png_file.h"

#include <png.h>

#include <cstring>

#include "platform/files/files.h"

namespace platform::png {

namespace {

// Each cast keeps the low eight bits, so 0x00112233 becomes 0x11, 0x22, 0x33 and the top byte is
// dropped.
std::vector<png_byte> rgbBytes(const Image& image) {
  std::vector<png_byte> rgb;
  rgb.reserve(image.pixels.size() * 3);
  for (Colour pixel : image.pixels) {
    rgb.push_back(static_cast<png_byte>(pixel >> 16));
    rgb.push_back(static_cast<png_byte>(pixel >> 8));
    rgb.push_back(static_cast<png_byte>(pixel));
  }
  return rgb;
}

// Alpha moves from the top byte to the last place: 0x80112233 becomes 0x11, 0x22, 0x33, 0x80.
std::vector<png_byte> rgbaBytes(const RgbaImage& image) {
  std::vector<png_byte> rgba;
  rgba.reserve(image.pixels.size() * 4);
  for (uint32_t pixel : image.pixels) {
    rgba.push_back(static_cast<png_byte>(pixel >> 16));
    rgba.push_back(static_cast<png_byte>(pixel >> 8));
    rgba.push_back(static_cast<png_byte>(pixel));
    rgba.push_back(static_cast<png_byte>(pixel >> 24));
  }
  return rgba;
}

// The sign tests come before the casts, since a negative side would turn into a huge size_t.
bool fitsItsSize(int width, int height, size_t pixels) {
  return width > 0 && height > 0 &&
         pixels == static_cast<size_t>(width) * static_cast<size_t>(height);
}

// libpng expects its private pointer to be null and the version to be set before the structure is
// first used.
png_image blankImage() {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  return image;
}

// The picture is made in memory and then replaces the file whole, so that a
// failed write leaves what was there.
bool writeImage(const std::string& file, png_image& header, const png_byte* samples, int rowBytes) {
  png_alloc_size_t size = 0;
  // With no buffer given, this call only works out how many bytes the PNG needs.
  if (png_image_write_to_memory(&header, nullptr, &size, 0, samples, rowBytes, nullptr) == 0) {
    png_image_free(&header);
    return false;
  }
  std::vector<png_byte> bytes(size);
  const int ok = png_image_write_to_memory(&header, bytes.data(), &size, 0, samples, rowBytes, nullptr);
  png_image_free(&header);
  // The second call sets size to the bytes it really wrote, so that count goes to the file.
  return ok != 0 && platform::replaceWholeFile(file, bytes.data(), size) == 0;
}

}  // namespace

bool write(const std::string& file, const Image& image) {
  // The encoder reads rows by width and height alone, so a shorter pixel list would be read past
  // its end.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    return false;
  }
  const std::vector<png_byte> rgb = rgbBytes(image);
  png_image header = blankImage();
  header.width = static_cast<png_uint_32>(image.width);
  header.height = static_cast<png_uint_32>(image.height);
  header.format = PNG_FORMAT_RGB;
  // The row stride is three bytes a pixel: a width of 100 gives 300.
  return writeImage(file, header, rgb.data(), image.width * 3);
}

bool writeRgba(const std::string& file, const RgbaImage& image) {
  if (!fitsItsSize(image.width, image.height, image.pixels.size())) return false;
  const std::vector<png_byte> rgba = rgbaBytes(image);
  png_image header = blankImage();
  header.width = static_cast<png_uint_32>(image.width);
  header.height = static_cast<png_uint_32>(image.height);
  header.format = PNG_FORMAT_RGBA;
  return writeImage(file, header, rgba.data(), image.width * 4);
}

bool write(const std::string& file, const Surface& surface) {
  return write(file, Image{surface.width(), surface.height(),
                           surface.pixels()});
}

bool write(const std::string& file, const Bitmap& bitmap) {
  return write(file, Image{bitmap.width, bitmap.height, bitmap.pixels});
}

std::optional<Image> read(const std::string& file) {
  png_image header = blankImage();
  if (png_image_begin_read_from_file(&header, file.c_str()) == 0) return std::nullopt;
  // The format has to be chosen between the two read calls: the buffer size below depends on it,
  // and libpng converts the samples to it.
  header.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(header));
  if (png_image_finish_read(&header, nullptr, bytes.data(), 0, nullptr) == 0) {
    png_image_free(&header);
    return std::nullopt;
  }
  Image image;
  image.width = static_cast<int>(header.width);
  image.height = static_cast<int>(header.height);
  image.pixels.reserve(bytes.size() / 3);
  for (size_t at = 0; at + 2 < bytes.size(); at += 3) {
    image.pixels.push_back(platform::rgb(bytes[at], bytes[at + 1], bytes[at + 2]));
  }
  return image;
}

std::optional<RgbaImage> readRgba(const std::string& file) {
  png_image header = blankImage();
  if (png_image_begin_read_from_file(&header, file.c_str()) == 0) return std::nullopt;
  header.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(header));
  if (png_image_finish_read(&header, nullptr, bytes.data(), 0, nullptr) == 0) {
    png_image_free(&header);
    return std::nullopt;
  }
  RgbaImage image;
  image.width = static_cast<int>(header.width);
  image.height = static_cast<int>(header.height);
  image.pixels.reserve(bytes.size() / 4);
  for (size_t at = 0; at + 3 < bytes.size(); at += 4) {
    // The last of the four samples goes back to the top byte, the reverse of rgbaBytes.
    image.pixels.push_back(static_cast<uint32_t>(bytes[at + 3]) << 24 |
                           static_cast<uint32_t>(platform::rgb(bytes[at], bytes[at + 1], bytes[at + 2])));
  }
  return image;
}

}  // namespace platform::png
