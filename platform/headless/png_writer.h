// Pictures written as PNG files.
#pragma once

#include <string>

#include "platform/surface.h"

namespace platform::headless {

// An 8-bit RGB PNG of the whole surface; false when it could not be written.
bool writePng(const Surface& surface, const std::string& file);

}  // namespace platform::headless
