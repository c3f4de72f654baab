// Writes the launcher's icon as a PNG for the desktop: write-icon-png SIZE FILE
#include <cstdio>
#include <cstdlib>

#include "launcher/pictures.h"
#include "platform/png/png_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write-icon-png SIZE FILE\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < 16 || size > 256) {
    std::fprintf(stderr, "write-icon-png: SIZE must be 16..256\n");
    return 2;
  }
  if (!platform::png::write(argv[2], zandrix::drawLauncherIcon(size))) {
    std::fprintf(stderr, "write-icon-png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
