// The parts of the file layer that are alike on every system: reads and
// writes through the C library, the failure hook of the tests, the words
// that say why a save failed, and the slot's group replacement with its
// journal. The new files of a group and copies of the old ones are finished
// beside their targets, a journal naming them is put on the disk, the new
// files are renamed over the targets, and removing the journal decides the
// group. Until then any failure, and the next start after a stop, puts the
// old copies back; whatever instant a save is stopped at, the next start
// finds the whole old group or the whole new one. Each system's files.cpp
// gives the operations listed in files_internal.h.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/files_internal.h"

namespace platform {

using namespace detail;

namespace detail {

FileOperationHook operationHook = nullptr;

int injectedFailure(FileOperation operation, const std::string& path) {
  return operationHook ? operationHook(operation, path) : 0;
}

bool isTemporaryOf(const std::string& name, const std::string& targetName) {
  const std::string prefix = targetName + TemporaryInfix;
  if (name.size() != prefix.size() + TemporarySuffixLength) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

}  // namespace detail

void setFileOperationHook(FileOperationHook hook) { detail::operationHook = hook; }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, nullptr);
    failed_ = other.failed_;
    error_ = other.error_;
  }
  return *this;
}

void File::fail(int error) {
  if (!failed_) error_ = error != 0 ? error : EIO;
  failed_ = true;
}

size_t File::read(void* buffer, size_t size) {
  if (!handle_ || size == 0) return 0;
  return std::fread(buffer, 1, size, handle_);
}

size_t File::write(const void* buffer, size_t size) {
  if (!handle_ || size == 0) return 0;
  size_t written = std::fwrite(buffer, 1, size, handle_);
  if (written != size) fail(errno);
  return written;
}

bool File::close() {
  if (!handle_) return !failed_;
  if (std::fflush(handle_) != 0) fail(errno);
  if (std::fclose(handle_) != 0) fail(errno);
  bool ok = !failed_;
  handle_ = nullptr;
  failed_ = false;
  return ok;
}

void ReplacingFile::fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
}

bool ReplacingFile::finish() {
  if (finished_) return true;
  if (!file_.isOpen()) return false;
  if (int injected = injectedFailure(FileOperation::Flush, target_)) file_.fail(injected);
  if (std::fflush(file_.handle_) != 0) file_.fail(errno);
  if (!file_.failed_) {
    if (int injected = injectedFailure(FileOperation::Sync, target_)) {
      file_.fail(injected);
    } else if (int error = syncFile(file_.handle_)) {
      file_.fail(error);
    }
  }
  int error = file_.failed_ ? file_.error_ : 0;
  if (!file_.close() && error == 0) error = file_.error_ != 0 ? file_.error_ : EIO;
  if (error != 0) {
    fail(error);
    removeFile(temporary_);
    temporary_.clear();
    return false;
  }
  finished_ = true;
  return true;
}

size_t ReplacingFile::write(const void* buffer, size_t size) {
  if (!file_.isOpen() || size == 0) return 0;
  if (int injected = injectedFailure(FileOperation::Write, target_)) {
    file_.fail(injected);
    return 0;
  }
  return file_.write(buffer, size);
}

bool ReplacingFile::replaceTarget() {
  if (!finished_ || temporary_.empty()) return false;
  if (int error = renameFile(temporary_, target_)) {
    fail(error);
    return false;
  }
  temporary_.clear();
  return true;
}

int replaceWholeFile(std::string_view path, const void* bytes, size_t size) {
  ReplacingFile file = ReplacingFile::open(path);
  if (!file.isOpen()) return file.error() != 0 ? file.error() : EIO;
  file.write(bytes, size);
  if (!file.commit()) return file.error() != 0 ? file.error() : EIO;
  return 0;
}

