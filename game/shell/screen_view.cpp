/*
 * Keeps the stack of screens and routes input and timer periods to the one on top. Opening or
 * closing a screen redraws at once whatever is then uppermost. A closed screen moves to
 * closedScreens, which is emptied after an input or timer call has returned, so a screen may close
 * itself from either.
 */
#include "game/shell/screen_view.h"

#include <utility>

#include "game/shell/shell.h"

namespace zandrix {

namespace {

// A screen closed from inside its own call is destroyed only once that call
// has returned.
void dropClosed(Shell& shell) { shell.closedScreens.clear(); }

// With no screen left, drawMenu returns false when neither menu nor pause is up, and the play view
// is composed instead.
void showUncovered(Shell& shell) {
  if (!shell.screens.empty()) {
    redrawScreen(shell);
  } else if (!drawMenu(shell.layer.backBuffer(), shell.world, shell.menuFocus, shell.aids.on)) {
    showPlayFrame(shell);
  } else {
    shell.layer.invalidate();
  }
}

}  // namespace

void openScreen(Shell& shell, std::unique_ptr<ScreenView> screen) {
  if (!screen) return;
  shell.screens.push_back(std::move(screen));
  redrawScreen(shell);
}

void closeScreen(Shell& shell) {
  if (shell.screens.empty()) return;
  shell.closedScreens.push_back(std::move(shell.screens.back()));
  shell.screens.pop_back();
  showUncovered(shell);
}

ScreenView* topScreen(Shell& shell) { return shell.screens.empty() ? nullptr : shell.screens.back().get(); }

const ScreenView* topScreen(const Shell& shell) {
  return shell.screens.empty() ? nullptr : shell.screens.back().get();
}

std::string topScreenName(const Shell* shell) {
  const ScreenView* screen = shell ? topScreen(*shell) : nullptr;
  return screen ? screen->name() : std::string();
}

void redrawScreen(Shell& shell) {
  ScreenView* screen = topScreen(shell);
  if (!screen) return;
  screen->draw(shell, shell.layer.backBuffer());
  shell.layer.invalidate();
}

bool screenInput(Shell& shell, const platform::InputEvent& event) {
  ScreenView* screen = topScreen(shell);
  if (!screen) return false;
  screen->input(shell, event);
  // The screen may be destroyed here, so it must not be touched afterwards. The result stays true
  // even if it closed itself, which keeps the event from also reaching play.
  dropClosed(shell);
  return true;
}

bool screenTimer(Shell& shell) {
  ScreenView* screen = topScreen(shell);
  if (!screen) return false;
  screen->timer(shell);
  dropClosed(shell);
  return true;
}

}  // namespace zandrix
