// Placeholder until the pictures and templates land.
#include "game/resources/resources.h"
namespace zandrix {
const platform::Bitmap* tileBitmap(int) { return nullptr; }
const platform::DialogTemplate& cheatDialogTemplate() { static platform::DialogTemplate t; return t; }
}  // namespace zandrix
