// Raw-byte files on paths written with backslashes ("levels\7.bin").
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The path as this system writes it: backslashes become slashes.
std::string nativePath(std::string_view path);

class File {
 public:
  enum class Mode { Read, Write };  // Write creates and truncates

  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // An unopened File when the path cannot be opened.
  static File open(std::string_view path, Mode mode);

  bool isOpen() const { return handle_ != nullptr; }
  // Bytes actually read; fewer at the end of the file.
  size_t read(void* buffer, size_t size);
  // Skips forward by seeking, without reading; returns the bytes skipped,
  // fewer at the end of the file.
  uint64_t skip(uint64_t size);
  size_t write(const void* buffer, size_t size);
  // Length of the file in bytes, -1 when unknown.
  int64_t length() const;
  // Flushes and closes; false when anything written did not reach the file.
  bool close();
  // The errno of the first failed write or close, 0 when none failed.
  int error() const { return error_; }

 private:
  friend class ReplacingFile;
  void fail(int error);
  std::FILE* handle_ = nullptr;
  bool failed_ = false;
  int error_ = 0;
};

// Writes a file so that the old content stays whole until the new content is
// complete: the bytes go to a temporary file beside the target, which is then
// renamed over it.
class ReplacingFile {
 public:
  friend class ReplacingGroup;
  ~ReplacingFile();  // abandons an uncommitted write
  ReplacingFile(ReplacingFile&& other) noexcept;
  ReplacingFile& operator=(ReplacingFile&&) = delete;
  ReplacingFile(const ReplacingFile&) = delete;

  // An unopened ReplacingFile when the temporary file cannot be created or
  // the target is a folder or a special file (error() says why). A link in
  // place of the target is replaced by the new file.
  static ReplacingFile open(std::string_view path);

  bool isOpen() const { return file_.isOpen(); }
  size_t write(const void* buffer, size_t size);
  // Flushes to the disk and renames over the target; false on failure, in
  // which case the target is unchanged.
  bool commit();
  // The first half of commit: the new content is complete on the disk under
  // the temporary name, the target untouched. False on failure; the
  // temporary file is then gone.
  bool finish();
  // The second half: renames the finished temporary over the target.
  bool replaceTarget();
  // The errno of the first failure, 0 when none happened.
  int error() const { return error_; }
  const std::string& target() const { return target_; }
  const std::string& temporary() const { return temporary_; }

 private:
  ReplacingFile() = default;
  void fail(int error);
  File file_;
  std::string target_;
  std::string temporary_;
  int error_ = 0;
  bool finished_ = false;
};

// Writes a whole file for a player or a tool (a picture, a replay, the
// settings) through a ReplacingFile: the target keeps its old content unless
// the new one is complete, and a target that is a folder or a device (say
// /dev/full) is refused and left alone. 0 or the errno of the failure.
int replaceWholeFile(std::string_view path, const void* bytes, size_t size);
inline int replaceWholeFile(std::string_view path, std::string_view text) {
  return replaceWholeFile(path, text.data(), text.size());
}

// The whole of a regular file of at most limit bytes, as the tools read their
// inputs (a pipe or a device would be read without end). Nothing when it
// cannot be, and whyNot says why in a few words: "cannot be read", "is not a
// regular file", "is larger than 4 MiB".
std::optional<std::string> readWholeFile(std::string_view path, size_t limit, std::string& whyNot);

// Files that replace their targets as one: either every target gets its new
// content or none does, whatever instant the program stops at. The new
// contents are first completed beside their targets, and so is a copy of
// each old target; then a journal naming them is put in place and the new
// contents are renamed over the targets. Removing the journal decides the
// new group; a failure before that puts the old copies back, and a start
// that finds the journal does the same (recoverReplacements). A target that
// is a link is replaced by the new file; what it points to is only read.
class ReplacingGroup {
 public:
  explicit ReplacingGroup(std::string_view journalPath);
  ~ReplacingGroup();  // abandons an uncommitted group
  ReplacingGroup(const ReplacingGroup&) = delete;
  ReplacingGroup& operator=(const ReplacingGroup&) = delete;

  // A new content for path, to be written and then committed with the rest;
  // null when its temporary file cannot be created (error() says why).
  ReplacingFile* add(std::string_view path);
  // True when every target holds its new content on the disk. On false every
  // target holds its old content, or, when even putting it back failed, the
  // journal stays and the next start puts it back.
  bool commit();
  // The errno of the first failure, 0 when none happened.
  int error() const { return error_; }

 private:
  struct Entry;
  bool copyOldTargets();
  bool writeJournal();
  bool renameAll();
  bool decide();
  void rollBack();
  void abandon();
  std::string journal_;
  std::vector<Entry> entries_;
  int error_ = 0;
};

// At start-up, for a group committed with the journal at journalPath over
// the given targets: puts back the old content of a group whose journal
// stayed, and removes the temporary files that a stopped write left beside
// the targets. Only regular files of ours are renamed or removed, never a
// link, folder or device. A journal that names anything but the given
// targets and their temporaries is ignored and removed.
void recoverReplacements(std::string_view journalPath, const std::vector<std::string>& targets);

// The error of a save that the browser did not keep (Platform::whenKept).
constexpr int NotKeptError = 0x10001;

// An exclusive lock on a folder's files, held while this value lives: a lock
// file in the folder, locked by the system (so a killed holder loses it).
// Copies of the game saving into one folder take turns.
class FolderLock {
 public:
  // Waits a few seconds for another holder; an unheld lock when it does not
  // let go or the lock file cannot be opened (error() says why).
  static FolderLock take(std::string_view lockPath);
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&&) = delete;
  FolderLock(const FolderLock&) = delete;
  ~FolderLock();
  bool held() const { return held_; }
  int error() const { return error_; }

 private:
  FolderLock() = default;
  intptr_t handle_ = -1;
  bool held_ = false;
  int error_ = 0;
};
// The error of a lock that another copy of the game keeps.
constexpr int LockedError = 0x10002;

// A short reason for a failed file operation, as a player reads it
// ("the disk is full").
std::string failureReason(int error);

// Operations the tests can make fail or stop at, to prove that a save
// survives a failure or a kill at any of them.
enum class FileOperation { Create, Write, Flush, Sync, Rename, Remove };
// The hook is called before each operation of a ReplacingFile or a
// ReplacingGroup; a non-zero result makes the operation fail with that
// errno. Null (the default) lets every operation run.
using FileOperationHook = int (*)(FileOperation operation, const std::string& path);
void setFileOperationHook(FileOperationHook hook);

// An installed collection keeps its shipped levels in a read-only folder and
// the player's own files (the save slot, levels made or changed, replays) in
// the working folder. With a shared collection folder set, a path below
// "levels" that the working folder does not hold is read from the same path
// below the shared folder; writes and every other path stay in the working
// folder. An empty folder (the default) reads the working folder alone, as
// the portable tree plays. The player's own files (the save slot's) are
// named in playersOwn and never read from the shared folder, whatever it holds.
void setSharedCollectionFolder(std::string folder, std::vector<std::string> playersOwn = {});
// Where a read of path looks: the path in this system's form, or the shared
// folder's file in its place.
std::string readablePath(std::string_view path);

// A regular file where readablePath leads.
bool fileExists(std::string_view path);

// The path as the player finds it: a relative one joined to the working
// folder, in this system's form; the path itself when the folder is unknown.
std::string absolutePath(std::string_view path);

// A write beyond the system's file-size limit then fails as a full disk does,
// with a message, instead of ending the program; each program calls it first.
void ignoreFileSizeLimitSignal();

}  // namespace platform
