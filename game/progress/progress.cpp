// The progress file, its careful replacement, and the export file.
//
// The progress file is plain text, one level a line:
//   zandrix progress 1
//   LEVEL RECORD solved|unsolved KIND TICKS MOVES PUSHES PRESSES
// KIND is sprite, goal or grid, and "-" stands for a figure the level has
// none of (KIND "-": no best attempt kept). A line that cannot be read is
// skipped and the rest are kept; before such a file is written anew, it is
// kept whole under DamagedProgressPath, so nothing a player had is lost to a
// damaged line.
#include "game/progress/progress.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <tuple>

#include "platform/files/files.h"

namespace zandrix {

namespace {

// The first line must equal this text exactly. linesOf has already dropped a carriage return, but
// a trailing blank makes parseProgress give up every level in the file.
constexpr std::string_view ProgressHeader = "zandrix progress 1";
constexpr std::string_view ExportHeader = "zandrix progress export 1";
// Far beyond any progress of ours: a collection of a few hundred levels
// takes a few kilobytes, their replays a few hundred.
constexpr size_t MaxProgressBytes = size_t{4} * 1024 * 1024;
// Replays travel as hex, two characters a byte, so one of the largest size allowed below takes 32
// MiB of this.
constexpr size_t MaxExportBytes = size_t{256} * 1024 * 1024;
// Holds in both directions: exportProgress reads no larger replay from the disk, and parseExport
// refuses a larger one after decoding it.
constexpr size_t MaxReplayFileBytes = size_t{16} * 1024 * 1024;
// The level files a start-up looks for, to name every best replay a stopped
// write may have left half replaced.
constexpr int32_t MaxScannedLevel = 9999;
// Both the highest record number a line may name and the number of replay names listed for each
// pack.
constexpr int32_t PackRecords = GridPackLevels;

// The words are views into the line, so the text behind them must outlive them. A run of blanks
// parts two words just as one blank does.
std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    // Blanks at the end of a line leave end equal to at, which must not become an empty word:
    // levelOfWords counts the words exactly.
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// The lines are views into the text. A newline at the very end opens no further line, while an
// empty line in the middle is returned as an empty view.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// Takes the word only if all of it is a number from 0 to highest. "12x" fails because the parse
// stops early, "-3" by its sign, and a number too long for 64 bits by the error code.
std::optional<int64_t> countOf(std::string_view word, int64_t highest) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value < 0 || value > highest) {
    return std::nullopt;
  }
  return value;
}

// A figure or "-": false when the word is neither.
bool figureOf(std::string_view word, std::optional<int64_t>& figure) {
  if (word == "-") {
    figure.reset();
    return true;
  }
  figure = countOf(word, INT64_MAX / 2);
  return figure.has_value();
}

std::string figureText(const std::optional<int64_t>& figure) {
  return figure ? std::to_string(*figure) : std::string("-");
}

std::string_view kindName(LevelKind kind) {
  switch (kind) {
    case LevelKind::Goal: return "goal";
    case LevelKind::Grid: return "grid";
    case LevelKind::Sprite: break;
  }
  return "sprite";
}

// Must know the same words as kindName, or lines this program wrote would be refused when read
// back.
std::optional<LevelKind> kindNamed(std::string_view name) {
  if (name == "sprite") return LevelKind::Sprite;
  if (name == "goal") return LevelKind::Goal;
  if (name == "grid") return LevelKind::Grid;
  return std::nullopt;
}

// The figures a kind keeps, and no others.
bool figuresFit(const AttemptResult& result) {
  // Comparing has_value() with the kind works both ways: a goal attempt must have moves and
  // pushes, and any other kind must have neither. So "grid 900 - - 41" fits, while "sprite 900 - -
  // 41" does not.
  const bool goal = result.kind == LevelKind::Goal;
  const bool grid = result.kind == LevelKind::Grid;
  return result.moves.has_value() == goal && result.pushes.has_value() == goal &&
         result.presses.has_value() == grid;
}

