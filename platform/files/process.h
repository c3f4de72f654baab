// Starting programs, and the rule that only one copy of the game runs.
#pragma once

#include <memory>
#include <string_view>

namespace platform {

// Starts a program given as a Windows-style command line ("lands\zandrix.exe")
// with the given working directory, both relative to the current working
// directory. The program path is mapped to this system (backslashes, the
// ".exe" ending dropped); no shell is involved. Does not wait. Returns false
// when the program could not be started.
bool startProcess(std::string_view commandLine, std::string_view workingDirectory);

// Held for the life of the program. acquire() returns null when another copy
// holds the lock. The lock lives in a directory only this user can write:
// $XDG_RUNTIME_DIR, or a private directory created with mode 0700 and checked.
class InstanceLock {
 public:
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  static std::unique_ptr<InstanceLock> acquire(std::string_view name);

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace platform
