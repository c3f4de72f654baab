// The save slot's files in a page: the game reads and writes them in its
// collection's levels folder as everywhere; a copy of each is kept in a
// folder that the page stores in the browser (IndexedDB), so that a save
// outlives the page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::web {

class KeptFiles {
 public:
  KeptFiles(std::string liveFolder, std::string keptFolder, std::vector<std::string> names);

  // Copies the kept files into the live folder, before the game starts.
  void restore();
  // Keeps every live file that was written, replaced or removed since the
  // last look; true when anything changed in the kept folder.
  bool keepChanged();

 private:
  struct Look {
    bool exists = false;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modified = 0;  // nanoseconds
    bool operator==(const Look&) const = default;
  };
  static Look lookAt(const std::string& path);

  std::string live_;
  std::string kept_;
  std::vector<std::string> names_;
  std::vector<Look> seen_;
};

// Copies a whole file through a temporary one beside the target, so that
// the target is either the old or the new content; false on any failure.
bool copyWhole(const std::string& from, const std::string& to);

}  // namespace platform::web
