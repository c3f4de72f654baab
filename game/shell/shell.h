// The game shell: start-up, the window procedure, the tick, input and game
// states, the menu screen and the cheat and level dialog.
#pragma once

#include <cstdint>
#include <optional>

#include "game/world/world.h"
#include "platform/platform.h"

namespace zandrix {

constexpr const char* WindowTitle = "Zandrix  (press F1 for help)";
constexpr int WindowOuterWidth = 650;
constexpr int WindowOuterHeight = 530;

// The one World of the program.
World& theWorld();

// Start-up, message loop and shut-down on the current platform; returns the
// exit code. The single-instance rule is the caller's (the program entry).
int runGame(std::optional<uint32_t> seed = std::nullopt);

// The window procedure; true lets the layer go on with default processing.
bool windowProcedure(const platform::Message& message);

// The message being handled, saved by the window procedure for the handlers.
struct LastMessage {
  platform::MessageType type = platform::MessageType::Paint;
  uint32_t wParam = 0;
  uint32_t lParam = 0;
};
LastMessage& lastMessage();

void tick(World& world);

enum class InputKind { KeyDown, KeyUp, MouseMove, LeftButton, RightButton };

void onEscape(World& world);
void gameInput(World& world, InputKind kind);
void menuInput(World& world, InputKind kind);
bool confirmExit(World& world);
void showControls(World& world);
void gridRestart(World& world);

// The menu screen and the picture that replaces it when play resumes.
void drawMenu(World& world);
void leaveMenuRedraw(World& world);

// The cheat and level dialog, modal, from the menu.
void openCheatDialog(World& world);

}  // namespace zandrix
