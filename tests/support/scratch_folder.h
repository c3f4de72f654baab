// A folder of a benchmark's, a fuzz target's or a test's own for the files it
// writes: made fresh below the system's temporary folder (or the base given)
// under a name no other run shares, and removed with all it holds when the
// value goes. POSIX only, as mkdtemp is.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace zandrix::testing {

class ScratchFolder {
 public:
  // "zandrix-PURPOSE-" and six random characters; made() is false when the
  // folder could not be made.
  explicit ScratchFolder(const std::string& purpose,
                         const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    std::string pattern = (base / ("zandrix-" + purpose + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (made()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool made() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace zandrix::testing
