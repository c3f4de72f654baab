#include "tools/zandrix-level/show.h"

#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "game/levels/levels.h"
#include "game/shell/shell.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/script.h"

namespace zandrix::level_source {
namespace {

namespace fs = std::filesystem;

// The game starts in a folder of its own, as the headless program's runs do,
// so that the player's save slot is never touched.
class ScratchFolder {
 public:
  ScratchFolder() : home_(fs::current_path()) {
    path_ = fs::temp_directory_path() / ("zandrix-show-" + std::to_string(::getpid()));
    fs::remove_all(path_);
    fs::create_directories(path_ / "levels");
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::current_path(home_, ignored);
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path home_;
  fs::path path_;
};

// Record N of a pack is reached through the cheat dialog's sub-level field.
std::string showScript(int record) {
  std::ostringstream script;
  if (record > 1) {
    script << "press Esc\nclick 400 90\ndialog type 1016 " << record << "\ndialog press 1015\n";
  }
  script << "wait 1\n";
  return script.str();
}

}  // namespace

std::string showLevel(const std::string& file, int record, const std::string& output) {
  const fs::path level = fs::absolute(file);
  const fs::path picture = fs::absolute(output);
  const fs::path marker = markerPath(level.string());
  if (!fs::is_regular_file(level)) return file + " cannot be read";
  ScratchFolder folder;
  std::error_code error;
  fs::copy_file(level, folder.path() / "levels" / "1.bin", error);
  if (!error && fs::exists(marker)) fs::copy_file(marker, folder.path() / "levels" / "1.sup", error);
  if (error) return file + " cannot be copied: " + error.message();
  fs::current_path(folder.path());

  std::ostringstream out;
  platform::headless::HeadlessPlatform layer(platform::headless::parseScript(showScript(record)),
                                             std::nullopt, out);
  // Once the script is over the picture stands as the game drew it.
  runGame(layer, 7);
  if (!layer.writeScreenshot(picture.string())) return output + " cannot be written";
  return {};
}

}  // namespace zandrix::level_source
