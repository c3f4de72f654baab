/*
 * Decides whether the launcher runs from an installed tree, builds the command lines that play
 * shipped collections from the player's folders, and clears away what an older launcher copied
 * there. The replay target extends the ordinary launch targets, which in turn start from the
 * portable ones. The clean-up works by file name for levels and by content for programs, and each
 * deletion is recorded for the caller. File system errors are taken as error codes and mostly read
 * as "no", so a doubtful file stays.
 */
#include "launcher/installed_game.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

namespace zandrix {

namespace fs = std::filesystem;

namespace {

// Quoted as a Windows command line has it; the layer splits it the same way
// on every system. A path holding a quote cannot be named and fails to start.
std::string quoted(const fs::path& path) {
  // The path goes out as UTF-8 bytes whatever the system's own narrow encoding is; the cast copies
  // them unchanged.
  const std::u8string text = path.u8string();
  return "\"" + std::string(reinterpret_cast<const char*>(text.data()), text.size()) + "\"";
}

bool isRegularFileItself(const fs::path& path) {
  std::error_code error;
  // symlink_status does not follow a link, so a link to a regular file is refused here. A missing
  // path gives another type and is refused too.
  return fs::symlink_status(path, error).type() == fs::file_type::regular;
}

std::string contentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool sameContent(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // Comparing sizes first spares reading both files whole when they cannot match. A size that
  // cannot be had counts as different, so a missing installed file matches nothing.
  const auto sizeA = fs::file_size(a, error);
  if (error) return false;
  const auto sizeB = fs::file_size(b, error);
  return !error && sizeA == sizeB && contentOf(a) == contentOf(b);
}

std::string lowered(std::string text) {
  // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
  // above 127 would be as plain char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool isKept(const OldCopy& old, const fs::path& name) {
  const std::string file = lowered(name.filename().string());
  return std::any_of(old.keep.begin(), old.keep.end(),
                     [&](const std::string& kept) { return lowered(kept) == file; });
}

bool removeFile(const fs::path& path, std::vector<fs::path>& removed) {
  std::error_code error;
  // remove returns false without an error when nothing was there, so the list gains just the files
  // really deleted.
  if (!fs::remove(path, error) || error) return false;
  removed.push_back(path);
  return true;
}

// A copied program is ours and unchanged when it equals the installed one,
// or, copied by an older version, when it carries our mark and every copy of
// it is the same file.
bool isOurProgram(const fs::path& copy, const fs::path& installed, const std::string& marker,
                  const std::vector<fs::path>& siblings) {
  if (!isRegularFileItself(copy)) return false;
  if (sameContent(copy, installed)) return true;
  // An empty marker must be refused first: find would match it at position 0 in any content. With
  // an empty sibling list, as for the launcher, all_of is true and the mark alone decides.
  if (marker.empty() || contentOf(copy).find(marker) == std::string::npos) return false;
  return std::all_of(siblings.begin(), siblings.end(),
                     [&](const fs::path& sibling) { return sameContent(copy, sibling); });
}

void removeCopiedLevels(const fs::path& shipped, const fs::path& copied, const OldCopy& old,
                        std::vector<fs::path>& removed) {
  std::error_code error;
  // The names come from the shipped folder, so a level of the player's under another name is never
  // touched. A copy with a shipped name goes without its content being compared, unless `keep`
  // lists it. If the shipped folder cannot be read, the loop ends and nothing more goes.
  for (fs::directory_iterator entry(shipped, error), end; !error && entry != end; entry.increment(error)) {
    const fs::path name = entry->path().filename();
    if (isKept(old, name)) continue;
    const fs::path copy = copied / name;
    if (isRegularFileItself(copy)) removeFile(copy, removed);
  }
}

}  // namespace

bool isInstalledTree(const fs::path& launcherFolder) {
  const fs::path program(GameProgramName);
  std::error_code error;
  return fs::is_regular_file(launcherFolder / program, error) &&
         std::none_of(Collections.begin(), Collections.end(), [&](std::string_view collection) {
           return fs::is_regular_file(launcherFolder / fs::path(collection) / program, error);
         });
}

std::array<LaunchTarget, 3> installedLaunchTargets(const InstalledGame& game) {
  // A copy of the portable targets: button ids and working directories stay, and the command line
  // alone is replaced. For "lands" it becomes the quoted program, --data, and the quoted lands
  // folder under `shared`.
  std::array<LaunchTarget, 3> targets = launchTargets();
  for (LaunchTarget& target : targets) {
    const std::string collection = target.workingDirectory;
    target.commandLine = quoted(game.program) + " " + std::string(SharedCollectionOption) + " " +
                         quoted(game.shared / collection);
  }
  return targets;
}

std::optional<LaunchTarget> installedReplayTarget(const InstalledGame& game, std::string_view collection,
                                                  const fs::path& replay) {
  for (const LaunchTarget& target : installedLaunchTargets(game)) {
    // The match is exact, case included: "Lands" finds nothing and the caller gets nullopt.
    if (target.workingDirectory != collection) continue;
    LaunchTarget played = target;
    played.commandLine += " --replay " + quoted(replay);
    return played;
  }
  return std::nullopt;
}

bool makePlayerFolders(const InstalledGame& game, std::string& failure) {
  for (std::string_view collection : Collections) {
    const fs::path levels = game.player / collection / "levels";
    std::error_code error;
    // The return value is false for a folder that already exists, so success is judged by the
    // error and by the folder being there afterwards.
    fs::create_directories(levels, error);
    if (error || !fs::is_directory(levels, error)) {
      failure = levels.string();
      return false;
    }
  }
  return true;
}

std::vector<fs::path> takeOverOldCopy(const InstalledGame& game, const OldCopy& old) {
  std::vector<fs::path> removed;
  std::vector<fs::path> programs;
  for (std::string_view collection : Collections) {
    const fs::path program = game.player / collection / old.programName;
    if (isRegularFileItself(program)) programs.push_back(program);
  }
  for (const fs::path& program : programs) {
    const fs::path folder = program.parent_path();
    // Levels go while the program copies still stand, because a program copy is what marks a
    // collection for this clean-up. A run stopped in between finds it again at the next start.
    removeCopiedLevels(game.shared / folder.filename() / "levels", folder / "levels", old, removed);
  }
  // Every copy is judged before any goes, since each is judged by the others.
  std::vector<fs::path> ours;
  std::copy_if(programs.begin(), programs.end(), std::back_inserter(ours), [&](const fs::path& program) {
    return isOurProgram(program, game.program, old.programMarker, programs);
  });
  for (const fs::path& program : ours) removeFile(program, removed);
  const fs::path launcher = game.player / old.launcherName;
  if (isOurProgram(launcher, old.launcher, old.launcherMarker, {})) removeFile(launcher, removed);
  return removed;
}

}  // namespace zandrix
