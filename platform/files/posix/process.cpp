// Starting programs, and the lock that keeps a second copy of the game from
// running.
#include "platform/files/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace {

// The words of a Windows command line: separated by blanks, a double-quoted
// stretch one word with its blanks (there is no escape: a quote cannot be
// part of a word).
std::vector<std::string> commandWords(std::string_view commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool inQuotes = false;
  for (char c : commandLine) {
    if (c == '"') {
      inQuotes = !inQuotes;
      inWord = true;
    } else if (!inQuotes && (c == ' ' || c == '\t')) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

// The program of a command line's first word, with slashes for backslashes
// and without an ".exe" ending.
std::string programPath(std::string word) {
  std::string path = std::move(word);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  constexpr std::string_view exe = ".exe";
  if (path.size() > exe.size()) {
    std::string ending = path.substr(path.size() - exe.size());
    for (char& c : ending) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ending == exe) path.resize(path.size() - exe.size());
  }
  return path;
}

std::string withSlashes(std::string_view path) {
  std::string result(path);
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

// Both paths are relative to our working directory; the child changes
// directory before it starts the program, so the program path is made
// absolute first.
std::string absoluteFromHere(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::string here;
  if (char* cwd = getcwd(nullptr, 0)) {
    here = cwd;
    std::free(cwd);
  } else {
    return {};
  }
  return here + "/" + path;
}

bool writeAll(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Runs in the grandchild, after fork: only async-signal-safe calls.
[[noreturn]] void execInDirectory(const char* program, char* const* argv, const char* directory,
                                  int errorPipe) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Descriptors of ours (the window system's connection, lock files) are not
  // the started program's business.
  // A C library without close_range's flag (the page's) marks them one by one.
#ifdef CLOSE_RANGE_CLOEXEC
  if (close_range(3, ~0u, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int fd = 3; fd < 1024; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
#else
  for (int fd = 3; fd < 1024; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
#endif
  int error = 0;
  if (chdir(directory) != 0) {
    error = errno;
  } else {
    execv(program, argv);
    error = errno;
  }
  writeAll(errorPipe, &error, sizeof error);
  _exit(127);
}

}  // namespace

bool startProcess(std::string_view commandLine, std::string_view workingDirectory) {
  std::vector<std::string> words = commandWords(commandLine);
  if (words.empty()) return false;
  std::string program = programPath(words.front());
  if (program.empty()) return false;
  program = absoluteFromHere(program);
  if (program.empty()) return false;
  // Made before the fork: the child may only make async-signal-safe calls.
  words.front() = program;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::string directory = withSlashes(workingDirectory);
  // push_back, not = ".": GCC 12 at -O3 warns falsely (-Wrestrict) on
  // assigning a short literal.
  if (directory.empty()) directory.push_back('.');

  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;

  // Two forks: the middle process exits at once and is reaped here, so the
  // program is adopted by init and no zombie is left behind whatever the
  // caller does with SIGCHLD.
  pid_t middle = fork();
  if (middle < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return false;
  }
  if (middle == 0) {
    close(pipeFds[0]);
    pid_t grandchild = fork();
    if (grandchild < 0) {
      int error = errno;
      writeAll(pipeFds[1], &error, sizeof error);
      _exit(127);
    }
    if (grandchild == 0) execInDirectory(program.c_str(), argv.data(), directory.c_str(), pipeFds[1]);
    _exit(0);
  }
  close(pipeFds[1]);
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }

  // The write end closes when execv succeeds; an errno arrives when it fails.
  int error = 0;
  ssize_t got;
  do {
    got = read(pipeFds[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(pipeFds[0]);
  return got == 0;
}

namespace {

uid_t me() { return getuid(); }

// A directory of ours that nobody else may write into; lstat, so that a
// symbolic link planted in its place is refused.
bool isPrivateDirectory(const std::string& path, bool exactly0700) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode) || info.st_uid != me()) return false;
  if (exactly0700) return (info.st_mode & 0777) == 0700;
  return (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool makePrivateDirectory(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return isPrivateDirectory(path, false);
}

std::optional<std::string> runtimeDirectory() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && xdg[0] == '/' && isPrivateDirectory(xdg, true)) return std::string(xdg);
  return std::nullopt;
}

// The shared temporary folder ($TMPDIR, else /tmp) holds one directory per
// user; another user may have taken the name first.
std::optional<std::string> temporaryDirectory() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string shared = tmpdir && tmpdir[0] == '/' ? tmpdir : "/tmp";
  std::string mine = shared + "/zandrix-" + std::to_string(me());
  if (makePrivateDirectory(mine)) return mine;
  return std::nullopt;
}

std::optional<std::string> cacheDirectory() {
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return std::nullopt;
  std::string cache = std::string(home) + "/.cache";
  if (mkdir(cache.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  struct stat info;
  if (lstat(cache.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != me()) {
    return std::nullopt;
  }
  std::string mine = cache + "/zandrix";
  if (makePrivateDirectory(mine)) return mine;
  return std::nullopt;
}

std::string lockFileName(std::string_view name) {
  std::string file;
  for (char c : name) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '_' || c == '-';
    file += plain ? c : '_';
  }
  if (file.empty()) file = "lock";
  return file + ".lock";
}

enum class LockResult { Taken, Held, Unusable };

// The lock file in one place: a regular file of ours, opened without
// following a link. Anything else there (a link, a folder, a pipe, someone
// else's file) makes the place unusable, never the lock open.
LockResult lockIn(const std::string& directory, std::string_view name, int& fd) {
  std::string path = directory + "/" + lockFileName(name);
  fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return LockResult::Unusable;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != me()) {
    close(fd);
    fd = -1;
    return LockResult::Unusable;
  }
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return LockResult::Taken;
  bool held = errno == EWOULDBLOCK;
  close(fd);
  fd = -1;
  return held ? LockResult::Held : LockResult::Unusable;
}

}  // namespace

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);
}

// The places are tried in order, and the first usable one decides; only
// when none can be used does the program run without the lock, rather than
// not at all, and it says so: the lock only guards against a second window,
// never against lost data.
std::unique_ptr<InstanceLock> InstanceLock::acquire(std::string_view name) {
  using Place = std::optional<std::string> (*)();
  for (Place place : {runtimeDirectory, temporaryDirectory, cacheDirectory}) {
    std::optional<std::string> directory = place();
    if (!directory) continue;
    int fd = -1;
    switch (lockIn(*directory, name, fd)) {
      case LockResult::Taken:
        return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
      case LockResult::Held:
        return nullptr;
      case LockResult::Unusable:
        break;
    }
  }
  std::fprintf(stderr,
               "zandrix: no usable place for the single-instance lock ($XDG_RUNTIME_DIR, "
               "$TMPDIR or /tmp, ~/.cache); running without it\n");
  return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
}

}  // namespace platform
