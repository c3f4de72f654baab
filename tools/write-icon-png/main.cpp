// Writes the desktop's icon as a PNG with transparency, or all of its sizes
// as one Windows icon file, each image a PNG as the system reads them:
//   write-icon-png SIZE FILE
//   write-icon-png --ico FILE
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "launcher/icon/desktop_icon.h"

namespace {

bool readWhole(const std::string& file, std::vector<uint8_t>& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Each size is written as a PNG beside the icon file, read back and removed.
bool writeIconFile(const std::string& file) {
  std::vector<zandrix::IconImage> images;
  for (int size : zandrix::WindowsIconSizes) {
    const std::string part = file + "." + std::to_string(size) + ".png";
    zandrix::IconImage image{size, {}};
    const bool made = platform::png::writeRgba(part, zandrix::drawDesktopIcon(size)) &&
                      readWhole(part, image.png);
    std::remove(part.c_str());
    if (!made) return false;
    images.push_back(std::move(image));
  }
  // Replaced whole, as every file of ours: never written through a link or
  // into a device, and the old icon stays unless the new one is complete.
  const std::vector<uint8_t> bytes = zandrix::packIconFile(images);
  return platform::replaceWholeFile(file, bytes.data(), bytes.size()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write-icon-png SIZE FILE | --ico FILE\n");
    return 2;
  }
  if (std::strcmp(argv[1], "--ico") == 0) {
    if (writeIconFile(argv[2])) return 0;
    std::fprintf(stderr, "write-icon-png: cannot write %s\n", argv[2]);
    return 1;
  }
  const int size = std::atoi(argv[1]);
  if (size < zandrix::SmallestDesktopIcon || size > zandrix::LargestDesktopIcon) {
    std::fprintf(stderr, "write-icon-png: SIZE must be %d..%d\n", zandrix::SmallestDesktopIcon,
                 zandrix::LargestDesktopIcon);
    return 2;
  }
  if (!platform::png::writeRgba(argv[2], zandrix::drawDesktopIcon(size))) {
    std::fprintf(stderr, "write-icon-png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
