// The player's own copy of an installed game. An installed tree is read-only
// to the player and holds the game program once:
//   <installed>\start.exe, <installed>\zandrix.exe, <installed>\<collection>\levels\...
// while the launcher plays each collection in a folder of its own with its
// own game program beside the levels, where the save slot is written:
//   <player>\<collection>\zandrix.exe, <player>\<collection>\levels\...
// The copy is brought up to date from the installed tree at every start:
// files that differ are replaced, the save slot's files are never written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zandrix {

// True when the launcher's folder is an installed tree: the game program
// beside it and none in the collections' folders (the portable tree has one
// in each, and plays there).
bool isInstalledTree(const std::filesystem::path& launcherFolder);

struct PlayerCopy {
  std::filesystem::path installed;
  std::filesystem::path player;
  std::vector<std::string> collections;
  std::string gameProgram;             // "zandrix.exe"
  std::vector<std::string> saveSlot;   // file names in a collection's levels, any case
};

// Brings the player's copy up to date; false, with the reason in `failure`,
// when a folder cannot be made or a file cannot be written. A game program
// in use by a running game is kept as it is.
bool refreshPlayerCopy(const PlayerCopy& copy, std::string& failure);

}  // namespace zandrix
