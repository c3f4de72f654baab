/*
 * Drives the launcher's dialog without a real window: a fake handle records how the dialog ended
 * and a recording starter notes which program it asked for. Button tests send commands straight to
 * LauncherDialog, while the application test goes through runLauncher and a platform that presses
 * one control. One test uses the real process start from an empty folder. The rest hold the dialog
 * template and the launcher's pictures to their expected layout, sizes and colours.
 */
#include "launcher/launcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "launcher/pictures.h"
#include "tests/support/fake_platform.h"

namespace zandrix {
namespace {

using platform::ControlKind;
using testing::FakeDialogHandle;

// Owns its strings because the starter receives only views, which may no longer be valid when the
// test compares them.
struct Start {
  std::string commandLine;
  std::string workingDirectory;
  bool operator==(const Start&) const = default;
};

// Records every process start and answers as a missing program would.
struct RecordingStarter {
  // Points to a vector owned by the test, which must outlive the dialog. Through the pointer the
  // const call operator can append, and copies of the starter still record into the same list.
  std::vector<Start>* starts;
  bool answer = false;
  bool operator()(std::string_view commandLine, std::string_view workingDirectory) const {
    starts->push_back({std::string(commandLine), std::string(workingDirectory)});
    return answer;
  }
};

struct ButtonCase {
  int id;
  Start expected;
};

TEST(LauncherDialog, EachButtonStartsItsCollectionOnceAndEndsWithZero) {
  const ButtonCase cases[] = {
      {1004, {"lands\\zandrix.exe", "lands"}},
      {1005, {"sokoban\\zandrix.exe", "sokoban"}},
      {1003, {"supaplex\\zandrix.exe", "supaplex"}},
  };
  // The dialog must end with 0 whether or not the program could be started, so both answers are
  // tried for each button.
  for (bool programFound : {true, false}) {
    for (const ButtonCase& button : cases) {
      SCOPED_TRACE(std::to_string(button.id) + (programFound ? " found" : " missing"));
      std::vector<Start> starts;
      LauncherDialog dialog(RecordingStarter{&starts, programFound});
      FakeDialogHandle handle;
      dialog.onInit(handle);
      dialog.onCommand(handle, button.id);
      // Comparing the whole list proves that there was exactly one start as well as its text and
      // folder.
      EXPECT_EQ(starts, std::vector<Start>{button.expected});
      EXPECT_TRUE(handle.ended);
      EXPECT_EQ(handle.endResult, 0);
    }
  }
}

TEST(LauncherDialog, CancelAndOkCloseWithoutStartingOthersAreIgnored) {
  struct CommandCase {
    int id;
    bool ends;
  };
  // 1002 lies just below the lowest button id, 1003, so a range test that is too wide would be
  // noticed. The version text is a control too, but its command must leave the dialog open.
  const CommandCase cases[] = {
      {platform::IdCancel, true}, {platform::IdOk, true}, {VersionText, false}, {0, false},
      {-1, false},                {1002, false},          {1007, false},
  };
  for (const CommandCase& command : cases) {
    SCOPED_TRACE(command.id);
    std::vector<Start> starts;
    LauncherDialog dialog(RecordingStarter{&starts});
    FakeDialogHandle handle;
    dialog.onInit(handle);
    dialog.onCommand(handle, command.id);
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(handle.ended, command.ends);
    if (command.ends) {
      // These two end the dialog with their own id, unlike the collection buttons, which end it
      // with 0.
      EXPECT_EQ(handle.endResult, command.id);
    }
  }
}

TEST(LauncherDialog, TemplateIsDialog102) {
  const platform::DialogTemplate& dialog = launcherDialogTemplate();
  EXPECT_FALSE(dialog.hasCaption);
  EXPECT_EQ(dialog.caption, "Zandrix");  // the window's name on the desktop
  EXPECT_EQ(dialog.width, 189);
  EXPECT_EQ(dialog.height, 163);

  struct Expected {
    int id;
    ControlKind kind;
    std::string text;
    int x, y, width, height;
    bool tabStop;
  };
  // Listed in the template's own order, since the loop below compares by position. The version
  // text's index 4 and the picture's index 2 are used again after it.
  const Expected expected[] = {
      {1004, ControlKind::PushButton, "Lands", 45, 107, 100, 14, true},
      {1005, ControlKind::PushButton, "Sokoban", 45, 124, 100, 14, true},
      {-1, ControlKind::Picture, "", 7, 7, 175, 82, false},
      {1003, ControlKind::PushButton, "Supaplex", 45, 142, 100, 14, true},
      {1006, ControlKind::StaticText, "Zandrix  (version 1.0)", 7, 94, 174, 8, false},
  };
  ASSERT_EQ(dialog.controls.size(), std::size(expected));
  for (size_t i = 0; i < dialog.controls.size(); ++i) {
    SCOPED_TRACE(i);
    const platform::ControlTemplate& control = dialog.controls[i];
    EXPECT_EQ(control.id, expected[i].id);
    EXPECT_EQ(control.kind, expected[i].kind);
    EXPECT_EQ(control.text, expected[i].text);
    EXPECT_EQ(control.x, expected[i].x);
    EXPECT_EQ(control.y, expected[i].y);
    EXPECT_EQ(control.width, expected[i].width);
    EXPECT_EQ(control.height, expected[i].height);
    EXPECT_EQ(control.tabStop, expected[i].tabStop);
    EXPECT_FALSE(control.defaultButton);
  }
  EXPECT_EQ(dialog.controls[4].align, platform::TextAlign::Centre);
  // Compares addresses: the template must refer to the shared splash bitmap, not to a copy with
  // equal pixels.
  ASSERT_EQ(dialog.controls[2].picture, &splashBitmap());
  EXPECT_EQ(splashBitmap().width, 262);
  EXPECT_EQ(splashBitmap().height, 134);
}

// A layer whose dialog window records what it was given and presses one control.
class DialogWindowPlatform : public testing::FakePlatform {
 public:
  // Plays a whole dialog in one call: initialise, press the chosen control, return. A press that
  // doesn't end the dialog returns IdCancel, so the caller gets a result in that case too.
  int runDialogWindow(const platform::DialogTemplate& dialog, platform::DialogProcedure& dialogProcedure,
                      const platform::Bitmap* icon) override {
    // Only the addresses are kept, so the test can check which objects it was given. They must
    // still exist when the test looks at them.
    shownTemplate = &dialog;
    shownIcon = icon;
    ++windows;
    testing::FakeDialogHandle handle;
    dialogProcedure.onInit(handle);
    dialogProcedure.onCommand(handle, press);
    return handle.ended ? handle.endResult : platform::IdCancel;
  }