namespace {

std::string sizeInWords(size_t bytes) {
  constexpr size_t MiB = size_t{1024} * 1024;
  if (bytes % MiB == 0) return std::to_string(bytes / MiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::optional<std::string> readWholeFile(std::string_view path, size_t limit, std::string& whyNot) {
  errno = 0;
  File file = File::open(path, File::Mode::Read);
  if (!file.isOpen()) {
    whyNot = errno == EISDIR || errno == EEXIST ? "is not a regular file" : "cannot be read";
    return std::nullopt;
  }
  const int64_t length = file.length();
  if (length < 0) {
    whyNot = "cannot be read";
    return std::nullopt;
  }
  if (static_cast<uint64_t>(length) > limit) {
    whyNot = "is larger than " + sizeInWords(limit);
    return std::nullopt;
  }
  // One byte more than the length tells a file that grew while it was read.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  text.resize(file.read(text.data(), text.size()));
  if (text.size() > limit) {
    whyNot = "is larger than " + sizeInWords(limit);
    return std::nullopt;
  }
  return text;
}

namespace {

std::string sharedCollection;
std::vector<std::string> playersOwnFiles;

// Only "levels" and what lies below it, and never a step up out of it: a
// shared read must stay inside the installed collection.
bool isBelowLevelFolder(std::string_view path) {
  constexpr std::string_view Folder = "levels";
  if (path.size() <= Folder.size() || path.substr(0, Folder.size()) != Folder) return false;
  if (path[Folder.size()] != '/' && path[Folder.size()] != '\\') return false;
  size_t start = Folder.size() + 1;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

void setSharedCollectionFolder(std::string folder, std::vector<std::string> playersOwn) {
  sharedCollection = std::move(folder);
  playersOwnFiles.clear();
  for (const std::string& path : playersOwn) playersOwnFiles.push_back(nativePath(path));
}

std::string readablePath(std::string_view path) {
  std::string native = nativePath(path);
  if (sharedCollection.empty() || !isBelowLevelFolder(path)) return native;
  if (std::find(playersOwnFiles.begin(), playersOwnFiles.end(), native) != playersOwnFiles.end()) return native;
  if (detail::kindOf(native) != detail::PathKind::Missing) return native;
  return detail::joinPath(nativePath(sharedCollection), native);
}

std::string failureReason(int error) {
  switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:  // no disk quotas on every system
#endif
      return "the disk is full";
    case EFBIG:
      return "the file would be too large";
    case EROFS:
      return "the disk is read-only";
    case EACCES:
    case EPERM:
      return "writing there is not allowed";
    case EISDIR:
      return "a folder is in the way";
    case EEXIST:
      return "a special file is in the way";
    case ENOENT:
    case ENOTDIR:
      return "the levels folder is missing";
    case EIO:
      return "the disk failed";
    case NotKeptError:
      return "the browser did not keep it";
    case LockedError:
      return "another copy of the game is saving there";
    default: {
      std::string text = std::strerror(error);
      if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
      return text;
    }
  }
}

namespace {

// Version 1 journals named renames still to be done; a start that finds one
// of those cannot know whether its save was reported, so it is dropped.
constexpr std::string_view JournalTitle = "Zandrix replacement journal 2";
constexpr std::string_view JournalEnd = "end";
constexpr std::string_view NoOldCopy = "-";
constexpr int64_t LongestJournal = 64 * 1024;

// One target of a group: the temporary that holds its new content and the
// one that holds a copy of its old content, none when it had none.
struct JournalEntry {
  std::string target;
  std::string fresh;
  std::string old;
};

bool isTemporaryBeside(const std::string& temporary, const std::string& target) {
  return directoryOf(temporary) == directoryOf(target) && isTemporaryOf(nameOf(temporary), nameOf(target));
}

std::optional<JournalEntry> parseEntry(const std::string& line, const std::vector<std::string>& targets) {
  const size_t first = line.find('\t');
  const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
  if (second == std::string::npos || line.find('\t', second + 1) != std::string::npos) return std::nullopt;
  JournalEntry entry{line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)};
  if (std::find(targets.begin(), targets.end(), entry.target) == targets.end()) return std::nullopt;
  if (!isTemporaryBeside(entry.fresh, entry.target)) return std::nullopt;
  if (entry.old == NoOldCopy) {
    entry.old.clear();
  } else if (!isTemporaryBeside(entry.old, entry.target) || entry.old == entry.fresh) {
    return std::nullopt;
  }
  return entry;
}

// The entries of a complete journal whose every entry names one of the
// targets and temporaries of it; nothing for any other content.
std::optional<std::vector<JournalEntry>> parseJournal(const std::string& text,
                                                      const std::vector<std::string>& targets) {
  std::vector<JournalEntry> entries;
  size_t at = 0;
  bool titled = false;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) return std::nullopt;
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!titled) {
      if (line != JournalTitle) return std::nullopt;
      titled = true;
      continue;
    }
    if (line == JournalEnd) return at == text.size() ? std::optional(entries) : std::nullopt;
    std::optional<JournalEntry> entry = parseEntry(line, targets);
    if (!entry) return std::nullopt;
    for (const JournalEntry& earlier : entries) {
      if (earlier.target == entry->target) return std::nullopt;
    }
    entries.push_back(std::move(*entry));
  }
  return std::nullopt;
}

std::string journalText(const std::vector<JournalEntry>& entries) {
  std::string text = std::string(JournalTitle) + "\n";
  for (const JournalEntry& entry : entries) {
    text += entry.target + "\t" + entry.fresh + "\t" + (entry.old.empty() ? std::string(NoOldCopy) : entry.old) + "\n";
  }
  return text + std::string(JournalEnd) + "\n";
}

std::optional<std::string> readJournal(const std::string& path) {
  if (kindOf(path) == PathKind::Missing) return std::nullopt;
  if (!isRegularFile(path)) return std::string();
  File file = File::open(path, File::Mode::Read);
  if (!file.isOpen()) return std::nullopt;
  const int64_t size = file.length();
  if (size < 0 || size > LongestJournal) return std::string();
  std::string text(static_cast<size_t>(size), '\0');
  text.resize(file.read(text.data(), text.size()));
  return text;
}

// Puts one target back as it was before its group: its old copy renamed over
// it, or, when it had none, the new file removed. A target whose new file was
// never renamed over it is old already. 0 or the errno of the failure.
int putBack(const JournalEntry& entry) {
  if (isRegularFile(entry.fresh)) return 0;
  if (!entry.old.empty()) return isRegularFile(entry.old) ? renameFile(entry.old, entry.target) : 0;
  return isRegularFile(entry.target) ? removeFile(entry.target) : 0;
}

// Rolls back the group of a journal that stayed; false when the disk would
// not let it, so that the journal stays for the next try.
bool rollBackJournal(const std::string& journal, const std::vector<std::string>& targets) {
  std::optional<std::string> text = readJournal(journal);
  if (!text) return true;
  if (auto entries = parseJournal(*text, targets)) {
    for (auto entry = entries->rbegin(); entry != entries->rend(); ++entry) {
      if (putBack(*entry) != 0) return false;
    }
    if (syncDirectory(directoryOf(journal)) != 0) return false;
  }
  // Only a journal of ours is removed; anything else in its place stays.
  return !isRegularFile(journal) || removeFile(journal) == 0;
}

std::vector<std::string> directoriesOf(const std::vector<std::string>& paths) {
  std::vector<std::string> directories;
  for (const std::string& path : paths) {
    std::string dir = directoryOf(path);
    if (std::find(directories.begin(), directories.end(), dir) == directories.end()) directories.push_back(dir);
  }
  return directories;
}

void removeTemporariesOf(const std::vector<std::string>& paths) {
  for (const std::string& directory : directoriesOf(paths)) {
    std::vector<std::string> leftovers;
    for (const std::string& name : namesIn(directory)) {
      for (const std::string& path : paths) {
        if (directoryOf(path) == directory && isTemporaryOf(name, nameOf(path))) {
          leftovers.push_back(joinPath(directory, name));
        }
      }
    }
    for (const std::string& leftover : leftovers) {
      if (isRegularFile(leftover)) removeFile(leftover);
    }
  }
}

int errorOr(int error, int fallback) { return error != 0 ? error : fallback; }

}  // namespace

