// The level tool as a level maker runs it: every command that cannot finish
// its output says so and ends with a non-zero status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zandrix {
namespace {

namespace fs = std::filesystem;

// The status stays -1 when the shell did not exit normally, so a crash cannot pass for one of the
// exit codes the tests compare with.
struct ToolRun {
  int status = -1;
  std::string err;
};

class LevelTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test programs running side by side out of
    // each other's folder. An old folder left under the same name is removed first.
    dir_ = fs::temp_directory_path() / ("zandrix-level-tool-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "pack.zgs") << "";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the tool in the test's folder with the arguments as a shell word list.
  ToolRun run(const std::string& arguments, const std::string& output = "/dev/null") {
    // The folder and the tool's path are quoted, but the arguments are not, so the shell splits
    // them into words. Because of the cd, relative names and err.txt land in the test's folder.
    const std::string command = "cd '" + dir_.string() + "' && '" ZANDRIX_LEVEL "' " + arguments + " >" +
                                output + " 2>err.txt";
    const int raw = std::system(command.c_str());
    ToolRun result;
    // The value from std::system is a wait status, not an exit code; WEXITSTATUS means something
    // only after WIFEXITED has said yes.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(dir_ / "err.txt");
    std::ostringstream text;
    text << in.rdbuf();
    result.err = text.str();
    return result;
  }

  fs::path dir_;
};

TEST_F(LevelTool, APackWhoseMarkerWouldBeThePackItselfIsRefused) {
  // A pack's marker takes the pack's name with the ending sup, as 7.bin gives 7.sup below. An
  // output that already ends in sup would be its own marker.
  for (const char* output : {"out.sup", "levels.sup"}) {
    SCOPED_TRACE(output);
    std::ofstream(dir_ / output) << "kept";
    const ToolRun result = run(std::string("pack pack.zgs ") + output);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("would be the pack itself"), std::string::npos) << result.err;
    // "kept" is 4 bytes long, so an unchanged size shows that the refusal came before the output
    // was opened and emptied.
    EXPECT_EQ(fs::file_size(dir_ / output), 4u);
  }
  // The ordinary case still writes the pack and its marker.
  EXPECT_EQ(run("pack pack.zgs 7.bin").status, 0);
  EXPECT_EQ(fs::file_size(dir_ / "7.bin"), 170496u);
  EXPECT_TRUE(fs::exists(dir_ / "7.sup"));
}

TEST_F(LevelTool, AnOutputThatIsNotCompleteEndsWithAFailure) {
  ASSERT_EQ(run("pack pack.zgs 7.bin").status, 0);
  fs::create_directory(dir_ / "folder.bin");
  fs::create_directory(dir_ / "8.sup");
  struct Case {
    const char* name;
    std::string arguments;
    std::string output;
    const char* message;
  } cases[] = {
      {"dump to a full disk", "dump 7.bin", "/dev/full", "the output cannot be written"},
      {"dump as json to a full disk", "dump 7.bin --json", "/dev/full", "the output cannot be written"},
      {"pack over a folder", "pack pack.zgs folder.bin", "/dev/null", "folder.bin cannot be written"},
      {"pack whose marker is a folder", "pack pack.zgs 8.bin", "/dev/null", "8.sup cannot be written"},
      {"build from a device", "build /dev/zero 9.bin", "/dev/null", "/dev/zero: is not a regular file"},
      {"build from a folder", "build . 9.bin", "/dev/null", ".: is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun result = run(c.arguments, c.output);
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // A pack without its marker would read as a broken native level.
  EXPECT_FALSE(fs::exists(dir_ / "8.bin")) << "the pack stayed without its marker";
}

}  // namespace
}  // namespace zandrix
