// Writing surfaces as PNG pictures, to look at what the layer draws.
#pragma once

#include <string>

#include "platform/gui/surface.h"

namespace zandrix::testing {

bool writePng(const platform::Surface& surface, const std::string& path, int scale = 1);

// Where a picture to look at goes: the build tree's pictures/ folder, made
// when missing.
std::string picturePath(const std::string& name);

}  // namespace zandrix::testing
