// The system's file operations that the group replacement and its journal
// stand on; each system's files.cpp defines them.
#pragma once

#include <string>
#include <vector>

namespace platform::detail {

std::string directoryOf(const std::string& path);
std::string nameOf(const std::string& path);
// Each returns 0 or an errno code.
int syncDirectory(const std::string& directory);
int renameFile(const std::string& from, const std::string& to);
int removeFile(const std::string& path);
// A name of one of the temporaries written beside the target named targetName.
bool isTemporaryOf(const std::string& name, const std::string& targetName);
// A regular file itself, not a link, folder or device.
bool isRegularFile(const std::string& path);
std::vector<std::string> namesIn(const std::string& directory);
std::string joinPath(const std::string& directory, const std::string& name);

}  // namespace platform::detail
