// The game's own pictures and dialog templates.
#pragma once

#include "platform/surface.h"
#include "platform/ui.h"

namespace zandrix {

// Tile pictures 105..130 (10 x 10); null for any other number.
const platform::Bitmap* tileBitmap(int resource);

// Dialog 104, "Cheat codes...".
const platform::DialogTemplate& cheatDialogTemplate();

}  // namespace zandrix
