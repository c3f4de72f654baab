// A whole file or nothing: the readers of the progress, the settings, the
// replays and the catalogue never take part of a file for the file.
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/files/files.h"

namespace {

namespace fs = std::filesystem;

// Runs a table of reads against one scratch folder, checking the returned text and the reason
// together. A hook makes the disk fail for one chosen path. The file holds 19 bytes, so a limit of
// 64 lets it through and a limit of 16 refuses it whole.
TEST(ReadWholeFile, GivesTheWholeFileOrSaysWhyNot) {
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const fs::path folder = fs::temp_directory_path() / ("zandrix-read-whole-" + std::to_string(stamp));
  fs::create_directories(folder / "folder");
  const std::string file = (folder / "file").string();
  // The temporary stream closes at the end of this statement, so the bytes are written before the
  // first read; binary mode keeps the newline one byte.
  std::ofstream(file, std::ios::binary) << "zandrix progress 1\n";
  // Static, so the hook's lambda can use it without a capture; each row sets it before reading.
  static std::string failing;
  platform::setReadFailureHook([](const std::string& path) { return path == failing ? EIO : 0; });
  const struct {
    const char* name;
    std::string path;
    size_t limit;
    bool diskFails;
    std::optional<std::string> text;
    const char* whyNot;
  } cases[] = {
      {"a small file", file, 64, false, "zandrix progress 1\n", ""},
      {"a read the disk fails", file, 64, true, std::nullopt, "cannot be read"},
      {"larger than the limit", file, 16, false, std::nullopt, "is larger than 16 bytes"},
      {"a folder", (folder / "folder").string(), 64, false, std::nullopt, "is not a regular file"},
      {"nothing there", (folder / "missing").string(), 64, false, std::nullopt, "cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    failing = c.diskFails ? platform::nativePath(c.path) : std::string();
    std::string whyNot;
    EXPECT_EQ(platform::readWholeFile(c.path, c.limit, whyNot), c.text);
    EXPECT_EQ(whyNot, c.whyNot);
  }
  // The hook outlives this test unless removed, and would reach later reads in the same process.
  platform::setReadFailureHook(nullptr);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