  int press = platform::IdCancel;
  int windows = 0;
  const platform::DialogTemplate* shownTemplate = nullptr;
  const platform::Bitmap* shownIcon = nullptr;
};

TEST(LauncherApp, RunsTheDialogOnceWithIcon128AndEndsWithZero) {
  struct RunCase {
    int press;
    size_t starts;
  };
  // The three presses end the dialog with different results, 0 for the button and the command's
  // own id for the other two, yet runLauncher must return 0 each time.
  for (RunCase run : {RunCase{SokobanButton, 1}, RunCase{platform::IdCancel, 0},
                      RunCase{platform::IdOk, 0}}) {
    SCOPED_TRACE(run.press);
    DialogWindowPlatform layer;
    layer.press = run.press;
    std::vector<Start> starts;
    EXPECT_EQ(runLauncher(layer, RecordingStarter{&starts}), 0);
    EXPECT_EQ(layer.windows, 1);
    EXPECT_EQ(layer.shownTemplate, &launcherDialogTemplate());
    EXPECT_EQ(layer.shownIcon, &launcherIcon().large);
    EXPECT_EQ(starts.size(), run.starts);
  }
}

// Started from a folder without the collections, every button fails quietly
// through the real process start and the launcher still closes.
TEST(LauncherDialog, FromAnotherWorkingDirectoryEveryButtonFailsQuietlyAndCloses) {
  // The working directory belongs to the whole process, so it is remembered here and put back for
  // the tests that follow.
  const std::filesystem::path before = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "launcher-cwd-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  // The launch paths are relative, such as "lands\zandrix.exe", so in this new, empty folder none
  // of them can be found.
  std::filesystem::current_path(pattern);
  for (const LaunchTarget& target : launchTargets()) {
    LauncherDialog dialog;
    FakeDialogHandle handle;
    dialog.onCommand(handle, target.buttonId);
    EXPECT_TRUE(handle.ended);
    EXPECT_EQ(handle.endResult, 0);
  }
  // Leave the folder before deleting it, so the process doesn't stand in a directory that is gone.
  std::filesystem::current_path(before);
  std::filesystem::remove_all(pattern);
}

TEST(LauncherPictures, IconHasTwoImagesInSixteenColours) {
  const LauncherIcon& icon = launcherIcon();
  struct Image {
    const platform::Bitmap* bitmap;
    int size;
  };
  for (Image image : {Image{&icon.large, 32}, Image{&icon.small, 16}}) {
    SCOPED_TRACE(image.size);
    ASSERT_EQ(image.bitmap->width, image.size);
    ASSERT_EQ(image.bitmap->height, image.size);
    ASSERT_EQ(image.bitmap->pixels.size(), size_t(image.size * image.size));
    std::set<platform::Colour> colours(image.bitmap->pixels.begin(), image.bitmap->pixels.end());
    // A blank or nearly blank image would satisfy the palette check below, so several distinct
    // colours are required first.
    EXPECT_GE(colours.size(), 4u);
    for (platform::Colour colour : colours) EXPECT_TRUE(isClassicPaletteColour(colour)) << colour;
  }
}

TEST(LauncherPictures, SplashShowsTheNameOverTheScene) {
  const platform::Bitmap& splash = splashBitmap();
  ASSERT_EQ(splash.pixels.size(), size_t(262 * 134));
  // The letters are gold to orange: strongly red, little blue.
  auto isLetter = [](platform::Colour c) {
    // Takes red from bits 16 to 23 and blue from the low byte. The limit on blue keeps white out:
    // 0xFFFFFF has enough red, but its blue is 255.
    return ((c >> 16) & 0xFF) > 220 && (c & 0xFF) < 100;
  };
  int letterPixels = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < splash.width; ++x) letterPixels += isLetter(splash.pixel(x, y));
  // The top 50 rows hold 50 * 262 = 13100 pixels, so letters must fill more than about 15 percent
  // of them.
  EXPECT_GT(letterPixels, 2000);
  // The bottom rows are the ground, not the sky.
  std::set<platform::Colour> groundColours;
  for (int x = 0; x < splash.width; ++x) groundColours.insert(splash.pixel(x, 130));
  EXPECT_GE(groundColours.size(), 2u);
  // The top left pixel stands for the sky. Its colour must not occur anywhere in row 130.
  EXPECT_EQ(groundColours.count(splash.pixel(0, 0)), 0u);
}

}  // namespace
}  // namespace zandrix
