// A replay opened from the desktop, for an installed game: the collection
// whose level file it was recorded on plays it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "game/shell/replay.h"
#include "game/simulation/replay_format.h"
#include "launcher/installed_game.h"
#include "platform/files/files.h"

namespace zandrix::replay_collection {

// The one it names first (its folder may have had another name, as the
// shipped replays' had), then the others; the player's own level file
// counts before the shipped one, as the game reads them.
inline std::optional<std::string> collectionOf(const InstalledGame& installed, const Replay& replay) {
  constexpr size_t MaxLevelFileBytes = size_t{64} * 1024 * 1024;
  std::vector<std::string> order;
  for (std::string_view collection : Collections) {
    if (collection == replay.collection) {
      order.insert(order.begin(), std::string(collection));
    } else {
      order.emplace_back(collection);
    }
  }
  const std::string name = std::to_string(replay.level) + ".bin";
  for (const std::string& collection : order) {
    std::filesystem::path level = installed.player / collection / "levels" / name;
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(level, error))) {
      level = installed.shared / collection / "levels" / name;
    }
    const std::u8string path = level.u8string();
    std::string whyNot;
    const std::optional<std::string> bytes = platform::readWholeFile(
        std::string(reinterpret_cast<const char*>(path.data()), path.size()), MaxLevelFileBytes, whyNot);
    if (bytes && levelChecksumOf(*bytes) == replay.levelChecksum) return collection;
  }
  return std::nullopt;
}

// The game's start for the replay, or why there is none.
struct ReplayStart {
  std::optional<LaunchTarget> target;
  std::string whyNot;
};

inline ReplayStart replayStart(const InstalledGame& installed, const std::string& file) {
  Replay replay;
  if (std::optional<std::string> why = readReplayFile(file, replay)) return {std::nullopt, *why};
  std::error_code error;
  const std::filesystem::path path =
      std::filesystem::absolute(std::filesystem::path(std::u8string(file.begin(), file.end())), error);
  const std::optional<std::string> collection = collectionOf(installed, replay);
  std::optional<LaunchTarget> target =
      collection ? installedReplayTarget(installed, *collection, path) : std::nullopt;
  if (!target) {
    return {std::nullopt, "The replay " + file + " was recorded on level " + std::to_string(replay.level) +
                              " of a level file that no collection of this game holds."};
  }
  return {target, {}};
}

}  // namespace zandrix::replay_collection
