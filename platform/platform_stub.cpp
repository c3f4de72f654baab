// Placeholder until the layer's core lands.
#include "platform/platform.h"
#include "platform/text.h"
namespace platform {
namespace { Platform* currentPlatform = nullptr; }
// setCurrent must have been given a live object before this call, because the pointer starts out
// null and is dereferenced unchecked.
Platform& current() { return *currentPlatform; }
void setCurrent(Platform* p) { currentPlatform = p; }
Surface::Surface(int w, int h, Colour fill) : width_(w), height_(h), pixels_(static_cast<size_t>(w * h), fill) {}
// Pixels lie row by row: with a width of 10, the pixel at (3, 2) is entry 23. A point outside
// reads as 0.
Colour Surface::pixel(int x, int y) const { return contains(x, y) ? pixels_[static_cast<size_t>(y * width_ + x)] : 0; }
void Surface::setPixel(int x, int y, Colour c) { if (contains(x, y)) pixels_[static_cast<size_t>(y * width_ + x)] = c; }
void Surface::fill(Colour c) { std::fill(pixels_.begin(), pixels_.end(), c); }
void Surface::fillRect(int, int, int, int, Colour) {}
void Surface::drawLine(int, int, int, int, Colour) {}
void Surface::copyBitmap(const Bitmap&, int, int, int, int, int, int) {}
void Surface::blitBottomUp32(const uint32_t*, int, int) {}
void Surface::copyFrom(const Surface&, int, int, int, int, int, int) {}
FontMetrics metrics(Font) { return {16, 13, 8}; }
int textWidth(Font, std::string_view t) { return static_cast<int>(t.size()) * 8; }
void drawText(Surface&, Font, int, int, HAlign, VAlign, Colour, std::string_view) {}
// Multiplying before dividing keeps the fraction until the end: 7 units are 42 / 4, so 10 pixels.
int dialogUnitsToPixelsX(int u) { return u * 6 / 4; }
int dialogUnitsToPixelsY(int u) { return u * 13 / 8; }
}  // namespace platform
