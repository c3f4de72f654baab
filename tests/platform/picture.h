// Writing surfaces as PNG pictures, to look at what the layer draws.
#pragma once

#include <string>

#include "platform/gui/surface.h"

namespace zandrix::testing {

bool writePng(const platform::Surface& surface, const std::string& path, int scale = 1);

}  // namespace zandrix::testing
