// The game shell: start-up, the window procedure, the tick, input and game
// states, the menu screen and the cheat and level dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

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

// Makes the shell the rules' host (the clock, the passed menu, the
// "Game over !" box); runGame does it first.
void installShellHost();

void tick(World& world);

// The steps a tick runs, in the order it runs them. The game's own steps are
// gameTickSteps(); a tick over another table lets the order be watched.
struct TickSteps {
  void (*gridStep)(World&) = nullptr;
  void (*blockFall)(World&, int) = nullptr;
  bool (*blockContact)(World&, int) = nullptr;  // true: block i was removed
  void (*actorFall)(World&, int) = nullptr;
  void (*frame)(World&, int) = nullptr;
  void (*touch)(World&, int) = nullptr;
  void (*monsterWalk)(World&, int) = nullptr;
  bool (*control)(World&, int) = nullptr;  // true: actors were removed
  void (*levelPassed)(World&) = nullptr;
  void (*composeFrame)(World&) = nullptr;
};
const TickSteps& gameTickSteps();
void tick(World& world, const TickSteps& steps);

enum class InputKind { KeyDown, KeyUp, MouseMove, LeftButton, RightButton };

void onEscape(World& world);
void gameInput(World& world, InputKind kind);
void menuInput(World& world, InputKind kind);
bool confirmExit(World& world);
void showControls(World& world);

// Leaving the menu: play resumes and the menu picture is replaced.
void leaveMenu(World& world);

// The menu screen and the picture that replaces it when play resumes.
void drawMenu(World& world);
void leaveMenuRedraw(World& world);

// The cheat and level dialog, modal, from the menu.
void openCheatDialog(World& world);

// The game's sound (game/shell/sound.cpp). startSound asks the layer for
// the kept settings and its device; soundAfterTick plays what the tick's
// events sound like; soundKey answers M (mute) and - and + (volume) and is
// true for them.
void startSound();
void soundAfterTick(const World& world);
bool soundKey(uint32_t key);
void soundForMenu(InputKind kind);
void soundForMenuShown();

// A dialog field read as a decimal integer: leading blanks, an optional sign,
// then digits up to the first other character; no digits give 0. Values
// beyond the int range saturate.
int32_t decimalFieldValue(std::string_view text);

}  // namespace zandrix
