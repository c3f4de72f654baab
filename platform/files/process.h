// Starting programs, and the rule that only one copy of the game runs.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Starts a program given as a Windows-style command line ("lands\zandrix.exe")
// with the given working directory, both relative to the current working
// directory. The program path is mapped to this system (backslashes, the
// ".exe" ending dropped); the words after it are its arguments as they stand,
// a double-quoted stretch one word with its blanks; no shell is involved.
// Does not wait. Returns false when the program could not be started.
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

// The single-copy lock's name for one desktop session: the base name with
// the session's display (the Wayland display, else the X display without its
// screen number), so that two logins of one user each play while two copies
// on one desktop do not. Without a display the base name alone.
inline std::string sessionLockName(std::string_view base, std::string_view waylandDisplay,
                                   std::string_view x11Display) {
  if (!waylandDisplay.empty()) return std::string(base) + "-" + std::string(waylandDisplay);
  if (x11Display.empty()) return std::string(base);
  const size_t colon = x11Display.rfind(':');
  const size_t screen = x11Display.find('.', colon == std::string_view::npos ? 0 : colon);
  return std::string(base) + "-" + std::string(x11Display.substr(0, screen));
}

}  // namespace platform
