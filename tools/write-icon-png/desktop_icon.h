// The desktop's icon: the launcher's drawing with rounded corners, outside
// which it is transparent, so that it sits on any panel or menu background.
#pragma once

#include "platform/png/png_file.h"

namespace zandrix {

constexpr int SmallestDesktopIcon = 16;
constexpr int LargestDesktopIcon = 256;

// size: 16..256; the icon's pixels with their alpha.
platform::png::RgbaImage drawDesktopIcon(int size);

}  // namespace zandrix