// Writes the eight words levelOfWords expects, in its order, such as "3 2 solved grid 900 - - 41".
// The progress file and the export file share this form, so a change here changes both.
std::string levelLine(const LevelProgress& level) {
  std::string line = std::to_string(level.key.level) + " " + std::to_string(level.key.record) +
                     (level.solved ? " solved " : " unsolved ");
  if (!level.best) return line + "- - - - -";
  const AttemptResult& best = *level.best;
  return line + std::string(kindName(best.kind)) + " " + std::to_string(best.ticks) + " " +
         figureText(best.moves) + " " + figureText(best.pushes) + " " + figureText(best.presses);
}

// Reads a line whole or not at all: one bad word gives nullopt, never a level with some of its
// fields filled.
std::optional<LevelProgress> levelOfWords(const std::vector<std::string_view>& words) {
  if (words.size() != 8) return std::nullopt;
  const std::optional<int64_t> level = countOf(words[0], INT32_MAX);
  const std::optional<int64_t> record = countOf(words[1], PackRecords);
  if (!level || *level < 1 || !record) return std::nullopt;
  LevelProgress progress;
  progress.key = {static_cast<int32_t>(*level), static_cast<int32_t>(*record)};
  if (words[2] == "solved") {
    progress.solved = true;
  } else if (words[2] != "unsolved") {
    return std::nullopt;
  }
  if (words[3] == "-") {
    // With no kind there may be no figure either. A stray number here makes the line unreadable
    // rather than being dropped unseen.
    for (size_t k = 4; k < 8; ++k) {
      if (words[k] != "-") return std::nullopt;
    }
    return progress;
  }
  AttemptResult best;
  const std::optional<LevelKind> kind = kindNamed(words[3]);
  const std::optional<int64_t> ticks = countOf(words[4], INT64_MAX / 2);
  if (!kind || !ticks) return std::nullopt;
  best.kind = *kind;
  best.ticks = *ticks;
  if (!figureOf(words[5], best.moves) || !figureOf(words[6], best.pushes) ||
      !figureOf(words[7], best.presses) || !figuresFit(best)) {
    return std::nullopt;
  }
  progress.best = best;
  return progress;
}

// A level the text names twice is taken once, the first time.
bool placed(Progress& progress, const LevelProgress& level) {
  if (progress.find(level.key)) return false;
  progress.entry(level.key) = level;
  return true;
}

std::string readFileOrEmpty(std::string_view path, size_t limit, bool& readable) {
  std::string whyNot;
  std::optional<std::string> bytes = platform::readWholeFile(path, limit, whyNot);
  // An empty file and a failed read both return an empty string; only this flag tells them apart.
  readable = bytes.has_value();
  return bytes.value_or(std::string());
}

