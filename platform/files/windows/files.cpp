// Files on Windows, behind the same interface as on POSIX systems: the
// game's backslash paths are native here, files are named in UTF-16, and a
// replace is the system's own write-through move, which is lasting once it
// returns (a directory needs no separate flush). A link is never deleted or
// moved itself: some systems that run Windows programs delete or move what
// it points to instead, so a link is only ever replaced by a move over it.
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

int syncFile(std::FILE* handle) {
  return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(handle)))) ? 0 : lastErrno();
}

std::wstring wide(const std::string& path) { return windows::widen(path); }

// A handle that only looks: no reading or writing, so that opening a pipe or
// a device never waits, and no sharing is denied to anyone.
HANDLE openToLook(const std::string& path, bool followLinks) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  return CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, flags, nullptr);
}

std::wstring finalPathOf(HANDLE handle) {
  std::wstring path(1024, L'\0');
  const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
  if (length == 0 || length >= path.size()) return {};
  path.resize(length);
  return path;
}

bool sameNameIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return !a.empty() && CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                            static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::string directoryOf(const std::string& path);
std::string nameOf(const std::string& path);

// Where the file opened as path really lies differs from where path names
// it: path is a link that the system resolved without saying so.
bool resolvedElsewhere(HANDLE handle, const std::string& path) {
  const std::wstring found = finalPathOf(handle);
  HANDLE folder = openToLook(directoryOf(path), true);
  if (folder == INVALID_HANDLE_VALUE) return false;
  const std::wstring expected = finalPathOf(folder) + L"\\" + wide(nameOf(path));
  CloseHandle(folder);
  return !found.empty() && !sameNameIgnoringCase(found, expected);
}

PathKind kindOfHandle(HANDLE handle, const std::string& path) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return PathKind::Special;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return PathKind::Special;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
  if (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) {
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) ? PathKind::Special : PathKind::Link;
  }
  return resolvedElsewhere(handle, path) ? PathKind::Link : PathKind::Regular;
}

PathKind kindAt(const std::string& path, bool followLinks) {
  HANDLE handle = openToLook(path, followLinks);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::Missing : PathKind::Special;
  }
  const PathKind kind = kindOfHandle(handle, path);
  CloseHandle(handle);
  return kind;
}

// What a path leads to through any link: Missing, Regular, Folder or Special.
PathKind kindThrough(const std::string& path) {
  const PathKind kind = kindAt(path, true);
  return kind == PathKind::Link ? PathKind::Regular : kind;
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

// A move over the target replaces the target's own entry, a link included.
// (ReplaceFile would follow a link, and leaves files of its own behind when
// it fails.)
int renameFile(const std::string& from, const std::string& to) {
  if (int injected = injectedFailure(FileOperation::Rename, to)) return injected;
  if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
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
  switch (kindThrough(target)) {
    case PathKind::Folder: return EISDIR;
    case PathKind::Special: return EEXIST;
    default: return 0;
  }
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
  const std::string native = mode == Mode::Read ? readablePath(path) : nativePath(path);
  // Refuse directories and other non-regular files: reading one would fail
  // in odd ways, and writing must never follow into a device.
  const PathKind kind = kindThrough(native);
  if (kind == PathKind::Folder || kind == PathKind::Special) {
    errno = kind == PathKind::Folder ? EISDIR : EEXIST;
    return file;
  }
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

bool ReplacingFile::commit() {
  if (!finish()) return false;
  if (replaceTarget()) return true;
  DeleteFileW(wide(temporary_).c_str());
  temporary_.clear();
  return false;
}

namespace detail {

PathKind kindOf(const std::string& path) { return kindAt(path, false); }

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

bool fileExists(std::string_view path) { return kindThrough(readablePath(path)) == PathKind::Regular; }

std::string absolutePath(std::string_view path) {
  const std::wstring wide = windows::widen(nativePath(path));
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return nativePath(path);
  std::wstring whole(size, L'\0');
  const DWORD written = GetFullPathNameW(wide.c_str(), size, whole.data(), nullptr);
  if (written == 0 || written >= size) return nativePath(path);
  whole.resize(written);
  return windows::narrow(whole);
}

// Windows has no signal for a file grown too large: the write fails.
void ignoreFileSizeLimitSignal() {}

namespace {

// The lock file, made where nothing stands, else opened as it is without
// following a link (a dangling one is never made real outside the folder),
// for reading only where it may not be written: locking needs no more.
HANDLE openLockFile(const std::string& native) {
  constexpr DWORD Share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const std::wstring name = wide(native);
  HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, Share, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return handle;
  for (const DWORD access : {GENERIC_READ | GENERIC_WRITE, DWORD{GENERIC_READ}}) {
    handle = CreateFileW(name.c_str(), access, Share, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                         nullptr);
    if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_ACCESS_DENIED) return handle;
  }
  return handle;
}

}  // namespace

FolderLock FolderLock::take(std::string_view lockPath) {
  FolderLock lock;
  const std::string native = nativePath(lockPath);
  if (kindOf(native) != PathKind::Regular && kindOf(native) != PathKind::Missing) {
    lock.error_ = EEXIST;
    return lock;
  }
  HANDLE handle = openLockFile(native);
  if (handle == INVALID_HANDLE_VALUE) {
    lock.error_ = lastErrno();
    return lock;
  }
  lock.handle_ = reinterpret_cast<intptr_t>(handle);
  // Whatever stood at the name when it was opened: only a regular file of
  // the folder itself is locked, never what a link leads to.
  if (kindOfHandle(handle, native) != PathKind::Regular) {
    lock.error_ = EEXIST;
    return lock;
  }
  // A save takes milliseconds; a holder that keeps the lock for seconds is
  // stuck, and waiting longer would only stop this game too.
  const ULONGLONG giveUp = GetTickCount64() + 10000;
  for (;;) {
    OVERLAPPED whole{};
    if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) break;
    const DWORD error = GetLastError();
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) {
      lock.error_ = errnoOf(error);
      return lock;
    }
    if (GetTickCount64() > giveUp) {
      lock.error_ = LockedError;
      return lock;
    }
    Sleep(5);
  }
  lock.held_ = true;
  return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), held_(std::exchange(other.held_, false)), error_(other.error_) {}

// Closing the lock file lets go of the lock.
FolderLock::~FolderLock() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace platform
