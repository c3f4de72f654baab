// Where the game program plays. In the portable tree and the distribution
// folder the working directory is the collection, holding `levels`.
// Installed, the working directory is the player's folder of the collection
// and --data names the shipped one, read-only, whose levels are read where
// the player's folder has none of that name. Started outside any collection
// (from its installed folder, or a shortcut without a folder), the game
// opens the launcher's choice instead of an empty world.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "game/levels/levels.h"
#include "platform/files/files.h"
#include "platform/files/process.h"

namespace zandrix::collection_folder {

namespace fs = std::filesystem;

constexpr const char* LevelFolder = "levels";

// A path as the file layer takes it, in UTF-8 on every system.
inline std::string utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}
inline fs::path pathOf(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

// Sets up the shipped collection behind the working directory; what went
// wrong, when something did. The player's levels folder is made when
// missing; something else in its place is refused, never written through.
inline std::optional<std::string> enterShared(const std::string& folder) {
  std::error_code error;
  const fs::path shared = fs::absolute(pathOf(folder), error);
  if (error || !fs::is_directory(shared / LevelFolder, error)) {
    return "the shipped collection " + (error ? folder : utf8(shared)) + " has no level folder";
  }
  const fs::file_status own = fs::symlink_status(LevelFolder, error);
  if (own.type() == fs::file_type::not_found) {
    fs::create_directory(LevelFolder, error);
    if (error) return "cannot make the level folder " + platform::absolutePath(LevelFolder) + ": " + error.message();
  } else if (own.type() != fs::file_type::directory) {
    return "the level folder " + platform::absolutePath(LevelFolder) + " is not a folder";
  }
  std::vector<std::string> playersOwn(SaveSlotFiles.begin(), SaveSlotFiles.end());
  playersOwn.emplace_back(SaveSlotJournalPath);
  playersOwn.emplace_back(SaveSlotLockPath);
  platform::setSharedCollectionFolder(utf8(shared), std::move(playersOwn));
  return std::nullopt;
}

// The collection's name: the shipped folder's, else the working directory's.
inline std::string collectionName(const std::optional<std::string>& shared) {
  std::error_code error;
  fs::path folder = shared ? fs::absolute(pathOf(*shared), error) : fs::current_path(error);
  if (error) return {};
  if (!folder.has_filename()) folder = folder.parent_path();
  return utf8(folder.filename());
}

inline bool isInCollection() {
  std::error_code error;
  return fs::is_directory(LevelFolder, error);
}

// A launcher program and the folder it is started in.
struct Launcher {
  fs::path program;
  fs::path folder;
};

// Opens the first launcher of `candidates` that is there; false when none
// could be started.
inline bool openLauncher(const std::vector<Launcher>& candidates) {
  for (const Launcher& launcher : candidates) {
    std::error_code error;
    if (!fs::is_regular_file(launcher.program, error)) continue;
    if (platform::startProcess("\"" + utf8(launcher.program) + "\"", utf8(launcher.folder))) {
      return true;
    }
  }
  return false;
}

}  // namespace zandrix::collection_folder