void recoverReplacements(std::string_view journalPath, const std::vector<std::string>& targets) {
  const std::string journal = nativePath(journalPath);
  std::vector<std::string> natives;
  for (const std::string& target : targets) natives.push_back(nativePath(target));
  // A journal that could not be rolled back keeps its temporaries for the next try.
  if (!rollBackJournal(journal, natives)) return;
  natives.push_back(journal);
  removeTemporariesOf(natives);
}

struct ReplacingGroup::Entry {
  std::unique_ptr<ReplacingFile> fresh;
  std::unique_ptr<ReplacingFile> old;  // null: the target had no content
  bool renamed = false;
};

ReplacingGroup::ReplacingGroup(std::string_view journalPath) : journal_(nativePath(journalPath)) {}

ReplacingGroup::~ReplacingGroup() { abandon(); }

ReplacingFile* ReplacingGroup::add(std::string_view path) {
  auto file = std::make_unique<ReplacingFile>(ReplacingFile::open(path));
  if (!file->isOpen()) {
    if (error_ == 0) error_ = errorOr(file->error(), EIO);
    return nullptr;
  }
  entries_.push_back({std::move(file), nullptr, false});
  return entries_.back().fresh.get();
}

// The temporaries go with their ReplacingFiles.
void ReplacingGroup::abandon() { entries_.clear(); }

