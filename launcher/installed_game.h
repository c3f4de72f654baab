// An installed game: the programs and the shipped collections stay where
// they were installed, read-only to the player,
//   <shared>/<collection>/levels/...
// and each collection is played in the player's own folder of its name,
//   <player>/<collection>/levels/...   (the save slot, levels of the player's)
// by the one installed game program, which reads a level from the player's
// folder when one is there and from the shipped collection otherwise.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "launcher/launcher.h"

namespace zandrix {

struct InstalledGame {
  std::filesystem::path program;  // the game program
  std::filesystem::path shared;   // the folder of the shipped collections
  std::filesystem::path player;   // the folder of the player's collections
};

// True when the launcher's folder is an installed tree: the game program
// beside it and none in the collections' folders (the portable tree has one
// in each, and plays there).
bool isInstalledTree(const std::filesystem::path& launcherFolder);

// The game program's option that names the shipped collection it plays.
constexpr std::string_view SharedCollectionOption = "--data";

// One target per collection: the installed program with its shipped
// collection, started in the player's folder of that collection (relative
// to the player's folder, the launcher's working directory).
std::array<LaunchTarget, 3> installedLaunchTargets(const InstalledGame& game);

// A replay opened from the desktop: the installed program plays it in the
// player's folder of the collection it was recorded in, given by name (the
// file's own record of it). Nothing for a name that is no collection.
std::optional<LaunchTarget> installedReplayTarget(const InstalledGame& game, std::string_view collection,
                                                  const std::filesystem::path& replay);

// The player's folder of every collection, with its levels folder, made
// where missing; false, with the folder in `failure`, when one cannot be.
bool makePlayerFolders(const InstalledGame& game, std::string& failure);

// What an older launcher left in the player's folder: a copy of the game
// program in every collection (and of the launcher beside them), with a copy
// of every shipped level, refreshed at each start. Its save slot is already
// where the player's files live and stays whole; the copied levels go, so
// that newer shipped ones are read; a copied program goes only when it is
// ours and unchanged: a regular file, not a link, equal to the installed
// program or carrying `marker` and equal in every collection. Nothing is
// removed through a link. `programName` and `launcherName` are the copies'
// names; `keep` the slot's file names, never removed.
struct OldCopy {
  std::string programName;
  std::string launcherName;
  std::filesystem::path launcher;  // the installed launcher, to compare with
  std::string programMarker;
  std::string launcherMarker;
  std::vector<std::string> keep;
};
// The files removed, for the caller to report.
std::vector<std::filesystem::path> takeOverOldCopy(const InstalledGame& game, const OldCopy& old);

}  // namespace zandrix
