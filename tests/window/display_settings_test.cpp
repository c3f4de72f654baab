/*
 * Checks how display settings go from text to a struct and back, and how they are kept on disk.
 * The first tests are tables: they feed text to parseDisplaySettings, or pass a struct through
 * formatDisplaySettings and back, and compare fields. displaySettingsPath takes its two
 * directories as arguments, so its cases need no change to the environment. The
 * DisplaySettingsFile tests write and read real files in a temporary directory that the fixture
 * makes before each test and removes after it.
 */
#include "platform/sdl/display_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace platform::sdl {
namespace {

TEST(DisplaySettings, ReadsWhatItUnderstandsAndPassesOverTheRest) {
  // An empty scale means the text gave none that counts, which is not the same as scale 1. Lines
  // are judged one by one: with fullscreen=1 and scale=17, full screen stays on while the scale
  // stays empty.
  const struct {
    const char* text;
    bool fullScreen;
    std::optional<int> scale;
  } cases[] = {
      {"", false, std::nullopt},
      {"fullscreen=1\nscale=2\n", true, 2},
      {"scale=3", false, 3},                         // no final newline
      {"  fullscreen = 1 \r\n scale = 4 \r\n", true, 4},
      {"fullscreen=yes\nscale=2\n", false, 2},       // a bad value is passed over
      {"fullscreen=1\nscale=17\n", true, std::nullopt},
      {"fullscreen=1\nscale=-1\n", true, std::nullopt},
      {"scale=2\nscale=3\n", false, 3},              // the last one counts
      {"garbage\n=\n==1\nwidth=9\n", false, std::nullopt},
      {"\x01\xff\nfullscreen=1", true, std::nullopt},
  };
  for (const auto& c : cases) {
    const DisplaySettings settings = parseDisplaySettings(c.text);
    EXPECT_EQ(settings.fullScreen, c.fullScreen) << c.text;
    EXPECT_EQ(settings.scale, c.scale) << c.text;
  }
}

TEST(DisplaySettings, KeepTheChoiceOfClassicPlay) {
  // Values are matched with their case, so "Classic" leaves assistedPlay at its default of true.
  const struct {
    const char* text;
    bool assisted;
  } cases[] = {
      {"", true},                                // assisted play is the default
      {"play=classic\n", false},
      {"play=assisted\n", true},
      {"fullscreen=1\nplay = classic \r\nscale=2\n", false},
      {"play=Classic\n", true},                 // a bad value is passed over
      {"play=classic\nplay=assisted\n", true},  // the last one counts
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseDisplaySettings(c.text).assistedPlay, c.assisted) << c.text;
  }
}

TEST(DisplaySettings, WrittenSettingsReadBackTheSame) {
  // The braces fill fields by position: fullScreen, scale, assistedPlay, sound as volume and
  // muted, then play as quality, speedPercent and the text of the key and pad lines. Moving a
  // field in the struct changes what these rows mean. Empty braces keep the defaults, such as
  // volume 3 and speed 100.
  const DisplaySettings written[] = {{false, std::nullopt, true, {}, {}},
                                     {true, 2, false, {4, true}, {0, 50, {}}},
                                     {false, 16, true, {0, false}, {16, 200, "key.left=A,Ctrl+Z\npad.fire=North\n"}},
                                     {true, 1, false, {}, {std::nullopt, 150, {}}}};
  for (const DisplaySettings& settings : written) {
    const DisplaySettings read = parseDisplaySettings(formatDisplaySettings(settings));
    EXPECT_EQ(read.fullScreen, settings.fullScreen);
    EXPECT_EQ(read.scale, settings.scale);
    EXPECT_EQ(read.assistedPlay, settings.assistedPlay);
    EXPECT_EQ(read.sound, settings.sound);
    // Comparing play whole also covers its multi-line key and pad text, which the other tests
    // leave alone.
    EXPECT_EQ(read.play, settings.play);
  }
}

