// The shell's screens over play: the level select, the ending, the key
// bindings, the editor. The shell keeps them in a stack, innermost last;
// while one is open the world runs no tick, the screen on top takes every
// input and draws the whole client area. Boxes and dialogs the layer shows
// still lie over whatever screen is open, and are answered first.
//
// How to add a screen: derive from ScreenView, open it with openScreen from
// a key, a menu command or another screen, and close it with closeScreen
// (from inside its own input: the stack lets the screen finish its call).
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace zandrix {

struct Shell;

class ScreenView {
 public:
  virtual ~ScreenView() = default;
  // The state JSON's name of the view: "levelSelect", "ending", ...
  virtual std::string name() const = 0;
  // Every input event of the main window while this screen is on top.
  virtual void input(Shell& shell, const platform::InputEvent& event) = 0;
  // Draws the whole client area.
  virtual void draw(Shell& shell, platform::Surface& surface) = 0;
  // Each timer period while on top: a screen that moves asks for a redraw.
  virtual void timer(Shell& /*shell*/) {}
};

// Puts the screen on top and draws it.
void openScreen(Shell& shell, std::unique_ptr<ScreenView> screen);
// Takes the top screen off once its current call is over, and draws what
// it uncovers: the screen below, or play as it stood.
void closeScreen(Shell& shell);
// The screen on top, or null.
ScreenView* topScreen(Shell& shell);
const ScreenView* topScreen(const Shell& shell);
// The top screen's name; empty without a shell or a screen.
std::string topScreenName(const Shell* shell);
// Draws the top screen into the back buffer and has it shown.
void redrawScreen(Shell& shell);
// What the window procedure does while a screen is open: true when the
// input or timer period was the screen's.
bool screenInput(Shell& shell, const platform::InputEvent& event);
bool screenTimer(Shell& shell);

}  // namespace zandrix
