// What every fuzz target of Zandrix shares: a working folder of its own
// holding "levels" (in memory where the system has /dev/shm, so that the
// saver's syncs cost nothing), a layer that answers every box, and a few
// functions for the files the loaders read.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "tests/support/fake_platform.h"
#include "tests/support/scratch_folder.h"

namespace zandrix::fuzz {

// Called once per process, before the first input. The folder goes with all
// it holds when the process ends; one that a crash leaves behind goes with
// the TMPDIR that scripts/fuzz gives its runs, which is then used instead of
// /dev/shm.
inline void enterWorkingFolder() {
  std::error_code error;
  std::filesystem::path base = "/dev/shm";
  if (std::getenv("TMPDIR") || !std::filesystem::is_directory(base, error) ||
      ::access(base.c_str(), W_OK) != 0) {
    base = std::filesystem::temp_directory_path();
  }
  static const testing::ScratchFolder folder("fuzz", base);
  if (!folder.made()) std::abort();
  std::filesystem::create_directory(folder / "levels");
  std::filesystem::current_path(folder.path());
}

inline testing::FakePlatform& quietLayer() {
  static testing::FakePlatform layer;
  layer.boxes.clear();
  layer.answers.clear();
  return layer;
}

// Writes bytes to a path below the working folder; an empty path removes it.
inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void removeFile(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace zandrix::fuzz
