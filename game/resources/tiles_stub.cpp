// Placeholder until the tile pictures land.
#include "game/resources/resources.h"
namespace zandrix {
const platform::Bitmap* tileBitmap(int) { return nullptr; }
}  // namespace zandrix
