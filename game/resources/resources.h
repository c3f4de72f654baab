// The game's own pictures and dialog templates.
#pragma once

#include "platform/gui/surface.h"
#include "platform/gui/ui.h"

namespace zandrix {

// Tile pictures 105..130 (10 x 10); null for any other number.
const platform::Bitmap* tilePicture(int resource);

// Dialog 104, "Cheat codes...".
const platform::DialogTemplate& cheatDialogTemplate();

}  // namespace zandrix
