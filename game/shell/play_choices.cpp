// The quality and the speed a player chooses in assisted play, kept by the
// layer with its settings: a picture on every tick unless the player chose
// otherwise, and the tick's period at 50 % to 200 % of 30 ms. Classic play
// keeps the rules' own: every fifth tick drawn, 30 ms a tick. Neither choice
// reaches the rules: the simulation is the same at every quality and speed.
#include <string>

#include "game/shell/shell.h"
#include "platform/gui/text.h"
#include "platform/sound_settings.h"
#include "platform/platform.h"

namespace zandrix {

namespace {

constexpr uint32_t ClassicPeriodMs = 30;
constexpr int32_t ClassicFrameSkip = 4;
constexpr int MaxQuality = 16;
// How long a changed choice is shown over the play view, in ticks.
constexpr int NoticeTicks = 60;

void showNotice(Shell& shell, std::string text) {
  shell.notice = std::move(text);
  shell.noticeTicks = NoticeTicks;
  showPlayFrame(shell);
}

void keepQuality(Shell& shell) {
  platform::PlaySettings settings = shell.layer.playSettings();
  settings.quality = MaxQuality - shell.world.frameSkip;
  shell.layer.keepPlaySettings(settings);
}

}  // namespace

void readBindings(Shell& shell) { shell.bindings = parseBindings(shell.layer.playSettings().bindings); }

void keepBindings(Shell& shell) {
  platform::PlaySettings settings = shell.layer.playSettings();
  settings.bindings = bindingLines(shell.bindings);
  shell.layer.keepPlaySettings(settings);
}

uint32_t tickPeriodMs(Shell& shell) {
  if (!shell.aids.on) return ClassicPeriodMs;
  return ClassicPeriodMs * 100 / static_cast<uint32_t>(shell.layer.playSettings().speedPercent);
}

void applyPlayChoices(Shell& shell) {
  if (!shell.aids.on) {
    shell.world.frameSkip = ClassicFrameSkip;
    return;
  }
  const std::optional<int> quality = shell.layer.playSettings().quality;
  shell.world.frameSkip = quality ? MaxQuality - *quality : 0;
}

void restartTimerAtSpeed(Shell& shell) {
  shell.layer.stopTimer();
  shell.layer.startTimer(tickPeriodMs(shell));
}

bool speedKey(Shell& shell, const platform::InputEvent& event) {
  const uint32_t key = event.key;
  const bool faster = key == platform::vk::OemCloseBracket;
  if (!shell.aids.on || (key != platform::vk::OemOpenBracket && !faster))
    return false;
  platform::PlaySettings settings = shell.layer.playSettings();
  settings.speedPercent = platform::steppedSpeed(settings.speedPercent, faster ? 1 : -1);
  shell.layer.keepPlaySettings(settings);
  restartTimerAtSpeed(shell);
  showNotice(shell, "Speed: " + std::to_string(settings.speedPercent) + " %");
  return true;
}

void raiseQuality(Shell& shell) {
  World& world = shell.world;
  if (!shell.aids.on) {
    // Classic play's own: one step a click, round from 16 to 0.
    world.frameSkip = world.frameSkip <= 0 ? MaxQuality : world.frameSkip - 1;
  } else {
    // Assisted play stops at the top; a right click lowers it again.
    if (world.frameSkip > 0) --world.frameSkip;
    keepQuality(shell);
  }
  showMenu(shell);
}

void lowerQuality(Shell& shell) {
  if (!shell.aids.on) return;
  if (shell.world.frameSkip < MaxQuality) ++shell.world.frameSkip;
  keepQuality(shell);
  showMenu(shell);
}

void noticeAfterTick(Shell& shell) {
  if (shell.noticeTicks > 0 && --shell.noticeTicks == 0) shell.notice.clear();
}

void drawNotice(platform::Surface& surface, const Shell& shell) {
  if (shell.notice.empty()) return;
  const int width = platform::textWidth(platform::Font::System, shell.notice) + 16;
  const int left = (PlayWidth - width) / 2;
  surface.fillRect(left, 6, left + width, 30, platform::rgb(40, 40, 40));
  platform::drawText(surface, platform::Font::System, PlayWidth / 2, 18, platform::HAlign::Centre,
                     platform::VAlign::Baseline, platform::rgb(255, 255, 255), shell.notice);
}

}  // namespace zandrix
