/*
 * Finds the one span of rows that covers every difference between a new picture and the kept copy,
 * scanning from the top and then from the bottom, and brings the copy up to date before returning.
 */
#include "platform/web/shown_picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform::web {

namespace {

// Eight bytes at a time: the page's C library compares memory a byte at a
// time, and this comparison runs over the whole picture at every present.
bool sameRow(const Colour* a, const Colour* b, int width) {
  const size_t bytes = static_cast<size_t>(width) * sizeof(Colour);
  const auto* left = reinterpret_cast<const unsigned char*>(a);
  const auto* right = reinterpret_cast<const unsigned char*>(b);
  size_t at = 0;
  for (; at + sizeof(uint64_t) <= bytes; at += sizeof(uint64_t)) {
    uint64_t one;
    uint64_t other;
    // Copying into locals avoids reading a uint64_t through a pointer that may not be aligned for
    // it.
    std::memcpy(&one, left + at, sizeof one);
    std::memcpy(&other, right + at, sizeof other);
    if (one != other) return false;
  }
  // Fewer than eight bytes remain here; with none, memcmp returns 0 and the rows count as equal.
  return std::memcmp(left + at, right + at, bytes - at) == 0;
}

}  // namespace

RowRange ShownPicture::show(const Surface& picture) {
  const int width = picture.width();
  const int height = picture.height();
  const Colour* next = picture.pixels().data();
  RowRange changed;
  // The row comparisons below index both pictures with one stride, so they need equal sizes.
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    pixels_.assign(picture.pixels().begin(), picture.pixels().end());
    changed.end = height;
    return changed;
  }
  const size_t stride = static_cast<size_t>(width);
  auto rowOf = [&](const Colour* pixels, int y) { return pixels + static_cast<size_t>(y) * stride; };
  int first = 0;
  while (first < height && sameRow(rowOf(next, first), rowOf(pixels_.data(), first), width)) ++first;
  if (first == height) return changed;
  // Row first is known to differ, so the scan stops there at the latest. If rows 3 and 6 of 10
  // differ, the range is 3 to 7, with the unchanged rows 4 and 5 included.
  int end = height;
  while (end > first + 1 && sameRow(rowOf(next, end - 1), rowOf(pixels_.data(), end - 1), width)) --end;
  std::copy(rowOf(next, first), rowOf(next, end), pixels_.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(first)));
  changed.first = first;
  changed.end = end;
  return changed;
}

}  // namespace platform::web
