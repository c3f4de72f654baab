// The desktop's icon: the launcher's drawing with rounded corners, outside
// which it is transparent, so that it sits on any panel or menu background.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/png/png_file.h"

namespace zandrix {

constexpr int SmallestDesktopIcon = 16;
constexpr int LargestDesktopIcon = 256;

// size: 16..256; the icon's pixels with their alpha.
platform::png::RgbaImage drawDesktopIcon(int size);

// The sizes of the Windows icon set, from the taskbar's to Explorer's largest.
constexpr int WindowsIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// One image of a Windows icon file: its side in pixels and its PNG bytes.
struct IconImage {
  int size = 0;
  std::vector<uint8_t> png;
};

// The bytes of a Windows icon file holding the images in their order: a
// header, a directory entry per image (a side of 256 written as 0), then the
// images themselves.
std::vector<uint8_t> packIconFile(const std::vector<IconImage>& images);

}  // namespace zandrix
