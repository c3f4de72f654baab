/*
 * Decides whether the launcher sits in an installed tree and, for such a tree, brings a player's
 * writable copy up to date. Control runs from the player folder down to each collection: its
 * folders are made, then its game program is refreshed, then its level files one by one. Every
 * file goes through the same compare, copy and rename step, and the first failure that matters
 * ends the run with its reason in the caller's string. Nothing is deleted from the player's
 * levels, so files found only there stay.
 */
#include "launcher/player_copy.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

#include "launcher/launcher.h"

namespace zandrix {

namespace fs = std::filesystem;

namespace {

// A missing path or a failed query counts as no file, because the error code overload does not
// throw.
bool isFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Compares only the file name, with both sides lowered, so a slot listed as "Save.bin" also
// matches "SAVE.BIN".
bool isSaveSlotFile(const PlayerCopy& copy, const fs::path& name) {
  const std::string file = lowered(name.filename().string());
  return std::any_of(copy.saveSlot.begin(), copy.saveSlot.end(),
                     [&](const std::string& slot) { return lowered(slot) == file; });
}

// Any error counts as different, which leads the caller to copy again. Unequal sizes settle it
// without reading either file.
bool sameContent(const fs::path& a, const fs::path& b) {
  std::error_code error;
  const auto sizeA = fs::file_size(a, error);
  if (error) return false;
  const auto sizeB = fs::file_size(b, error);
  if (error || sizeA != sizeB) return false;
  std::ifstream inA(a, std::ios::binary);
  std::ifstream inB(b, std::ios::binary);
  if (!inA || !inB) return false;
  return std::equal(std::istreambuf_iterator<char>(inA), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(inB), std::istreambuf_iterator<char>());
}

// A fresh copy beside the target, renamed over it: the old file stays whole
// until the new one is complete.
bool updateFile(const fs::path& source, const fs::path& target, std::string& failure) {
  if (isFile(target) && sameContent(source, target)) return true;
  fs::path fresh = target;
  // Appends to the name rather than adding a folder, so "7.bin" becomes "7.bin.new" in the same
  // folder and the rename stays within one file system.
  fresh += ".new";
  std::error_code error;
  fs::copy_file(source, fresh, fs::copy_options::overwrite_existing, error);
  if (!error) fs::rename(fresh, target, error);
  if (!error) return true;
  fs::remove(fresh, error);
  failure = "cannot update " + target.string();
  return false;
}

bool makeFolder(const fs::path& folder, std::string& failure) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (!error && fs::is_directory(folder, error)) return true;
  failure = "cannot make the folder " + folder.string();
  return false;
}

bool refreshCollection(const PlayerCopy& copy, const std::string& collection, std::string& failure) {
  const fs::path installedLevels = copy.installed / collection / "levels";
  const fs::path playerFolder = copy.player / collection;
  if (!makeFolder(playerFolder / "levels", failure)) return false;
  // A game of this collection still running holds its program open; it
  // keeps the program it was started with until the next start.
  const fs::path program = playerFolder / copy.gameProgram;
  std::string programFailure;
  // A failed update matters only when the player has no program at all. The separate string keeps
  // the caller's reason untouched when the old program is kept.
  if (!updateFile(copy.installed / copy.gameProgram, program, programFailure) && !isFile(program)) {
    failure = programFailure;
    return false;
  }
  std::error_code error;
  for (fs::directory_iterator entry(installedLevels, error), end; !error && entry != end;
       entry.increment(error)) {
    if (!entry->is_regular_file(error) || isSaveSlotFile(copy, entry->path())) continue;
    if (!updateFile(entry->path(), playerFolder / "levels" / entry->path().filename(), failure)) {
      return false;
    }
  }
  // An error in opening or advancing the listing ends the loop just as its normal end does, so it
  // must be told apart here.
  if (error) {
    failure = "cannot read " + installedLevels.string();
    return false;
  }
  return true;
}

}  // namespace

bool isInstalledTree(const fs::path& launcherFolder) {
  const fs::path program(GameProgramName);
  return isFile(launcherFolder / program) &&
         std::none_of(Collections.begin(), Collections.end(), [&](std::string_view collection) {
           return isFile(launcherFolder / fs::path(collection) / program);
         });
}

bool refreshPlayerCopy(const PlayerCopy& copy, std::string& failure) {
  if (!makeFolder(copy.player, failure)) return false;
  // Stops at the first collection that fails, leaving later ones as they were.
  return std::all_of(copy.collections.begin(), copy.collections.end(),
                     [&](const std::string& collection) {
                       return refreshCollection(copy, collection, failure);
                     });
}

}  // namespace zandrix
