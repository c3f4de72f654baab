// Files on Windows: the game's backslash paths are already native here, and
// a save slot is replaced by the system's own replace call, so a reader sees
// either the old slot or the new one, never a mixture.
#include "platform/posix/files.h"

#include <windows.h>
#include <io.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/windows/wide.h"

namespace platform {

namespace {

// The attributes of a path, or INVALID_FILE_ATTRIBUTES when there is none.
DWORD attributesOf(const std::string& native) {
  return GetFileAttributesW(windows::widen(native).c_str());
}

bool isDirectoryOrDevice(const std::string& native) {
  DWORD attributes = attributesOf(native);
  // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a path that does not exist
  // would pass for a directory and no new file could be opened.
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0;
}

bool replaceTarget(const std::string& temporary, const std::string& target) {
  const std::wstring from = windows::widen(temporary);
  const std::wstring to = windows::widen(target);
  // ReplaceFileW needs an existing target, hence the look first. Should the target vanish in
  // between, the call fails and the move below takes over.
  if (attributesOf(target) != INVALID_FILE_ATTRIBUTES &&
      ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                   nullptr)) {
    return true;
  }
  // No target yet, or a file system without ReplaceFile: a write-through
  // move replaces it just as whole.
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

std::string nativePath(std::string_view path) {
  std::string result(path);
  std::replace(result.begin(), result.end(), '/', '\\');
  return result;
}

File::~File() { close(); }

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), failed_(other.failed_) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    // Emptying the other handle leaves one owner, so the stream is not closed twice.
    handle_ = std::exchange(other.handle_, nullptr);
    failed_ = other.failed_;
  }
  return *this;
}

File File::open(std::string_view path, Mode mode) {
  File file;
  const std::string native = nativePath(path);
  // Reading a directory fails in odd ways, and writing must never reach a device.
  if (isDirectoryOrDevice(native)) return file;
  file.handle_ = _wfopen(windows::widen(native).c_str(), mode == Mode::Read ? L"rb" : L"wb");
  return file;
}

size_t File::read(void* buffer, size_t size) {
  if (!handle_ || size == 0) return 0;
  return std::fread(buffer, 1, size, handle_);
}

// Reads and discards, so the result counts bytes that were really there: skip(10000) on a
// 5000-byte file reads 4096, then 904, and returns 5000.
size_t File::skip(uint64_t size) {
  if (!handle_) return 0;
  char scratch[4096];
  uint64_t done = 0;
  while (done < size) {
    size_t chunk = static_cast<size_t>(std::min<uint64_t>(sizeof scratch, size - done));
    size_t got = std::fread(scratch, 1, chunk, handle_);
    done += got;
    if (got < chunk) break;
  }
  return static_cast<size_t>(done);
}

size_t File::write(const void* buffer, size_t size) {
  if (!handle_ || size == 0) return 0;
  size_t written = std::fwrite(buffer, 1, size, handle_);
  // One short write marks the file until close(), which then reports failure even if later writes
  // succeed.
  if (written != size) failed_ = true;
  return written;
}

int64_t File::length() const {
  if (!handle_) return -1;
  return static_cast<int64_t>(_filelengthi64(_fileno(handle_)));
}

// The stream is closed even when the flush fails, and the result is false if any step failed. The
// failure is told once: failed_ is reset, so a second call returns true.
bool File::close() {
  if (!handle_) return !failed_;
  bool ok = std::fflush(handle_) == 0 && !failed_;
  if (std::fclose(handle_) != 0) ok = false;
  handle_ = nullptr;
  failed_ = false;
  return ok;
}

ReplacingFile::~ReplacingFile() {
  // Still open means commit() was not run, as commit() closes the file on every path; the
  // unfinished temporary is then dropped. It is closed first because it was opened without
  // sharing, which blocks deletion.
  if (file_.isOpen()) {
    file_.close();
    DeleteFileW(windows::widen(temporary_).c_str());
  }
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : file_(std::move(other.file_)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)) {}

ReplacingFile ReplacingFile::open(std::string_view path) {
  ReplacingFile result;
  result.target_ = nativePath(path);
  if (isDirectoryOrDevice(result.target_)) return result;
  // A name of our own beside the target: the replace must stay on one volume.
  for (unsigned attempt = 0; attempt < 100 && !result.file_.isOpen(); ++attempt) {
    // With target save1 and process 1234 the first name is save1.tmp-1234-0, and the last one
    // tried ends in -99.
    result.temporary_ = result.target_ + ".tmp-" + std::to_string(GetCurrentProcessId()) + "-" +
                        std::to_string(attempt);
    // CREATE_NEW tests for the name and creates the file in one step, so a file already there is
    // never overwritten.
    HANDLE handle = CreateFileW(windows::widen(result.temporary_).c_str(), GENERIC_WRITE, 0,
                                nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      // Only a taken name is worth another attempt; other errors, such as a missing folder, return
      // a result that is not open.
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return result;
    }
    // On success the descriptor owns the handle, and after _fdopen the stream owns both. Each
    // failure below therefore releases only the outermost owner.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
    if (fd < 0) {
      CloseHandle(handle);
      DeleteFileW(windows::widen(result.temporary_).c_str());
      return result;
    }
    result.file_.handle_ = _fdopen(fd, "wb");
    if (!result.file_.handle_) {
      _close(fd);
      DeleteFileW(windows::widen(result.temporary_).c_str());
      return result;
    }
  }
  return result;
}

size_t ReplacingFile::write(const void* buffer, size_t size) { return file_.write(buffer, size); }

// The order matters: stream buffer to the system, system buffers to the disk, close, then replace.
// Replacing sooner could put a name on data not yet written, and the unshared handle would block
// it.
bool ReplacingFile::commit() {
  if (!file_.isOpen()) return false;
  bool ok = std::fflush(file_.handle_) == 0 && !file_.failed_;
  if (ok) {
    ok = FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file_.handle_)))) != 0;
  }
  if (!file_.close()) ok = false;
  if (ok) ok = replaceTarget(temporary_, target_);
  if (!ok) DeleteFileW(windows::widen(temporary_).c_str());
  return ok;
}

bool fileExists(std::string_view path) {
  DWORD attributes = attributesOf(nativePath(path));
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

}  // namespace platform
