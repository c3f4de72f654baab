// Writes the desktop's icon as a PNG with transparency: write-icon-png SIZE FILE
#include <cstdio>
#include <cstdlib>

#include "tools/write-icon-png/desktop_icon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write-icon-png SIZE FILE\n");
    return 2;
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