// A copy of what each target holds now, read through a link, finished on the
// disk beside it: what a failed commit puts back.
bool ReplacingGroup::copyOldTargets() {
  for (Entry& entry : entries_) {
    const std::string& target = entry.fresh->target();
    if (!fileExists(target)) continue;
    errno = 0;
    File current = File::open(target, File::Mode::Read);
    if (!current.isOpen()) {
      error_ = errorOr(errno, EIO);
      return false;
    }
    auto copy = std::make_unique<ReplacingFile>(ReplacingFile::open(target));
    if (!copy->isOpen()) {
      error_ = errorOr(copy->error(), EIO);
      return false;
    }
    const int64_t length = current.length();
    int64_t copied = 0;
    char buffer[65536];
    while (size_t got = current.read(buffer, sizeof buffer)) {
      if (copy->write(buffer, got) != got) break;
      copied += static_cast<int64_t>(got);
    }
    // A failed write makes the finish fail with its error; a short read
    // leaves a copy that is not whole.
    if (!copy->finish() || copied != length) {
      error_ = errorOr(copy->error(), EIO);
      return false;
    }
    entry.old = std::move(copy);
  }
  return true;
}

bool ReplacingGroup::writeJournal() {
  std::vector<JournalEntry> named;
  for (const Entry& entry : entries_) {
    named.push_back({entry.fresh->target(), entry.fresh->temporary(), entry.old ? entry.old->temporary() : ""});
  }
  const std::string text = journalText(named);
  ReplacingFile file = ReplacingFile::open(journal_);
  file.write(text.data(), text.size());
  if (!file.commit()) {
    error_ = errorOr(file.error(), EIO);
    return false;
  }
  if (int error = syncDirectory(directoryOf(journal_))) {
    error_ = error;
    // Without the journal on the disk the renames must not begin; nothing
    // may name the temporaries once they are gone.
    removeFile(journal_);
    return false;
  }
  return true;
}

bool ReplacingGroup::renameAll() {
  for (Entry& entry : entries_) {
    if (!entry.fresh->replaceTarget()) {
      error_ = errorOr(entry.fresh->error(), EIO);
      return false;
    }
    entry.renamed = true;
  }
  if (int error = syncDirectory(directoryOf(journal_))) {
    error_ = error;
    return false;
  }
  return true;
}

// The new files stand in place and on the disk: once the journal is gone
// (and its removal is on the disk) nothing puts the old ones back.
bool ReplacingGroup::decide() {
  if (int error = removeFile(journal_)) {
    error_ = error;
    return false;
  }
  if (int error = syncDirectory(directoryOf(journal_))) {
    error_ = error;
    return false;
  }
  return true;
}

// After a failure once the renames began: each renamed target gets its old
// content back, the last first. When the disk refuses even that, the journal
// stays with the old copies, and the next start finishes the roll-back.
void ReplacingGroup::rollBack() {
  bool whole = true;
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    if (!entry->renamed) continue;
    const std::string& target = entry->fresh->target();
    const int error = entry->old ? renameFile(entry->old->temporary(), target) : removeFile(target);
    if (error != 0) {
      whole = false;
      break;
    }
    if (entry->old) entry->old->temporary_.clear();
    entry->renamed = false;
  }
  if (whole && syncDirectory(directoryOf(journal_)) == 0 && removeFile(journal_) == 0) {
    syncDirectory(directoryOf(journal_));
    abandon();
    return;
  }
  // What the journal names must stay for the next start.
  for (Entry& entry : entries_) {
    if (entry.old) entry.old->temporary_.clear();
    entry.fresh->temporary_.clear();
  }
  entries_.clear();
}

bool ReplacingGroup::commit() {
  if (error_ != 0 || entries_.empty()) {
    if (error_ == 0) error_ = EINVAL;
    abandon();
    return false;
  }
  for (Entry& entry : entries_) {
    if (!entry.fresh->finish()) {
      error_ = errorOr(entry.fresh->error(), EIO);
      abandon();
      return false;
    }
  }
  if (!copyOldTargets() || !writeJournal()) {
    abandon();
    return false;
  }
  if (!renameAll() || !decide()) {
    rollBack();
    return false;
  }
  // The old copies are of no use any more; one that stays is removed at the
  // next start.
  abandon();
  return true;
}

}  // namespace platform
