/*
 * Builds the launcher's dialog, runs it and starts the chosen game. A button's id is looked up in
 * the targets, the matching command line and folder go to the process starter, and the dialog
 * ends. There are two ways in, one that waits for the dialog and one that reports its end through
 * a callback; both start the tune first. The templates and portable targets are built once and
 * shared by reference.
 */
#include "launcher/launcher.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "game/audio/player.h"
#include "launcher/pictures.h"
#include "zandrix/version.h"

namespace zandrix {

const std::array<LaunchTarget, 3>& launchTargets() {
  static const std::array<LaunchTarget, 3> targets = [] {
    // Paired with Collections by index, so both lists must keep the same order. Index 0 gives
    // LandsButton, the command line "lands\zandrix.exe" and the folder "lands"; swapping entries
    // in one list would make buttons start the wrong game.
    constexpr std::array<int, 3> buttons = {LandsButton, SokobanButton, SupaplexButton};
    std::array<LaunchTarget, 3> made;
    for (size_t i = 0; i < Collections.size(); ++i) {
      const std::string folder(Collections[i]);
      made[i] = {buttons[i], folder + "\\" + std::string(GameProgramName), folder};
    }
    return made;
  }();
  return targets;
}

namespace {

platform::ControlTemplate pushButton(int id, const char* text, int x, int y) {
  platform::ControlTemplate button;
  button.id = id;
  button.kind = platform::ControlKind::PushButton;
  button.text = text;
  button.x = x;
  button.y = y;
  button.width = 100;
  button.height = 14;
  button.tabStop = true;
  button.defaultButton = false;  // Enter presses the focused button, none is preferred
  return button;
}

platform::ControlTemplate splashPicture() {
  platform::ControlTemplate picture;
  picture.kind = platform::ControlKind::Picture;
  picture.x = 7;
  picture.y = 7;
  picture.width = 175;
  picture.height = 82;
  picture.tabStop = false;
  // The template holds a pointer, not a copy, so the bitmap must outlive the template, which
  // itself lasts until the program ends.
  picture.picture = &splashBitmap();
  return picture;
}

platform::ControlTemplate versionLine() {
  platform::ControlTemplate text;
  text.id = VersionText;
  text.kind = platform::ControlKind::StaticText;
  text.text = "Zandrix  (version " + std::string(ZandrixVersion) + ")";
  text.x = 7;
  text.y = 94;
  text.width = 174;
  text.height = 8;
  text.align = platform::TextAlign::Centre;
  text.tabStop = false;
  return text;
}

platform::DialogTemplate buildLauncherDialog() {
  platform::DialogTemplate dialog;
  // No caption bar; the text only names the window to the desktop.
  dialog.caption = "Zandrix";
  dialog.hasCaption = false;
  dialog.width = 189;
  dialog.height = 163;
  // Top to bottom in dialog units: the picture ends at 7 + 82 = 89, the version line fills 94 to
  // 102, and the buttons start at 107, 124 and 142. The last ends at 156, leaving 7 of the 163
  // below it, the same margin as above the picture.
  dialog.controls = {
      pushButton(LandsButton, "Lands", 45, 107),
      pushButton(SokobanButton, "Sokoban", 45, 124),
      splashPicture(),
      pushButton(SupaplexButton, "Supaplex", 45, 142),
      versionLine(),
  };
  return dialog;
}

// The pointer leads into the caller's array and is valid as long as that array is. Null means the
// id belongs to no target, which is how Esc and the close box pass through.
const LaunchTarget* targetForButton(const LaunchTargets& targets, int id) {
  auto found = std::find_if(targets.begin(), targets.end(),
                            [id](const LaunchTarget& target) { return target.buttonId == id; });
  return found == targets.end() ? nullptr : &*found;
}

}  // namespace

const platform::DialogTemplate& launcherDialogTemplate() {
  static const platform::DialogTemplate dialog = buildLauncherDialog();
  return dialog;
}

LauncherDialog::LauncherDialog(ProcessStarter starter, LaunchTargets targets)
    : starter_(std::move(starter)), targets_(std::move(targets)) {}

void LauncherDialog::onInit(platform::DialogHandle&) {}

void LauncherDialog::onCommand(platform::DialogHandle& dialog, int id) {
  if (const LaunchTarget* target = targetForButton(targets_, id)) {
    // A missing game fails silently: the result is not examined, and the
    // launcher never waits for the game.
    if (starter_) starter_(target->commandLine, target->workingDirectory);
    // A start ends the dialog with 0, whatever the starter returned. An id that is neither a
    // target's nor OK or Cancel leaves the dialog open.
    dialog.end(0);
    return;
  }
  // Esc, the close box and the dialog manager's OK close without a start.
  if (id == platform::IdCancel || id == platform::IdOk) dialog.end(id);
}

namespace {

// The launcher greets the player with its tune, at the kept volume; it
// stops with the launcher.
void playLauncherTune(platform::Platform& platform) {
  // Static because the sound callback goes on using the player after this function has returned.
  // It is therefore shared between calls, and stopAll clears what an earlier one left playing.
  // Volume, mute and tune are set before startSound hands the player to the callback.
  static audio::SoundPlayer player;
  const platform::SoundSettings settings = platform.soundSettings();
  player.setVolume(settings.volume);
  player.setMuted(settings.muted);
  player.stopAll();
  player.play(audio::Sound::LauncherTune);
  platform.startSound(player.sampleRate(),
                      [](int16_t* samples, size_t frames) { player.mix(samples, frames); });
}

}  // namespace

int runLauncher(platform::Platform& platform, ProcessStarter starter, LaunchTargets targets) {
  LauncherDialog dialog(std::move(starter), std::move(targets));
  playLauncherTune(platform);
  // The dialog can be a local here because this call returns after the window has ended.
  platform.runDialogWindow(launcherDialogTemplate(), dialog, &launcherIcon().large);
  return 0;
}

void startLauncher(platform::Platform& platform, ProcessStarter starter, std::function<void()> ended,
                   LaunchTargets targets) {
  // The procedure lives as long as the dialog: its end keeps it.
  auto dialog = std::make_shared<LauncherDialog>(std::move(starter), std::move(targets));
  playLauncherTune(platform);
  // The layer gets a plain reference, which owns nothing. The shared pointer captured by the end
  // callback keeps the procedure alive after this function returns; without that capture, the
  // first button press would reach a destroyed object.
  platform::DialogProcedure& procedure = *dialog;
  platform.startDialogWindow(launcherDialogTemplate(), procedure, &launcherIcon().large,
                             [dialog, ended = std::move(ended)](int) {
                               // Calling an empty std::function throws, so a caller may pass none.
                               if (ended) ended();
                             });
}

}  // namespace zandrix
