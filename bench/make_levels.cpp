// zandrix-bench-levels FOLDER: writes the benchmarks' level files into FOLDER.
#include <iostream>

#include "bench/level_maker.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: zandrix-bench-levels FOLDER\n";
    return 2;
  }
  if (!zandrix::bench::writeBenchLevels(argv[1])) {
    std::cerr << "zandrix-bench-levels: cannot write the levels into '" << argv[1] << "'\n";
    return 1;
  }
  return 0;
}
