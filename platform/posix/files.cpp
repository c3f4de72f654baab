/*
 * Opens, reads, writes and replaces regular files through stdio, on paths whose backslashes are
 * first turned into slashes. A File owns its handle, and remembers a short write until close
 * reports it. A ReplacingFile writes through a File to a temporary file, which commit closes,
 * syncs and renames over the target. Without a commit, the destructor removes the temporary file.
 */
#include "platform/posix/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace platform {

std::string nativePath(std::string_view path) {
  std::string result(path);
  for (char& ch : result) {
    if (ch == '\\') ch = '/';
  }
  return result;
}

File::~File() { close(); }

// The other File is left with a null handle, so its destructor does not close the file a second
// time.
File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), failed_(other.failed_) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, nullptr);
    failed_ = other.failed_;
  }
  return *this;
}

File File::open(std::string_view path, Mode mode) {
  File file;
  std::string native = nativePath(path);
  // Refuse directories and other non-regular files: reading one would fail
  // in odd ways, and writing must never follow into a device.
  struct stat info {};
  // A path that does not exist passes this test, so that writing can create it.
  if (::stat(native.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return file;
  file.handle_ = std::fopen(native.c_str(), mode == Mode::Read ? "rb" : "wb");
  return file;
}

size_t File::read(void* buffer, size_t size) {
  if (!handle_ || size == 0) return 0;
  return std::fread(buffer, 1, size, handle_);
}

// Reads and discards instead of seeking, since a seek past the end would succeed and hide how many
// bytes there were. Skipping 5000 bytes reads 4096, then 904.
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
  if (written != size) failed_ = true;
  return written;
}

int64_t File::length() const {
  if (!handle_) return -1;
  struct stat info {};
  // Asks the system, so bytes still in the stdio buffer are not counted.
  if (::fstat(::fileno(handle_), &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

bool File::close() {
  if (!handle_) return !failed_;
  bool ok = std::fflush(handle_) == 0 && !failed_;
  // fclose runs even when the flush failed, because the handle has to be released either way.
  if (std::fclose(handle_) != 0) ok = false;
  handle_ = nullptr;
  failed_ = false;
  return ok;
}

ReplacingFile::~ReplacingFile() {
  // After a commit or a move the inner file is no longer open, so nothing is removed.
  if (file_.isOpen()) {
    file_.close();
    ::unlink(temporary_.c_str());
  }
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : file_(std::move(other.file_)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)) {}

ReplacingFile ReplacingFile::open(std::string_view path) {
  ReplacingFile result;
  result.target_ = nativePath(path);
  struct stat info {};
  if (::stat(result.target_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return result;
  // Being in the target's directory keeps the temporary file on the same file system, which rename
  // needs. mkstemp replaces the X's in this string.
  result.temporary_ = result.target_ + ".tmp-XXXXXX";
  int fd = ::mkstemp(result.temporary_.data());
  if (fd < 0) return result;
  // mkstemp makes the file private; a save slot is an ordinary file.
  ::fchmod(fd, 0644);
  std::FILE* handle = ::fdopen(fd, "wb");
  if (!handle) {
    ::close(fd);
    ::unlink(result.temporary_.c_str());
    return result;
  }
  result.file_.handle_ = handle;
  return result;
}

size_t ReplacingFile::write(const void* buffer, size_t size) { return file_.write(buffer, size); }

bool ReplacingFile::commit() {
  if (!file_.isOpen()) return false;
  // Closing comes first, as it hands the buffered bytes to the system; fsync can only store what
  // has arrived there.
  bool ok = file_.close();
  if (ok) {
    int fd = ::open(temporary_.c_str(), O_RDONLY);
    if (fd >= 0) {
      ok = ::fsync(fd) == 0;
      ::close(fd);
    }
  }
  // The rename comes last, so the target's name never leads to a half-written file.
  if (ok) ok = ::rename(temporary_.c_str(), target_.c_str()) == 0;
  if (!ok) ::unlink(temporary_.c_str());
  return ok;
}

bool fileExists(std::string_view path) {
  struct stat info {};
  return ::stat(nativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace platform
