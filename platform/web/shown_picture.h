// What the canvas shows, kept so that a picture presented again sends only
// the rows that changed, and nothing when none did.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gui/surface.h"

namespace platform::web {

struct RowRange {
  int first = 0;
  int end = 0;  // just past the last changed row
  bool empty() const { return first >= end; }
};

class ShownPicture {
 public:
  // The rows in which `picture` differs from what is shown (all of them for
  // a new size), which are then taken as shown.
  RowRange show(const Surface& picture);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Colour> pixels_;
};

}  // namespace platform::web
