// Golden pictures of the client area, kept as PNG files beside the tests.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/surface.h"

namespace zandrix::testing {

constexpr int GoldenWidth = 644;
constexpr int GoldenHeight = 505;

bool writePng(const std::string& path, const std::vector<platform::Colour>& pixels, int width,
              int height);
bool readPng(const std::string& path, std::vector<platform::Colour>& pixels, int& width,
             int& height);

// The client area of the surface, row by row.
std::vector<platform::Colour> clientArea(const platform::Surface& surface);

// Compares the client area with tests/render/golden/<name>.png pixel for
// pixel; with ZANDRIX_UPDATE_GOLDENS=1 in the environment it rewrites the
// file instead. On a mismatch the picture drawn is left in the build tree.
void expectMatchesGolden(const platform::Surface& surface, const std::string& name);

}  // namespace zandrix::testing
