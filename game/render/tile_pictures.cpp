// The 26 tile pictures with which the grid board, its preview and the editor
// palette are drawn.
#include "game/render/render.h"
#include "game/resources/resources.h"

namespace zandrix {

std::array<const platform::Bitmap*, 26> iconBitmaps{};

void loadIconBitmaps() {
  for (size_t i = 0; i < iconBitmaps.size(); ++i) {
    iconBitmaps[i] = tilePicture(105 + static_cast<int>(i));
  }
}

}  // namespace zandrix
