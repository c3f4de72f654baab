// Files on Windows, behind the same interface as on POSIX systems: the
// game's backslash paths are native here, files are named in UTF-16, and a
// replace is the system's own write-through move, which is lasting once it
// returns (a directory needs no separate flush).
#include "platform/files/files.h"
#include "platform/files/files_internal.h"

#include <windows.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include "platform/files/windows/wide.h"

namespace platform {

namespace detail {

// The errno of a failed system call, as the rest of the game reads errors.
int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    default: return EIO;
  }
}
int lastErrno() { return errnoOf(GetLastError()); }

std::wstring wide(const std::string& path) { return windows::widen(path); }

constexpr DWORD NoAttributes = INVALID_FILE_ATTRIBUTES;
DWORD attributesOf(const std::string& path) { return GetFileAttributesW(wide(path).c_str()); }
bool isDirectoryOrDevice(DWORD attributes) {
  return attributes != NoAttributes && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0;
}

size_t lastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

std::string directoryOf(const std::string& path) {
  size_t slash = lastSeparator(path);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return path.substr(0, 1);
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  size_t slash = lastSeparator(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Renames here are write-through moves, lasting when they return; only a
// test's injected failure remains to be answered.
int syncDirectory(const std::string& directory) {
  return injectedFailure(FileOperation::Sync, directory);
}

int renameFile(const std::string& from, const std::string& to) {
  if (int injected = injectedFailure(FileOperation::Rename, to)) return injected;
  const std::wstring source = wide(from);
  const std::wstring target = wide(to);
  if (attributesOf(to) != NoAttributes &&
      ReplaceFileW(target.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                   nullptr)) {
    return 0;
  }
  // No target yet, or a file system without ReplaceFile: the write-through
  // move replaces it as whole.
  if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return 0;
  }
  return lastErrno();
}

int removeFile(const std::string& path) {
  if (int injected = injectedFailure(FileOperation::Remove, path)) return injected;
  if (DeleteFileW(wide(path).c_str())) return 0;
  const int error = lastErrno();
  return error == ENOENT ? 0 : error;
}

// The error that a target which is no regular file causes, or 0 when the
// target is a regular file or missing.
int targetInTheWay(const std::string& target) {
  const DWORD attributes = attributesOf(target);
  if (!isDirectoryOrDevice(attributes)) return 0;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EISDIR : EEXIST;
}

// A fresh temporary beside the target, created by us alone (CREATE_NEW); a
// descriptor of it, or -1 with errno set.
int createTemporary(const std::string& target, std::string& temporary) {
  static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::minstd_rand generator(static_cast<unsigned>(GetTickCount() ^ GetCurrentProcessId()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = target + TemporaryInfix;
    for (size_t i = 0; i < TemporarySuffixLength; ++i) candidate += Letters[generator() % (sizeof Letters - 1)];
    HANDLE handle = CreateFileW(wide(candidate).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      errno = lastErrno();
      return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
    if (fd < 0) {
      CloseHandle(handle);
      DeleteFileW(wide(candidate).c_str());
      errno = EIO;
      return -1;
    }
    temporary = candidate;
    return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace detail

using namespace detail;

std::string nativePath(std::string_view path) {
  std::string result(path);
  std::replace(result.begin(), result.end(), '/', '\\');
  return result;
}

File::~File() { close(); }

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), failed_(other.failed_), error_(other.error_) {}

File File::open(std::string_view path, Mode mode) {
  File file;
  std::string native = nativePath(path);
  // Refuse directories and other non-regular files: reading one would fail
  // in odd ways, and writing must never follow into a device.
  if (isDirectoryOrDevice(attributesOf(native))) return file;
  file.handle_ = _wfopen(wide(native).c_str(), mode == Mode::Read ? L"rb" : L"wb");
  return file;
}

// Seeking instead of reading keeps a huge count of records beyond the cut
// (a sparse file of many gigabytes) from costing a read of every byte.
uint64_t File::skip(uint64_t size) {
  if (!handle_ || size == 0) return 0;
  const int64_t position = _ftelli64(handle_);
  const int64_t total = length();
  if (position < 0 || total < 0) return 0;
  const uint64_t left = total > position ? static_cast<uint64_t>(total - position) : 0;
  const uint64_t step = std::min(size, left);
  if (_fseeki64(handle_, position + static_cast<int64_t>(step), SEEK_SET) != 0) return 0;
  return step;
}

int64_t File::length() const {
  if (!handle_) return -1;
  return static_cast<int64_t>(_filelengthi64(_fileno(handle_)));
}

ReplacingFile::~ReplacingFile() {
  if (file_.isOpen()) file_.close();
  if (!temporary_.empty()) DeleteFileW(wide(temporary_).c_str());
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
  if (int injected = injectedFailure(FileOperation::Create, result.target_)) {
    result.fail(injected);
    return result;
  }
  std::string temporary;
  int fd = createTemporary(result.target_, temporary);
  if (fd < 0) {
    result.fail(errno);
    return result;
  }
  result.temporary_ = temporary;
  std::FILE* handle = _fdopen(fd, "wb");
  if (!handle) {
    result.fail(errno);
    _close(fd);
    DeleteFileW(wide(result.temporary_).c_str());
    result.temporary_.clear();
    return result;
  }
  result.file_.handle_ = handle;
  return result;
}

bool ReplacingFile::finish() {
  if (finished_) return true;
  if (!file_.isOpen()) return false;
  if (int injected = injectedFailure(FileOperation::Flush, target_)) file_.fail(injected);
  if (std::fflush(file_.handle_) != 0) file_.fail(errno);
  if (!file_.failed_) {
    if (int injected = injectedFailure(FileOperation::Sync, target_)) {
      file_.fail(injected);
    } else if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file_.handle_))))) {
      file_.fail(lastErrno());
    }
  }
  int error = file_.failed_ ? file_.error_ : 0;
  if (!file_.close() && error == 0) error = file_.error_ != 0 ? file_.error_ : EIO;
  if (error != 0) {
    fail(error);
    DeleteFileW(wide(temporary_).c_str());
    temporary_.clear();
    return false;
  }
  finished_ = true;
  return true;
}

bool ReplacingFile::commit() {
  if (!finish()) return false;
  if (replaceTarget()) return true;
  DeleteFileW(wide(temporary_).c_str());
  temporary_.clear();
  return false;
}

namespace detail {

bool isRegularFile(const std::string& path) {
  const DWORD attributes = attributesOf(path);
  return attributes != NoAttributes && !isDirectoryOrDevice(attributes) &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// The names in a directory.
std::vector<std::string> namesIn(const std::string& directory) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(wide(directory + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(windows::narrow(found.cFileName));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

std::string joinPath(const std::string& directory, const std::string& name) {
  return directory + "\\" + name;
}

}  // namespace detail

bool fileExists(std::string_view path) {
  const DWORD attributes = attributesOf(nativePath(path));
  return attributes != NoAttributes && !isDirectoryOrDevice(attributes);
}

}  // namespace platform
