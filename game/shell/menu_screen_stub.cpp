// Placeholder until the menu screen lands.
#include "game/shell/shell.h"
namespace zandrix {
void drawMenu(World&) {}
void leaveMenuRedraw(World&) {}
}  // namespace zandrix
