// Placeholder until the shell lands.
#include "game/shell/shell.h"
namespace zandrix {
// Does nothing when called, except that the one World and the one LastMessage are built on first
// use and then shared.
World& theWorld() { static World world; return world; }
int runGame(std::optional<uint32_t>) { return 0; }
// True for every message, so the layer's default processing handles them all.
bool windowProcedure(const platform::Message&) { return true; }
LastMessage& lastMessage() { static LastMessage m; return m; }
void tick(World&) {}
void onEscape(World&) {}
void gameInput(World&, InputKind) {}
void menuInput(World&, InputKind) {}
bool confirmExit(World&) { return true; }
void showControls(World&) {}
void gridRestart(World&) {}
void openCheatDialog(World&) {}
}  // namespace zandrix
