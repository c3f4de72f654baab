#include "platform/files/files.h"
#include "platform/files/files_internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace platform {

namespace detail {

int syncFile(std::FILE* handle) { return ::fsync(::fileno(handle)) != 0 ? errno : 0; }

std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A rename is only lasting once the directory that holds it is on the disk.
int syncDirectory(const std::string& directory) {
  if (int injected = injectedFailure(FileOperation::Sync, directory)) return injected;
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  // Some file systems cannot sync a directory; their renames are then as
  // lasting as they get.
  return error == EINVAL || error == ENOTSUP ? 0 : error;
}

int renameFile(const std::string& from, const std::string& to) {
  if (int injected = injectedFailure(FileOperation::Rename, to)) return injected;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int removeFile(const std::string& path) {
  if (int injected = injectedFailure(FileOperation::Remove, path)) return injected;
  return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

// The error that a target which is no regular file causes, or 0 when the
// target is a regular file or missing.
int targetInTheWay(const std::string& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return 0;
  return S_ISDIR(info.st_mode) ? EISDIR : EEXIST;
}

}  // namespace detail

using namespace detail;

std::string nativePath(std::string_view path) {
  std::string result(path);
  for (char& ch : result) {
    if (ch == '\\') ch = '/';
  }
  return result;
}

File::~File() { close(); }

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), failed_(other.failed_), error_(other.error_) {}

// Refuses directories and other non-regular files: reading one would fail
// in odd ways or wait for ever (a pipe), and writing must never follow into a
// device. The file is opened without waiting and looked at before it is used.
File File::open(std::string_view path, Mode mode) {
  File file;
  const std::string native = mode == Mode::Read ? readablePath(path) : nativePath(path);
  const int flags = (mode == Mode::Read ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC) | O_NONBLOCK | O_CLOEXEC;
  struct stat info {};
  if (::stat(native.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    errno = S_ISDIR(info.st_mode) ? EISDIR : EEXIST;
    return file;
  }
  const int fd = ::open(native.c_str(), flags, 0644);
  if (fd < 0) return file;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EEXIST;
    return file;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file.handle_ = ::fdopen(fd, mode == Mode::Read ? "rb" : "wb");
  if (!file.handle_) ::close(fd);
  return file;
}

// Seeking instead of reading keeps a huge count of records beyond the cut
// (a sparse file of many gigabytes) from costing a read of every byte.
uint64_t File::skip(uint64_t size) {
  if (!handle_ || size == 0) return 0;
  const off_t position = ::ftello(handle_);
  const int64_t total = length();
  if (position < 0 || total < 0) return 0;
  const uint64_t left = total > position ? static_cast<uint64_t>(total - position) : 0;
  const uint64_t step = std::min(size, left);
  if (::fseeko(handle_, position + static_cast<off_t>(step), SEEK_SET) != 0) return 0;
  return step;
}

int64_t File::length() const {
  if (!handle_) return -1;
  struct stat info {};
  if (::fstat(::fileno(handle_), &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

ReplacingFile::~ReplacingFile() {
  if (file_.isOpen()) file_.close();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : file_(std::move(other.file_)),
      target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, std::string())),
      error_(other.error_),
      finished_(other.finished_) {}

ReplacingFile ReplacingFile::open(std::string_view path) {
  ReplacingFile result;
  result.target_ = nativePath(path);
  if (int inTheWay = targetInTheWay(result.target_)) {
    result.fail(inTheWay);
    return result;
  }
  std::string temporary = result.target_ + TemporaryInfix + "XXXXXX";
  if (int injected = injectedFailure(FileOperation::Create, result.target_)) {
    result.fail(injected);
    return result;
  }
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    result.fail(errno);
    return result;
  }
  result.temporary_ = temporary;
  // mkstemp makes the file private; a save slot is an ordinary file.
  ::fchmod(fd, 0644);
  std::FILE* handle = ::fdopen(fd, "wb");
  if (!handle) {
    result.fail(errno);
    ::close(fd);
    ::unlink(result.temporary_.c_str());
    result.temporary_.clear();
    return result;
  }
  result.file_.handle_ = handle;
  return result;
}

bool ReplacingFile::commit() {
  if (!finish()) return false;
  if (replaceTarget()) return true;
  ::unlink(temporary_.c_str());
  temporary_.clear();
  return false;
}

namespace detail {

PathKind kindOf(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Special;
  if (S_ISREG(info.st_mode)) return PathKind::Regular;
  if (S_ISLNK(info.st_mode)) return PathKind::Link;
  if (S_ISDIR(info.st_mode)) return PathKind::Folder;
  return PathKind::Special;
}

std::vector<std::string> namesIn(const std::string& directory) {
  std::vector<std::string> names;
  DIR* listing = ::opendir(directory.c_str());
  if (!listing) return names;
  while (const dirent* entry = ::readdir(listing)) names.push_back(entry->d_name);
  ::closedir(listing);
  return names;
}

std::string joinPath(const std::string& directory, const std::string& name) {
  return directory + "/" + name;
}

}  // namespace detail

FolderLock FolderLock::take(std::string_view lockPath) {
  FolderLock lock;
  const std::string native = nativePath(lockPath);
  // Never through a link, never into a pipe: the lock file is ours alone.
  // flock needs no write access, so a lock file the player may only read (on
  // read-only media, or left by another user) is locked as it is.
  constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = ::open(native.c_str(), O_RDWR | O_CREAT | Flags, 0644);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) fd = ::open(native.c_str(), O_RDONLY | Flags);
  if (fd < 0) {
    lock.error_ = errno == ELOOP ? EEXIST : errno;
    return lock;
  }
  lock.handle_ = fd;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    lock.error_ = EEXIST;
    return lock;
  }
  // A save takes milliseconds; a holder that keeps the lock for seconds is
  // stuck, and waiting longer would only stop this game too.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      lock.error_ = errno;
      return lock;
    }
    if (std::chrono::steady_clock::now() > giveUp) {
      lock.error_ = LockedError;
      return lock;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  lock.held_ = true;
  return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), held_(std::exchange(other.held_, false)), error_(other.error_) {}

// Closing the lock file lets go of the lock.
FolderLock::~FolderLock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

// Without this, SIGXFSZ ends the program in the middle of a save.
void ignoreFileSizeLimitSignal() { ::signal(SIGXFSZ, SIG_IGN); }

bool fileExists(std::string_view path) {
  struct stat info {};
  return ::stat(readablePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string absolutePath(std::string_view path) {
  std::string native = nativePath(path);
  if (!native.empty() && native.front() == '/') return native;
  char* folder = ::getcwd(nullptr, 0);
  if (!folder) return native;
  std::string whole = folder;
  std::free(folder);
  if (whole.empty() || whole.back() != '/') whole += '/';
  return whole + native;
}

}  // namespace platform
