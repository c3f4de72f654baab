// Raw-byte files on paths written with backslashes ("levels\7.bin").
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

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
  // Skips forward; returns the bytes skipped.
  size_t skip(uint64_t size);
  size_t write(const void* buffer, size_t size);
  // Length of the file in bytes, -1 when unknown.
  int64_t length() const;
  // Flushes and closes; false when anything written did not reach the file.
  bool close();

 private:
  friend class ReplacingFile;
  std::FILE* handle_ = nullptr;
  bool failed_ = false;
};

// Writes a file so that the old content stays whole until the new content is
// complete: the bytes go to a temporary file beside the target, which is then
// renamed over it.
class ReplacingFile {
 public:
  ~ReplacingFile();  // abandons an uncommitted write
  ReplacingFile(ReplacingFile&& other) noexcept;
  ReplacingFile& operator=(ReplacingFile&&) = delete;
  ReplacingFile(const ReplacingFile&) = delete;

  // An unopened ReplacingFile when the temporary file cannot be created.
  static ReplacingFile open(std::string_view path);

  bool isOpen() const { return file_.isOpen(); }
  size_t write(const void* buffer, size_t size);
  // Flushes to the disk and renames over the target; false on failure, in
  // which case the target is unchanged.
  bool commit();

 private:
  ReplacingFile() = default;
  File file_;
  std::string target_;
  std::string temporary_;
};

bool fileExists(std::string_view path);

}  // namespace platform
