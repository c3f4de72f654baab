// The launcher's own pictures, drawn in code.
#pragma once

#include "platform/gui/surface.h"

namespace zandrix {

constexpr int SplashBitmapResource = 136;
constexpr int LauncherIconResource = 128;
constexpr int SplashWidth = 262;
constexpr int SplashHeight = 134;

// Bitmap 136: the game's name in big letters over a small scene of the game.
const platform::Bitmap& splashBitmap();

// Icon 128 holds two images, 32 x 32 and 16 x 16, in the 16 colours of the
// classic palette.
struct LauncherIcon {
  platform::Bitmap large;
  platform::Bitmap small;
};
const LauncherIcon& launcherIcon();

// The icon's drawing at any size (the desktop wants 48 x 48 as well).
platform::Bitmap drawLauncherIcon(int size);

// The 16 colours the icon may use.
bool isClassicPaletteColour(platform::Colour colour);

}  // namespace zandrix
