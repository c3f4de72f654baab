/*
 * Checks startProcess, InstanceLock and sessionLockName against real files, processes and
 * environment variables. InFolder gives a test an empty folder as its working directory and puts
 * everything back afterwards; InstanceLockTest adds a temporary and a home directory inside it, so
 * that no lock touches the user's own. The lock tests then spoil one place after another and
 * follow the lock from the runtime directory to the temporary folder, to the cache under the home
 * directory, and at last to running without one. Some obstacles need root and are skipped
 * otherwise.
 */
#include "platform/files/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A folder of its own, made the working directory for the test's length.
class InFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name keep test programs running side by side out of each
    // other's folders.
    folder_ = fs::temp_directory_path() /
              ("zandrix-process-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // Replaces whatever the umask gave, so the folder's mode is the same on every machine.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace);
    previous_ = fs::current_path();
    fs::current_path(folder_);
    // Copied into a string because a later setenv or unsetenv may invalidate the pointer from
    // getenv. An empty optional means the variable was not set, and TearDown then unsets it.
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR")) savedXdg_ = xdg;
  }
  void TearDown() override {
    if (savedXdg_) {
      setenv("XDG_RUNTIME_DIR", savedXdg_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    // Leaves the folder before deleting it, so that the process does not stand in a removed
    // directory.
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  void writeProgram(const fs::path& path, const std::string& body, bool executable = true) {
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the script is complete, and
    // no longer open for writing, before a test starts it.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read,
                    fs::perm_options::replace);
  }

  fs::path folder_;
  fs::path previous_;
  std::optional<std::string> savedXdg_;
};

// Waits up to 500 times 10 ms, about 5 seconds, and returns the file's first line, or an empty
// string if the file never appears. Polling is needed because the started program is not a child
// that waitpid could wait for.
std::string waitForFile(const fs::path& file) {
  for (int i = 0; i < 500 && !fs::exists(file); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The writer may still be finishing its line.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// The lock's places all lie in the test's folder: the runtime directory
// (set by each test), the shared temporary folder and the home directory.
class InstanceLockTest : public InFolder {
 protected:
  void SetUp() override {
    // Must come first: it creates folder_, and it picks the place with temp_directory_path, which
    // reads the TMPDIR that is changed below.
    InFolder::SetUp();
    for (const char* name : {"TMPDIR", "HOME"}) {
      if (const char* value = std::getenv(name)) saved_[name] = value;
    }
    fs::create_directories(folder_ / "tmp");
    fs::create_directories(folder_ / "home");
    setenv("TMPDIR", (folder_ / "tmp").c_str(), 1);
    setenv("HOME", (folder_ / "home").c_str(), 1);
    // With no runtime directory set, the temporary folder is the first place tried, unless a test
    // sets one.
    unsetenv("XDG_RUNTIME_DIR");
  }
  void TearDown() override {
    for (const char* name : {"TMPDIR", "HOME"}) {
      if (saved_.count(name)) {
        setenv(name, saved_[name].c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
    // Comes last, as it restores XDG_RUNTIME_DIR and deletes the folder that TMPDIR and HOME
    // pointed into.
    InFolder::TearDown();
  }

  // Can be called again after the folder was removed, or while it still exists; the mode is set
  // afresh each time.
  fs::path privateRun() {
    fs::create_directories(folder_ / "run");
    fs::permissions(folder_ / "run", fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", (folder_ / "run").c_str(), 1);
    return folder_ / "run";
  }
  fs::path temporaryPlace() const { return folder_ / "tmp" / ("zandrix-" + std::to_string(getuid())); }

  std::map<std::string, std::string> saved_;
};
using StartProcess = InFolder;

TEST_F(StartProcess, StartsTheProgramInItsFolderAndLeavesNoChild) {
  writeProgram(folder_ / "lands" / "zandrix", "pwd -P > started.txt; echo \"$#\" >> started.txt");
  // The command is in Windows form, while the file on disk is lands/zandrix: the backslash and the
  // .exe ending have to be translated.
  ASSERT_TRUE(startProcess("lands\\zandrix.exe", "lands"));
  EXPECT_EQ(waitForFile(folder_ / "lands" / "started.txt"),
            fs::canonical(folder_ / "lands").string());
  // No child of ours is left to reap: the program was handed to init.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  // ECHILD tells "no children at all" from other failures of waitpid.
  EXPECT_EQ(errno, ECHILD);
}

// An installed launcher names the program by its full path, quoted for its
// blanks, and the shipped collection after it.
TEST_F(StartProcess, PassesTheWordsAfterTheProgramAsItsArguments) {
  // The bar after each argument shows where it ends: the quoted path stays one argument despite
  // its blank, and the two blanks before x make no empty one.
  writeProgram(folder_ / "my games" / "zandrix", "printf '%s|' \"$@\" > started.txt");
  fs::create_directory(folder_ / "lands");
  const std::string program = (folder_ / "my games" / "zandrix").string();
  ASSERT_TRUE(startProcess("\"" + program + "\" --data \"/usr/share/my games/lands\"  x", "lands"));
  EXPECT_EQ(waitForFile(folder_ / "lands" / "started.txt"), "--data|/usr/share/my games/lands|x|");
}

TEST_F(StartProcess, FailsWhenTheProgramCannotStart) {
  // The mode is read-only for the owner. Even root cannot execute a file without an execute bit,
  // so this case holds for root too.
  writeProgram(folder_ / "plain" / "zandrix", "true", false);
  writeProgram(folder_ / "lands" / "zandrix", "true");
  const struct {
    const char* commandLine;
    const char* directory;
  } cases[] = {
      {"sokoban\\zandrix.exe", "sokoban"},  // no such program
      {"plain\\zandrix.exe", "plain"},      // not executable
      {"lands\\zandrix.exe", "nowhere"},    // no such working directory
      {"lands", "lands"},                   // a folder is no program
      {"", "lands"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(startProcess(c.commandLine, c.directory)) << c.commandLine << " in " << c.directory;
  }
  // A failed start must leave no child behind either.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

TEST_F(InstanceLockTest, OneHolderAtATime) {
  fs::create_directory(folder_ / "run");
  fs::permissions(folder_ / "run", fs::perms::owner_all, fs::perm_options::replace);
  setenv("XDG_RUNTIME_DIR", (folder_ / "run").c_str(), 1);
  std::unique_ptr<InstanceLock> first = InstanceLock::acquire("Zandrix_Param");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(fs::exists(folder_ / "run" / "Zandrix_Param.lock"));
  // This second attempt comes from the same process, so the lock must exclude there too; POSIX
  // record locks, which belong to a process, would let it through. A null result means that the
  // lock is held.
  EXPECT_EQ(InstanceLock::acquire("Zandrix_Param"), nullptr);
  EXPECT_NE(InstanceLock::acquire("Other"), nullptr);
  first.reset();
  EXPECT_NE(InstanceLock::acquire("Zandrix_Param"), nullptr);
}

// One lock per desktop session: the display names it, the screen of a
// display does not.
TEST(SessionLockName, CarriesTheDesktopsDisplay) {
  struct Case {
    const char* wayland;
    const char* x11;
    const char* name;
  } cases[] = {
      {"", "", "Zandrix_Param"},
      {"", ":0", "Zandrix_Param-:0"},
      {"", ":0.0", "Zandrix_Param-:0"},
      {"", ":1", "Zandrix_Param-:1"},
      {"", "localhost:10.0", "Zandrix_Param-localhost:10"},
      {"", "host.example.org:2.1", "Zandrix_Param-host.example.org:2"},
      {"wayland-0", ":0", "Zandrix_Param-wayland-0"},
      {"wayland-1", "", "Zandrix_Param-wayland-1"},
  };
  // A Wayland name wins over the X11 one. For X11 the screen is cut after the colon, so
  // host.example.org:2.1 loses its .1 but keeps the dots of the host.
  for (const Case& c : cases) {
    EXPECT_EQ(sessionLockName("Zandrix_Param", c.wayland, c.x11), c.name)
        << "WAYLAND_DISPLAY=" << c.wayland << " DISPLAY=" << c.x11;
  }
}

TEST_F(InstanceLockTest, TwoDesktopsOfOneUserEachHoldTheirOwnLock) {
  fs::create_directory(folder_ / "run");
  fs::permissions(folder_ / "run", fs::perms::owner_all, fs::perm_options::replace);
  setenv("XDG_RUNTIME_DIR", (folder_ / "run").c_str(), 1);
  std::unique_ptr<InstanceLock> first = InstanceLock::acquire(sessionLockName("Zandrix_Param", "", ":0"));
  ASSERT_NE(first, nullptr);
  // ":0.0" and ":0" give the same name, Zandrix_Param-:0, so this finds the first lock held, while
  // ":1" gives a name of its own.
  EXPECT_EQ(InstanceLock::acquire(sessionLockName("Zandrix_Param", "", ":0.0")), nullptr);
  EXPECT_NE(InstanceLock::acquire(sessionLockName("Zandrix_Param", "", ":1")), nullptr);
}

TEST_F(InstanceLockTest, RefusesPlacesOthersCouldTamperWith) {
  // A runtime directory that others may write is not used.
  fs::create_directory(folder_ / "open");
  fs::permissions(folder_ / "open", fs::perms::all, fs::perm_options::replace);
  setenv("XDG_RUNTIME_DIR", (folder_ / "open").c_str(), 1);
  EXPECT_NE(InstanceLock::acquire("Zandrix_Probe"), nullptr);
  // A non-null result alone does not show where the lock went, so the folder itself is checked.
  EXPECT_FALSE(fs::exists(folder_ / "open" / "Zandrix_Probe.lock"));

  // A symbolic link planted as the lock file is not followed.
  fs::create_directory(folder_ / "run");
  fs::permissions(folder_ / "run", fs::perms::owner_all, fs::perm_options::replace);
  // The link's target does not exist; an open that followed the link and created the file would
  // make "victim" appear.
  fs::create_symlink(folder_ / "victim", folder_ / "run" / "Zandrix_Link.lock");
  setenv("XDG_RUNTIME_DIR", (folder_ / "run").c_str(), 1);
  EXPECT_NE(InstanceLock::acquire("Zandrix_Link"), nullptr);
  EXPECT_FALSE(fs::exists(folder_ / "victim"));

  // Names become plain file names.
  EXPECT_NE(InstanceLock::acquire("../escape"), nullptr);
  // This is where run/../escape.lock would land. Instead the two dots and the slash each become an
  // underscore, giving ___escape.
  EXPECT_FALSE(fs::exists(folder_ / "escape.lock"));
  EXPECT_TRUE(fs::exists(folder_ / "run" / "___escape.lock"));
}

// Whatever stands at the lock's path in one place, the next place takes the
// lock, and a second copy still finds it held.
TEST_F(InstanceLockTest, AnUnusableLockPathMovesTheLockToTheNextPlace) {
  struct Obstacle {
    const char* name;
    // Returns void because ASSERT_EQ, used in some of these functions, needs that; a failed one
    // leaves just the function, not the test.
    void (*plant)(const fs::path& at);
  } obstacles[] = {
      {"a link", [](const fs::path& at) { fs::create_symlink(at.parent_path() / "victim", at); }},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
      {"a pipe", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
      {"another user's file",
       [](const fs::path& at) {
         std::ofstream(at) << "";
         if (geteuid() == 0) {
           ASSERT_EQ(chown(at.c_str(), 4242, 4242), 0);
         }
       }},
  };
  for (const Obstacle& obstacle : obstacles) {
    SCOPED_TRACE(obstacle.name);
    if (std::string(obstacle.name) == "another user's file" && geteuid() != 0) continue;
    // Clears the last round's obstacle and lock file, so that each obstacle meets empty places.
    fs::remove_all(folder_ / "run");
    fs::remove_all(temporaryPlace());
    const fs::path run = privateRun();
    obstacle.plant(run / "Zandrix_Param.lock");
    testing::internal::CaptureStderr();
    std::unique_ptr<InstanceLock> first = InstanceLock::acquire("Zandrix_Param");
    // Moving to the next place is silent; a message is expected just when no place is left, as in
    // the test below. The capture is ended before the ASSERT, which could leave the test early.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(fs::is_regular_file(temporaryPlace() / "Zandrix_Param.lock"));
    // The second attempt meets the same obstacle, moves on in the same way, and finds the lock
    // held in the temporary place.
    EXPECT_EQ(InstanceLock::acquire("Zandrix_Param"), nullptr);
    EXPECT_FALSE(fs::exists(folder_ / "run" / "victim"));
  }
}

TEST_F(InstanceLockTest, ATemporaryPlaceOfAnotherUserFallsBackToTheCacheOrSaysSo) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  fs::create_directory(temporaryPlace());
  fs::permissions(temporaryPlace(), fs::perms::owner_all, fs::perm_options::replace);
  ASSERT_EQ(chown(temporaryPlace().c_str(), 4242, 4242), 0);

  {
    // The inner scope releases this lock before the cache is removed for the second half.
    std::unique_ptr<InstanceLock> first = InstanceLock::acquire("Zandrix_Param");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(fs::is_regular_file(folder_ / "home" / ".cache" / "zandrix" / "Zandrix_Param.lock"));
    EXPECT_EQ(InstanceLock::acquire("Zandrix_Param"), nullptr);
  }

  // No cache either: the program runs without the lock, and says so.
  fs::remove_all(folder_ / "home" / ".cache");
  // A plain file named .cache keeps a folder from being made under that path, even for root, whom
  // permissions would not stop.
  std::ofstream(folder_ / "home" / ".cache") << "";
  testing::internal::CaptureStderr();
  std::unique_ptr<InstanceLock> unlocked = InstanceLock::acquire("Zandrix_Param");
  const std::string said = testing::internal::GetCapturedStderr();
  // Null is kept for "another copy holds it", so a run that can lock nowhere still gets an object
  // and may go on.
  EXPECT_NE(unlocked, nullptr);
  EXPECT_NE(said.find("running without it"), std::string::npos) << said;
}

}  // namespace
}  // namespace platform
