// The parts of the file layer that are alike on every system: reads and
// writes through the C library, the failure hook of the tests, the words
// that say why a save failed, and the slot's group replacement with its
// journal (the files of a group are finished, a journal naming their renames
// is put on the disk, the renames follow, and the journal goes; whatever
// instant a save is stopped at, the next start finds the old group or
// finishes the new one). Each system's files.cpp gives the operations listed
// in files_internal.h.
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
    default: {
      std::string text = std::strerror(error);
      if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
      return text;
    }
  }
}

namespace {

constexpr std::string_view JournalTitle = "Zandrix replacement journal 1";
constexpr std::string_view JournalEnd = "end";
constexpr int64_t LongestJournal = 64 * 1024;

struct JournalEntry {
  std::string temporary;
  std::string target;
};

// The entries of a complete journal whose every entry renames a temporary of
// one of the targets over that target; nothing for any other content.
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
    size_t tab = line.find('\t');
    if (tab == std::string::npos) return std::nullopt;
    JournalEntry entry{line.substr(0, tab), line.substr(tab + 1)};
    if (std::find(targets.begin(), targets.end(), entry.target) == targets.end()) return std::nullopt;
    if (directoryOf(entry.temporary) != directoryOf(entry.target) ||
        !isTemporaryOf(nameOf(entry.temporary), nameOf(entry.target))) {
      return std::nullopt;
    }
    entries.push_back(std::move(entry));
  }
  return std::nullopt;
}

std::optional<std::string> readJournal(const std::string& path) {
  File file = File::open(path, File::Mode::Read);
  if (!file.isOpen()) return std::nullopt;
  const int64_t size = file.length();
  if (size < 0 || size > LongestJournal) return std::string();
  std::string text(static_cast<size_t>(size), '\0');
  text.resize(file.read(text.data(), text.size()));
  return text;
}

void finishJournal(const std::string& journal, const std::vector<std::string>& targets) {
  std::optional<std::string> text = readJournal(journal);
  if (!text) return;
  if (auto entries = parseJournal(*text, targets)) {
    // A temporary already renamed is gone; the rest still wait for theirs.
    for (const JournalEntry& entry : *entries) {
      if (isRegularFile(entry.temporary) && renameFile(entry.temporary, entry.target) != 0) return;
    }
    if (syncDirectory(directoryOf(journal)) != 0) return;
  }
  removeFile(journal);
}

void removeTemporariesOf(const std::vector<std::string>& paths) {
  for (const std::string& directory : [&] {
         std::vector<std::string> directories;
         for (const std::string& path : paths) {
           std::string dir = directoryOf(path);
           if (std::find(directories.begin(), directories.end(), dir) == directories.end()) {
             directories.push_back(dir);
           }
         }
         return directories;
       }()) {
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

}  // namespace

void recoverReplacements(std::string_view journalPath, const std::vector<std::string>& targets) {
  const std::string journal = nativePath(journalPath);
  std::vector<std::string> natives;
  for (const std::string& target : targets) natives.push_back(nativePath(target));
  finishJournal(journal, natives);
  // A journal that could not be finished keeps its temporaries for the next try.
  if (isRegularFile(journal)) return;
  natives.push_back(journal);
  removeTemporariesOf(natives);
}

ReplacingGroup::ReplacingGroup(std::string_view journalPath) : journal_(nativePath(journalPath)) {}

ReplacingGroup::~ReplacingGroup() { abandon(); }

ReplacingFile* ReplacingGroup::add(std::string_view path) {
  auto file = std::make_unique<ReplacingFile>(ReplacingFile::open(path));
  if (!file->isOpen()) {
    if (error_ == 0) error_ = file->error() != 0 ? file->error() : EIO;
    return nullptr;
  }
  files_.push_back(std::move(file));
  return files_.back().get();
}

void ReplacingGroup::abandon() { files_.clear(); }

bool ReplacingGroup::writeJournal() {
  ReplacingFile file = ReplacingFile::open(journal_);
  std::string text = std::string(JournalTitle) + "\n";
  for (const auto& entry : files_) text += entry->temporary() + "\t" + entry->target() + "\n";
  text += std::string(JournalEnd) + "\n";
  file.write(text.data(), text.size());
  if (!file.commit()) {
    error_ = file.error() != 0 ? file.error() : EIO;
    return false;
  }
  if (int error = syncDirectory(directoryOf(journal_))) {
    error_ = error;
    // Without the journal on the disk the renames must not begin; the old
    // targets stay, and so must nothing that names the temporaries.
    removeFile(journal_);
    return false;
  }
  return true;
}

bool ReplacingGroup::renameAll() {
  for (const auto& file : files_) {
    if (!file->replaceTarget()) {
      error_ = file->error() != 0 ? file->error() : EIO;
      return false;
    }
  }
  return true;
}

bool ReplacingGroup::commit() {
  if (error_ != 0 || files_.empty()) {
    if (error_ == 0) error_ = EINVAL;
    abandon();
    return false;
  }
  for (const auto& file : files_) {
    if (!file->finish()) {
      error_ = file->error() != 0 ? file->error() : EIO;
      abandon();
      return false;
    }
  }
  if (!writeJournal()) {
    abandon();
    return false;
  }
  if (!renameAll()) {
    // Some targets are new already: the journal stays, the temporaries that
    // remain with it, and the next start completes the set.
    for (auto& file : files_) file->temporary_.clear();
    files_.clear();
    return false;
  }
  files_.clear();
  // Without the directory on the disk the new names may not last; the
  // journal, which names no temporary any more, is then left for the next
  // start to drop.
  if (int error = syncDirectory(directoryOf(journal_))) {
    error_ = error;
    return false;
  }
  removeFile(journal_);
  return true;
}

}  // namespace platform