// The quality is kept only once chosen; a value that no menu gives is
// passed over.
TEST(DisplaySettings, KeepTheQualityAndTheSpeed) {
  // Speeds are matched as written: 075 is refused although it equals 75, and 120 falls back to
  // 100.
  const struct {
    const char* text;
    std::optional<int> quality;
    int speed;
  } cases[] = {
      {"", std::nullopt, 100},
      {"quality=16\nspeed=200\n", 16, 200},
      {"quality=0\nspeed=50\n", 0, 50},
      {"quality=17\nspeed=120\n", std::nullopt, 100},
      {"quality=-1\nspeed=075\n", std::nullopt, 100},
      {"quality=1000000000\nspeed=75\n", std::nullopt, 75},
  };
  for (const auto& c : cases) {
    const DisplaySettings read = parseDisplaySettings(c.text);
    EXPECT_EQ(read.play.quality, c.quality) << c.text;
    EXPECT_EQ(read.play.speedPercent, c.speed) << c.text;
  }
}

TEST(DisplaySettings, KeepTheVolumeAndMute) {
  const struct {
    const char* text;
    int volume;
    bool muted;
  } cases[] = {
      {"", 3, false},
      {"volume=0\nmute=1\n", 0, true},
      {"volume=4\nmute=0\n", 4, false},
      {"volume=5\nmute=2\n", 3, false},    // out of range: the defaults
      {"volume=-1\nmute=yes\n", 3, false},
      {"volume=12\n", 3, false},
      {" volume = 1 \r\n mute = 1 \r\n", 1, true},
  };
  for (const auto& c : cases) {
    const DisplaySettings settings = parseDisplaySettings(c.text);
    EXPECT_EQ(settings.sound.volume, c.volume) << c.text;
    EXPECT_EQ(settings.sound.muted, c.muted) << c.text;
  }
  // Runs through all ten pairs of volume 0 to 4 and mute off or on.
  for (int volume = 0; volume < 5; ++volume) {
    for (bool muted : {false, true}) {
      DisplaySettings settings;
      settings.sound = {volume, muted};
      EXPECT_EQ(parseDisplaySettings(formatDisplaySettings(settings)).sound, settings.sound);
    }
  }
}

TEST(DisplaySettings, LiveInTheUsersConfigurationDirectory) {
  // A null pointer stands for an unset variable. An empty or relative configHome falls back to
  // home, and without an absolute home the path is empty.
  const struct {
    const char* configHome;
    const char* home;
    const char* path;
  } cases[] = {
      {"/c", "/h", "/c/zandrix/display"},
      {nullptr, "/h", "/h/.config/zandrix/display"},
      {"", "/h", "/h/.config/zandrix/display"},
      {"relative", "/h", "/h/.config/zandrix/display"},  // only an absolute path counts
      {nullptr, nullptr, ""},
      {nullptr, "relative", ""},
  };
  for (const auto& c : cases) {
    // Streaming a null char pointer is undefined, so the failure message prints "-" instead.
    EXPECT_EQ(displaySettingsPath(c.configHome, c.home), c.path)
        << (c.configHome ? c.configHome : "-") << " " << (c.home ? c.home : "-");
  }
}

class DisplaySettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zandrix-display-XXXXXX").string();
    // mkdtemp fills in the six X's in place, so the name is copied to dir_ afterwards. If this
    // fails, the test body is skipped but TearDown still runs, with dir_ empty.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(DisplaySettingsFile, IsCreatedWithItsDirectoryAndReplacedWhole) {
  // Neither config nor zandrix exists yet, so the first write has to create both.
  const std::string path = dir_ + "/config/zandrix/display";
  EXPECT_FALSE(readDisplaySettings(path).fullScreen);  // none yet: the defaults
  ASSERT_TRUE(writeDisplaySettings(path, {true, 2, true, {}, {}}));
  DisplaySettings read = readDisplaySettings(path);
  EXPECT_TRUE(read.fullScreen);
  EXPECT_EQ(read.scale, 2);
  ASSERT_TRUE(writeDisplaySettings(path, {false, 1, true, {}, {}}));
  read = readDisplaySettings(path);
  EXPECT_FALSE(read.fullScreen);
  EXPECT_EQ(read.scale, 1);
  // Nothing is left beside it.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ + "/config/zandrix")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(DisplaySettingsFile, AFailedWriteKeepsTheOldFile) {
  const std::string path = dir_ + "/display";
  ASSERT_TRUE(writeDisplaySettings(path, {true, 3, true, {}, {}}));
  // Root is not held back by directory permissions, so the write would succeed there.
  if (geteuid() != 0) {
    ASSERT_EQ(chmod(dir_.c_str(), 0500), 0);
    EXPECT_FALSE(writeDisplaySettings(path, {false, 1, true, {}, {}}));
    // Restored so that TearDown can delete the contents. The check before it is an EXPECT, so a
    // failure there still reaches this line.
    ASSERT_EQ(chmod(dir_.c_str(), 0700), 0);
  }
  // A directory where the file should be cannot be replaced by it.
  EXPECT_FALSE(writeDisplaySettings(dir_ + "/display/inside", {false, 1, true, {}, {}}));
  EXPECT_FALSE(writeDisplaySettings("", {false, 1, true, {}, {}}));
  const DisplaySettings read = readDisplaySettings(path);
  EXPECT_TRUE(read.fullScreen);
  EXPECT_EQ(read.scale, 3);
}

TEST_F(DisplaySettingsFile, OversizedOrUnreadableFilesGiveTheDefaults) {
  const std::string big = dir_ + "/big";
  {
    std::ofstream out(big);
    // The first line is valid by itself, so getting false below shows that the whole 10014-byte
    // file is dropped, not cut at a limit.
    out << "fullscreen=1\n" << std::string(10000, '#') << '\n';
  }
  EXPECT_FALSE(readDisplaySettings(big).fullScreen);
  EXPECT_FALSE(readDisplaySettings(dir_).fullScreen);  // a directory
  EXPECT_FALSE(readDisplaySettings("").fullScreen);
}

// The settings are read before the window opens, while the single-copy lock
// is held: a FIFO or a device there gives the defaults at once instead of
// keeping this start, and every later one, waiting.
TEST_F(DisplaySettingsFile, AFifoOrADeviceGivesTheDefaultsWithoutWaiting) {
  const std::string fifo = dir_ + "/display";
  // Nothing opens the other end, so a plain blocking open for reading would hang here.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_FALSE(readDisplaySettings(fifo).fullScreen);
  EXPECT_FALSE(readDisplaySettings("/dev/zero").fullScreen);
  const std::string link = dir_ + "/to-zero";
  std::filesystem::create_symlink("/dev/zero", link);
  EXPECT_FALSE(readDisplaySettings(link).fullScreen);
}

// A link in the settings' place, to a file elsewhere or to nothing, is
// replaced by the settings' own file: what it names is never written or made.
TEST_F(DisplaySettingsFile, ALinkInTheirPlaceIsReplacedAndNeverWrittenThrough) {
  const std::string path = dir_ + "/display";
  const std::string outside = dir_ + "/outside";
  {
    // The temporary stream closes the file at the end of this statement. Its 0 is the opposite of
    // the value written later, so writing through the link would show.
    std::ofstream(outside) << "fullscreen=0\n";
  }
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "dangling" : "planted");
    // The second pass finds the regular file left by the first, and create_symlink fails on an
    // existing name. The dangling pass must come last because it deletes the outside file.
    std::filesystem::remove(path);
    if (dangling) std::filesystem::remove(outside);
    std::filesystem::create_symlink(outside, path);
    ASSERT_TRUE(writeDisplaySettings(path, {true, 2, true, {}, {}}));
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_TRUE(readDisplaySettings(path).fullScreen);
    EXPECT_EQ(std::filesystem::exists(outside), !dangling);
    if (!dangling) {
      EXPECT_FALSE(readDisplaySettings(outside).fullScreen);
    }
  }
}

}  // namespace
}  // namespace platform::sdl