std::string hexOf(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  // The bytes are taken as unsigned so that one above 127 gives no negative index into the digits:
  // 0xE9 becomes "e9".
  for (unsigned char c : bytes) {
    text.push_back(digits[c >> 4]);
    text.push_back(digits[c & 15]);
  }
  return text;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> bytesOfHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / 2);
  for (size_t k = 0; k < text.size(); k += 2) {
    const int high = hexDigit(text[k]);
    const int low = hexDigit(text[k + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The reverse of hexOf: 'e' and '9' give 14 * 16 + 9 = 233, the byte 0xE9.
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return bytes;
}

// Every level whose best replay this folder may hold: the levels of the
// progress, the one at hand, and the level files from 1 on while they last
// (with the records of a pack).
std::vector<std::string> replacedTargets(const Progress& progress, std::optional<LevelKey> atHand) {
  std::vector<std::string> targets = {ProgressPath, DamagedProgressPath};
  for (const LevelProgress& level : progress.levels) targets.push_back(bestReplayName(level.key));
  if (atHand) targets.push_back(bestReplayName(*atHand));
  for (int32_t n = 1; n <= MaxScannedLevel; ++n) {
    const std::string file = "levels\\" + std::to_string(n) + ".bin";
    // The scan ends at the first gap. With files 1, 2 and 4, level 4 is named only if the progress
    // or the level at hand names it.
    if (!platform::fileExists(file)) break;
    // A .sup file beside the .bin marks a grid pack, whose replays are numbered by record from 1.
    // A native level has the single record 0.
    if (platform::fileExists("levels\\" + std::to_string(n) + ".sup")) {
      for (int32_t r = 1; r <= PackRecords; ++r) targets.push_back(bestReplayName({n, r}));
    } else {
      targets.push_back(bestReplayName({n, 0}));
    }
  }
  // A level that is both in the progress and among the level files is listed twice by now; unique
  // drops only neighbours, so the sort has to come first.
  std::sort(targets.begin(), targets.end());
  targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
  return targets;
}

// The caller must hold the progress lock. The progress is read here only to learn replay names,
// before anything is rolled back, so callers have to read it again afterwards for its contents.
void recoverUnderLock(std::optional<LevelKey> atHand) {
  platform::recoverReplacements(ProgressJournalPath, replacedTargets(readProgress().progress, atHand));
}

ProgressSave failedSave(int error) {
  return {ProgressSave::Outcome::Failed, false, platform::failureReason(error)};
}

// A level of another progress merged into this one: solved stays solved, and
// a better best is taken with its replay. True when the entry changed.
bool mergeLevel(LevelProgress& mine, const LevelProgress& theirs, bool theirBestHasReplay,
                bool& bestTaken) {
  // The two halves are independent: a level can become solved here without its best being taken,
  // and a better best can be taken for a level already solved.
  bool changed = false;
  bestTaken = false;
  if (theirs.solved && !mine.solved) {
    mine.solved = true;
    changed = true;
  }
  // A best without its replay is not taken, since a kept best promises a replay under
  // bestReplayName. Where both sides have a best, an equal one changes nothing.
  if (theirs.best && theirBestHasReplay && (!mine.best || betterAttempt(*theirs.best, *mine.best))) {
    mine.best = theirs.best;
    bestTaken = true;
    changed = true;
  }
  return changed;
}

// The new progress file and the replays, with the damaged file kept first,
// replacing the old ones as one.
struct NewFiles {
  std::string text;
  std::vector<std::pair<std::string, std::string>> replays;  // name, bytes
  // The old file's text exactly as it was read, set only when parseProgress called it damaged.
  std::optional<std::string> damaged;
};

// Returns 0 once all the files are committed, otherwise an error code that is not 0.
int commitFiles(const NewFiles& files) {
  platform::ReplacingGroup group(ProgressJournalPath);
  const auto add = [&group](const std::string& path, std::string_view bytes) {
    platform::ReplacingFile* file = group.add(path);
    if (file) file->write(bytes.data(), bytes.size());
    return file != nullptr;
  };
  // After the first file that cannot be added, the && chain adds no more and the commit is not
  // tried, so a partial set never replaces the old files.
  bool added = add(ProgressPath, files.text);
  for (const auto& [name, bytes] : files.replays) added = added && add(name, bytes);
  if (files.damaged) added = added && add(DamagedProgressPath, *files.damaged);
  // Callers take 0 for success, so a failure that left no code of its own is reported as EIO.
  if (!added || !group.commit()) return group.error() != 0 ? group.error() : EIO;
  return 0;
}

}  // namespace

bool betterAttempt(const AttemptResult& a, const AttemptResult& b) {
  // Turns an attempt into a tuple compared from left to right, the smaller being better. In a goal
  // level 10 pushes, 50 moves and 900 ticks beat 10 pushes, 52 moves and 700 ticks, because ticks
  // count only when the first two are equal.
  const auto order = [](const AttemptResult& r) {
    switch (r.kind) {
      case LevelKind::Goal: return std::make_tuple(r.pushes.value_or(0), r.moves.value_or(0), r.ticks);
      case LevelKind::Grid: return std::make_tuple(r.ticks, r.presses.value_or(0), int64_t{0});
      case LevelKind::Sprite: break;
    }
    return std::make_tuple(r.ticks, int64_t{0}, int64_t{0});
  };
  // An attempt measured another way (the level file changed its kind) is
  // replaced by the new one.
  if (a.kind != b.kind) return true;
  // Strictly less, so an attempt that only equals the kept best leaves it and its replay in place.
  return order(a) < order(b);
}

// A binary search, right only while levels stays sorted by level and then record. The pointer
// leads into the vector, so an entry() that inserts makes it invalid.
const LevelProgress* Progress::find(LevelKey key) const {
  auto at = std::lower_bound(levels.begin(), levels.end(), key,
                             [](const LevelProgress& level, LevelKey k) { return level.key < k; });
  return at != levels.end() && at->key == key ? &*at : nullptr;
}

// Finds the level or makes a blank entry for it, so even a mere look through this method can add
// one; find() is the way to look without adding. The reference holds until the next insertion or
// removal.
LevelProgress& Progress::entry(LevelKey key) {
  auto at = std::lower_bound(levels.begin(), levels.end(), key,
                             [](const LevelProgress& level, LevelKey k) { return level.key < k; });
  if (at == levels.end() || at->key != key) {
    LevelProgress fresh;
    fresh.key = key;
    // Inserting where lower_bound stopped keeps the order both searches rely on: record 2 of level
    // 3 goes after record 1 and before level 4.
    at = levels.insert(at, fresh);
  }
  return *at;
}

std::string progressText(const Progress& progress) {
  std::string text(ProgressHeader);
  text += '\n';
  for (const LevelProgress& level : progress.levels) text += levelLine(level) + "\n";
  return text;
}

ProgressReading parseProgress(std::string_view text) {
  ProgressReading reading;
  const std::vector<std::string_view> lines = linesOf(text);
  if (lines.empty() || lines[0] != ProgressHeader) {
    // Empty text counts as undamaged because callers pass it for a missing file, and there is then
    // nothing to keep a copy of. Any other text without the header is damaged and yields no
    // levels.
    reading.damaged = !text.empty();
    return reading;
  }
  for (size_t k = 1; k < lines.size(); ++k) {
    const std::vector<std::string_view> words = wordsOf(lines[k]);
    if (words.empty()) continue;
    const std::optional<LevelProgress> level = levelOfWords(words);
    // A second line for the same level counts as damage too, so the old file is kept before a
    // rewrite drops that line. The lines may stand in any order, as entry() sorts them in.
    if (!level || !placed(reading.progress, *level)) reading.damaged = true;
  }
  return reading;
}

ProgressReading readProgress() {
  if (!platform::fileExists(ProgressPath)) return {};
  bool readable = false;
  const std::string text = readFileOrEmpty(ProgressPath, MaxProgressBytes, readable);
  // Reports damage with no levels, so that a file that is there but cannot be read differs from no
  // file at all.
  if (!readable) return {Progress{}, true};
  return parseProgress(text);
}

std::string bestReplayName(LevelKey key) {
  std::string name = "levels\\best-" + std::to_string(key.level);
  if (key.record > 0) name += "-" + std::to_string(key.record);
  return name + ".zrp";
}

ProgressSave keepPassedLevel(LevelKey key, const std::optional<AttemptResult>& attempt,
                             std::string_view replayBytes) {
  const platform::FolderLock lock = platform::FolderLock::take(ProgressLockPath);
  if (!lock.held()) return failedSave(lock.error());
  // Has to come before the read below: a write stopped part-way may have left the progress and its
  // replays out of step, and merging onto that would make it lasting.
  recoverUnderLock(key);
  bool readable = false;
  const std::string before = platform::fileExists(ProgressPath)
                                 ? readFileOrEmpty(ProgressPath, MaxProgressBytes, readable)
                                 : std::string();
  // A file that cannot be read at all (too large, unreadable) is left alone:
  // nothing of it could be kept.
  if (platform::fileExists(ProgressPath) && !readable) return failedSave(EIO);
  ProgressReading reading = parseProgress(before);
  LevelProgress& level = reading.progress.entry(key);
  ProgressSave save;
  // Noted before the flag is set on the next line; afterwards a first solve could no longer be
  // told from a repeat.
  const bool firstSolve = !level.solved;
  level.solved = true;
  // An attempt without replay bytes still marks the level solved but never becomes the best, since
  // nobody could play it again.
  if (attempt && !replayBytes.empty() && (!level.best || betterAttempt(*attempt, *level.best))) {
    level.best = attempt;
    save.newBest = true;
  }
  // A repeat that brings no better attempt writes nothing and returns the default outcome,
  // Unchanged. A damaged file also stays as it is until there is something to write.
  if (!firstSolve && !save.newBest) return save;
  NewFiles files;
  files.text = progressText(reading.progress);
  if (save.newBest) files.replays.emplace_back(bestReplayName(key), std::string(replayBytes));
  // Goes into the same group as the new text, so the readable part does not replace the old file
  // without its copy being kept.
  if (reading.damaged) files.damaged = before;
  if (const int error = commitFiles(files)) return failedSave(error);
  save.outcome = ProgressSave::Outcome::Kept;
  return save;
}

// A folder that never kept a progress is left as it is, without a lock file;
// the temporaries of a first write stopped before its journal are cleared by
// the next write.
void recoverProgress() {
  if (!platform::fileExists(ProgressJournalPath) && !platform::fileExists(ProgressPath)) return;
  const platform::FolderLock lock = platform::FolderLock::take(ProgressLockPath);
  // Giving up quietly loses nothing: keepPassedLevel and importProgress run the same recovery
  // under the lock before they read.
  if (!lock.held()) return;
  recoverUnderLock(std::nullopt);
}

// The collection's name must be a single word or empty, as parseExport refuses a second line of
// more than two words.
std::string exportText(std::string_view collection, const std::vector<ExportedLevel>& levels) {
  std::string text(ExportHeader);
  text += "\ncollection ";
  text += collection;
  text += '\n';
  for (const ExportedLevel& level : levels) {
    text += "level " + levelLine(level.progress) + "\n";
    // A replay line names no level; it belongs to the level line just before it, so the two must
    // stay together.
    if (!level.replay.empty()) text += "replay " + hexOf(level.replay) + "\n";
  }
  return text;
}

// Stricter than parseProgress: the first line it cannot read refuses the whole file. Levels read
// before that line may still be in the result, so callers must check whyNot before using them.
ExportReading parseExport(std::string_view text) {
  ExportReading reading;
  const std::vector<std::string_view> lines = linesOf(text);
  if (lines.size() < 2 || lines[0] != ExportHeader) {
    reading.whyNot = "is no progress file of Zandrix";
    return reading;
  }
  const std::vector<std::string_view> named = wordsOf(lines[1]);
  if (named.size() > 2 || named.empty() || named[0] != "collection") {
    reading.whyNot = "is damaged";
    return reading;
  }
  if (named.size() == 2) reading.collection = std::string(named[1]);
  for (size_t k = 2; k < lines.size(); ++k) {
    std::vector<std::string_view> words = wordsOf(lines[k]);
    if (words.empty()) continue;
    // A replay before any level, or a second one for the same level, fails this test, falls
    // through to the check for "level" and is refused as damage.
    if (words[0] == "replay" && words.size() == 2 && !reading.levels.empty() &&
        reading.levels.back().replay.empty()) {
      std::optional<std::string> bytes = bytesOfHex(words[1]);
      if (!bytes || bytes->empty() || bytes->size() > MaxReplayFileBytes) {
        reading.whyNot = "is damaged";
        return reading;
      }
      reading.levels.back().replay = std::move(*bytes);
      continue;
    }
    if (words[0] != "level") {
      reading.whyNot = "is damaged";
      return reading;
    }
    // Without its leading "level" the line has the eight words of a progress line, which
    // levelOfWords can read.
    words.erase(words.begin());
    std::optional<LevelProgress> level = levelOfWords(words);
    if (!level) {
      reading.whyNot = "is damaged";
      return reading;
    }
    reading.levels.push_back({*level, {}});
  }
  return reading;
}

ProgressTransfer exportProgress(std::string_view path, std::string_view collection) {
  ProgressTransfer transfer;
  const ProgressReading reading = readProgress();
  std::vector<ExportedLevel> levels;
  for (const LevelProgress& level : reading.progress.levels) {
    ExportedLevel exported{level, {}};
    bool readable = false;
    if (level.best) exported.replay = readFileOrEmpty(bestReplayName(level.key), MaxReplayFileBytes, readable);
    // A best whose replay is gone travels as a solved level alone.
    if (level.best && exported.replay.empty()) exported.progress.best.reset();
    levels.push_back(std::move(exported));
  }
  if (const int error = platform::replaceWholeFile(path, exportText(collection, levels))) {
    transfer.whyNot = "cannot be written: " + platform::failureReason(error);
    return transfer;
  }
  transfer.ok = true;
  // Here the count is of the levels written to the file, whether or not their replays went along.
  transfer.levelsTaken = static_cast<int>(levels.size());
  return transfer;
}

ProgressTransfer importProgress(std::string_view path, std::string_view collection) {
  ProgressTransfer transfer;
  std::string whyNot;
  const std::optional<std::string> text = platform::readWholeFile(path, MaxExportBytes, whyNot);
  if (!text) {
    transfer.whyNot = whyNot;
    return transfer;
  }
  // The file is read and checked in full before the lock is taken, so a refused import touches
  // nothing in this folder.
  const ExportReading exported = parseExport(*text);
  if (!exported.whyNot.empty()) {
    transfer.whyNot = exported.whyNot;
    return transfer;
  }
  // Only two names that differ are refused; when either side has none, the import goes ahead.
  if (!exported.collection.empty() && !collection.empty() && exported.collection != collection) {
    transfer.whyNot = "holds the progress of " + exported.collection + ", not of " + std::string(collection);
    return transfer;
  }
  const platform::FolderLock lock = platform::FolderLock::take(ProgressLockPath);
  if (!lock.held()) {
    transfer.whyNot = "cannot be taken in: " + platform::failureReason(lock.error());
    return transfer;
  }
  recoverUnderLock(std::nullopt);
  bool readable = false;
  const std::string before =
      platform::fileExists(ProgressPath) ? readFileOrEmpty(ProgressPath, MaxProgressBytes, readable) : std::string();
  if (platform::fileExists(ProgressPath) && !readable) {
    transfer.whyNot = "cannot be taken in: the progress here cannot be read";
    return transfer;
  }
  ProgressReading reading = parseProgress(before);
  NewFiles files;
  for (const ExportedLevel& level : exported.levels) {
    bool bestTaken = false;
    // entry() adds a blank entry for a level unknown here, even if the merge then brings nothing
    // to it.
    if (mergeLevel(reading.progress.entry(level.progress.key), level.progress, !level.replay.empty(),
                   bestTaken)) {
      ++transfer.levelsTaken;
    }
    // A replay is written only along with the best it belongs to; otherwise a kept best would end
    // up beside another attempt's replay.
    if (bestTaken) files.replays.emplace_back(bestReplayName(level.progress.key), level.replay);
  }
  // The entries made for levels the import brought nothing new for go again.
  std::erase_if(reading.progress.levels, [](const LevelProgress& level) { return !level.solved && !level.best; });
  // An import that changes nothing writes no file, yet still succeeds, with a count of 0.
  if (transfer.levelsTaken > 0) {
    files.text = progressText(reading.progress);
    if (reading.damaged) files.damaged = before;
    if (const int error = commitFiles(files)) {
      transfer.whyNot = "cannot be taken in: " + platform::failureReason(error);
      // The merge happened only in memory, so after a failed write no level counts as taken.
      transfer.levelsTaken = 0;
      return transfer;
    }
  }
  transfer.ok = true;
  return transfer;
}

// Grid mode is asked first and wins if both modes are set.
LevelKind levelKindOf(const World& world) {
  if (world.gridMode) return LevelKind::Grid;
  if (world.goalMode) return LevelKind::Goal;
  return LevelKind::Sprite;
}

namespace {

// Slots of the actor table may be empty, and the count is also held to the table's size. The
// result is null without a player; otherwise it points into the world, which goes on owning the
// actor.
const Actor* firstPlayer(const World& world) {
  for (int i = 0; i < world.actorCount && i < MaxActors; ++i) {
    const auto& actor = world.actors[static_cast<size_t>(i)];
    if (actor && actor->kind == Player) return actor.get();
  }
  return nullptr;
}

// Packs the keys into one byte, bit k for key k. keyEnter must stay below 8, since the bit of any
// later key would be cut off by the cast.
uint8_t keyBits(const World& world) {
  uint8_t bits = 0;
  for (size_t k = 0; k <= keyEnter; ++k) {
    if (world.keys[k] != 0) bits = static_cast<uint8_t>(bits | (1u << k));
  }
  return bits;
}

}  // namespace

// Takes the starting position so that the first tick already has something to compare with.
// lastKeys stays 0, so a key held down as the attempt starts counts as a press on the first tick.
AttemptTally tallyOf(const World& world) {
  AttemptTally tally;
  tally.kind = levelKindOf(world);
  if (const Actor* player = firstPlayer(world)) {
    tally.seenPlayer = true;
    tally.lastX = player->x;
    tally.lastY = player->y;
  }
  return tally;
}

namespace {

bool onCellBoundary(int32_t value) { return value % 32 == 0; }

// The cell the middle of a 32-pixel picture at this position lies in.
int32_t centreCell(int32_t position) {
  const int32_t middle = position + 16;
  // Rounds down on both sides of zero. Position 15 has its middle at 31, in cell 0, and position
  // 16 at 32, in cell 1. Position -17 gives a middle of -1 and -((31 + 1) / 32) = -1, where plain
  // division would give 0 and merge the cells on either side of the edge.
  return middle >= 0 ? middle / 32 : -((31 - middle) / 32);
}

// Returns a copy of the tick's first push, so the tally can keep it after the world's events have
// changed.
std::optional<Event> pushOf(const World& world) {
  for (const Event& event : world.events) {
    if (event.kind == EventKind::BlockPushed) return event;
  }
  return std::nullopt;
}

}  // namespace

// Has to be called once for each tick, after the world has played it: every count compares this
// tick with the one stored last time.
void countTick(AttemptTally& tally, const World& world) {
  ++tally.ticks;
  const uint8_t keys = keyBits(world);
  // Counts the keys that are down now and were not a tick ago. From 0101 to 0110 only bit 1 is
  // new, which makes one press; a held key adds nothing.
  tally.presses += std::popcount(static_cast<uint8_t>(keys & ~tally.lastKeys));
  tally.lastKeys = keys;
  if (tally.kind != LevelKind::Goal) return;
  const std::optional<Event> push = pushOf(world);
  // Looks at where the previous push left the crate. Pushed from x = 64, it stands at 65 after the
  // first tick, which begins a push, and the ticks up to 96 belong to it. The tick to 97 starts
  // from 96, a boundary, and begins a second push. Both axes are tested because the one at rest
  // lies on a boundary throughout.
  const bool pushBegins =
      push && (!tally.lastPush || (onCellBoundary(tally.lastPush->x) && onCellBoundary(tally.lastPush->y)));
  if (pushBegins) {
    ++tally.pushes;
    ++tally.moves;
  }
  // Stored only after the test above has used the old value, and stored even when empty, so that a
  // tick without a push ends the run.
  tally.lastPush = push;
  const Actor* player = firstPlayer(world);
  // With no player this tick the last position stays, and the next one seen is compared with it.
  if (!player) return;
  const int32_t dx = player->x - tally.lastX;
  const int32_t dy = player->y - tally.lastY;
  // A walk moves a pixel a tick on each axis; a jump (a teleport) is no walk.
  const bool walked = tally.seenPlayer && std::abs(dx) <= 1 && std::abs(dy) <= 1;
  if (walked && !push) {
    // Each axis is counted by itself, so a diagonal step crossing both cell edges in one tick
    // makes two moves. Ticks with a push are left out above because the push has already added its
    // move.
    if (centreCell(player->x) != centreCell(tally.lastX)) ++tally.moves;
    if (centreCell(player->y) != centreCell(tally.lastY)) ++tally.moves;
  }
  // Updated on push and jump ticks too. Otherwise the tick after a teleport would be measured from
  // the old place and its walk missed.
  tally.seenPlayer = true;
  tally.lastX = player->x;
  tally.lastY = player->y;
}

// Fills in just the figures that figuresFit demands for the kind; with any other set, the saved
// line would be refused when read back. Presses are tallied in every kind but handed on only for a
// grid level.
AttemptResult resultOf(const AttemptTally& tally) {
  AttemptResult result;
  result.kind = tally.kind;
  result.ticks = tally.ticks;
  if (tally.kind == LevelKind::Goal) {
    result.moves = tally.moves;
    result.pushes = tally.pushes;
  }
  if (tally.kind == LevelKind::Grid) result.presses = tally.presses;
  return result;
}

}  // namespace zandrix
