// Boxes and dialogs as requests: the layer shows them its own way and hands
// the answer back; the game goes on from the follow-up kept for it.
#include <memory>
#include <string>
#include <utility>

#include "game/shell/shell.h"
#include "platform/platform.h"

namespace zandrix {

void ask(Shell& shell, std::string_view text, std::string_view caption,
         platform::BoxButtons buttons, BoxFollowUp then) {
  // Queued before the layer is asked: answerRequest takes the last entry, so an answer given at
  // once must find this one there.
  shell.awaiting.push_back([then = std::move(then)](int answer) {
    if (then) then(static_cast<platform::BoxAnswer>(answer));
  });
  shell.layer.announce(text);
  if (const std::optional<platform::BoxAnswer> answer = shell.layer.showBox(text, caption, buttons)) {
    answerRequest(shell, static_cast<int>(*answer));
  }
}

void askPaused(Shell& shell, std::string_view text, std::string_view caption,
               platform::BoxButtons buttons, BoxFollowUp then) {
  World& world = shell.world;
  const int32_t pausedBefore = world.paused;
  world.paused = 1;
  ask(shell, text, caption, buttons, [&world, pausedBefore, then = std::move(then)](platform::BoxAnswer answer) {
    // The earlier value comes back, not 0, so a box opened over a pause leaves the pause standing
    // when the follow-up runs.
    world.paused = pausedBefore;
    if (then) then(answer);
  });
}

void showDialog(Shell& shell, const platform::DialogTemplate& dialog,
                std::shared_ptr<platform::DialogProcedure> procedure) {
  // Bound before the move below empties the pointer; the queued follow-up then owns the object.
  platform::DialogProcedure& running = *procedure;
  shell.awaiting.push_back([kept = std::move(procedure)](int) {});
  if (const std::optional<int> result = shell.layer.showDialog(dialog, running)) {
    answerRequest(shell, *result);
  }
}

void answerRequest(Shell& shell, int answer) {
  if (shell.awaiting.empty()) return;
  // Moved out and popped before it runs: a follow-up may ask again, and popping afterwards would
  // drop that new entry instead.
  std::function<void(int)> followUp = std::move(shell.awaiting.back());
  shell.awaiting.pop_back();
  followUp(answer);
}

}  // namespace zandrix
