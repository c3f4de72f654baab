// What the shared file code (files_shared.cpp) and each system's files.cpp
// give each other: the system's operations, which files.cpp defines, and the
// test hook and the temporaries' names, which the shared code defines.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files/files.h"

namespace platform::detail {

// A temporary beside its target is named TARGET.tmp-XXXXXX.
constexpr const char* TemporaryInfix = ".tmp-";
constexpr size_t TemporarySuffixLength = 6;

// The errno a test wants the operation to fail with, 0 to let it run.
int injectedFailure(FileOperation operation, const std::string& path);
// The errno the reads of the file opened for reading at path fail with, 0 to
// let them run.
int injectedReadFailure(const std::string& path);

std::string directoryOf(const std::string& path);
std::string nameOf(const std::string& path);
// Each returns 0 or an errno code.
int syncDirectory(const std::string& directory);
int syncFile(std::FILE* handle);  // its written data onto the disk
int renameFile(const std::string& from, const std::string& to);
int removeFile(const std::string& path);
// A name of one of the temporaries written beside the target named targetName.
bool isTemporaryOf(const std::string& name, const std::string& targetName);
// What stands at a path itself: a link is a link, whatever it points to.
enum class PathKind { Missing, Regular, Link, Folder, Special };
PathKind kindOf(const std::string& path);
// A regular file itself, not a link, folder or device.
inline bool isRegularFile(const std::string& path) { return kindOf(path) == PathKind::Regular; }
std::vector<std::string> namesIn(const std::string& directory);
std::string joinPath(const std::string& directory, const std::string& name);

}  // namespace platform::detail
