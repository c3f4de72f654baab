// Placeholder until the renderer lands.
#include "game/render/render.h"
namespace zandrix {
// Draws nothing: the drawing functions have empty bodies, the icon table keeps its null entries
// even after loading, and the object counts come back as zero created and zero deleted.
std::array<const platform::Bitmap*, 26> iconBitmaps{};
void loadIconBitmaps() {}
void composeFrame(World&) {}
void fillRect(int, int, int, int, int, int, int) {}
void drawLine(int, int, int, int, int, int, int) {}
void drawFrame3D(int, int, int, int, int) {}
void drawDottedFrame(int, int, int, int, int, int, int) {}
void setPixelRGB(int, int, int, int, int) {}
void setTextStyle(int, int, int, int, int, int) {}
void drawText(int, int, int, int, std::string_view) {}
GraphicsObjectCounts graphicsObjectCounts() { return {}; }
}  // namespace zandrix
