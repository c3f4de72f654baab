#include "game/render/sprite_layer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace zandrix {

namespace {

constexpr uint32_t BackgroundGrey = 0x00BEBEBEu;

// Counts beyond the tables and missing records are passed over rather than
// read: the tables promise neither, but a frame must never fault on them.
int blocksInPlay(const World& world) { return std::clamp(world.blockCount, 0, MaxBlocks); }
int actorsInPlay(const World& world) { return std::clamp(world.actorCount, 0, MaxActors); }
bool hasBlock(const World& world, int i) { return world.blocks[static_cast<size_t>(i)] != nullptr; }
bool hasActor(const World& world, int i) { return world.actors[static_cast<size_t>(i)] != nullptr; }

PlayerCount countPlayers(const World& world) {
  PlayerCount players;
  for (int i = 0; i < actorsInPlay(world); ++i) {
    if (!hasActor(world, i) || world.actor(i).kind != Player) continue;
    if (players.count == 0) players.first = i;
    ++players.count;
  }
  return players;
}

// A picture placed in the world, in drawing order.
struct Placed {
  const Picture* picture;
  int x;
  int y;
};

template <typename Visit>
void forEachPlaced(const World& world, Visit&& visit) {
  for (int i = 0; i < blocksInPlay(world); ++i) {
    if (!hasBlock(world, i)) continue;
    const Block& block = world.block(i);
    visit(Placed{&block.image, block.x, block.y});
  }
  for (int i = 0; i < actorsInPlay(world); ++i) {
    if (!hasActor(world, i)) continue;
    const Actor& actor = world.actor(i);
    if (const Picture* picture = actorPicture(actor)) visit(Placed{picture, actor.x, actor.y});
  }
}

// Where a transparent pixel shows what lies below: the play area as far as
// the surface reaches. Beyond it nothing below is recorded and a transparent
// pixel shows the grey.
struct PlayArea {
  int width;
  int height;
};

PlayArea playAreaOf(const platform::Surface& surface) {
  return {std::min(PlayWidth, surface.width()), std::min(PlayHeight, surface.height())};
}

bool wholeInPlayArea(const PlayArea& area, int x, int y) {
  return x >= 0 && y >= 0 && x + 32 <= area.width && y + 32 <= area.height;
}

// --- The plain composition: picture after picture ----------------------------

// Half a row, 16 pixels, over the frame: the opaque ones replace what lies
// there. Written without branches and with rows that never overlap, so that
// the compiler can treat several pixels at once.
void sendOpaqueHalfRow(const uint32_t* __restrict drawn, platform::Colour* __restrict row) {
  for (int c = 0; c < 16; ++c) {
    const uint32_t p = drawn[c];
    const uint32_t keep = (p & Picture::TransparentDrawn) != 0 ? 0xFFFFFFFFu : 0u;
    row[c] = (p & ~keep) | (row[c] & keep);
  }
}

void sendUnrecordedPixels(const uint32_t* drawn, platform::Colour* row, int first, int end) {
  for (int c = first; c < end; ++c) {
    const uint32_t p = drawn ? drawn[c] : Picture::TransparentDrawn;
    row[c] = (p & Picture::TransparentDrawn) != 0 ? BackgroundGrey : p;
  }
}

void sendRecordedPixels(const uint32_t* drawn, platform::Colour* row, int first, int end) {
  if (!drawn) return;
  for (int c = first; c < end; ++c) {
    const uint32_t p = drawn[c];
    if ((p & Picture::TransparentDrawn) == 0) row[c] = p;
  }
}

// The rows and columns of a picture at (x, y) that lie on the surface, and
// the columns left of `recorded` that lie in the play area while the row does.
struct Clip {
  int firstColumn;
  int endColumn;
  int firstRow;
  int endRow;
  int playColumns;
  int playRows;
};

Clip clipOf(const platform::Surface& surface, const PlayArea& area, int x, int y) {
  Clip clip{};
  clip.firstColumn = std::max(0, -x);
  clip.endColumn = std::min(32, surface.width() - x);
  clip.firstRow = std::max(0, -y);
  clip.endRow = std::min(32, surface.height() - y);
  clip.playColumns = std::clamp(area.width - x, clip.firstColumn, std::max(clip.firstColumn, clip.endColumn));
  clip.playRows = std::clamp(area.height - y, clip.firstRow, std::max(clip.firstRow, clip.endRow));
  return clip;
}

platform::Colour* rowAt(platform::Surface& surface, int x, int y) {
  return surface.pixels().data() + static_cast<size_t>(y) * static_cast<size_t>(surface.width()) + x;
}

void sendClippedSprite(platform::Surface& surface, const PlayArea& area, const Picture& image, int x,
                       int y) {
  const Clip clip = clipOf(surface, area, x, y);
  if (clip.firstColumn >= clip.endColumn || clip.firstRow >= clip.endRow) return;
  const Sprite32* drawn = image.drawRows();
  for (int r = clip.firstRow; r < clip.endRow; ++r) {
    platform::Colour* row = rowAt(surface, x, y + r);
    const uint32_t* pixels = drawn ? drawn->data() + r * 32 : nullptr;
    const int recorded = r < clip.playRows ? clip.playColumns : clip.firstColumn;
    sendRecordedPixels(pixels, row, clip.firstColumn, recorded);
    sendUnrecordedPixels(pixels, row, recorded, clip.endColumn);
  }
}

void sendWholeSprite(const Picture& image, platform::Colour* topLeft, size_t width) {
  const Sprite32* drawn = image.drawRows();
  for (int r = 0; r < 32; ++r) {
    const uint32_t opaque = image.opaqueColumns(r);
    const uint32_t* pixels = drawn->data() + r * 32;
    platform::Colour* row = topLeft + static_cast<size_t>(r) * width;
    if (opaque & 0x0000FFFFu) sendOpaqueHalfRow(pixels, row);
    if (opaque & 0xFFFF0000u) sendOpaqueHalfRow(pixels + 16, row + 16);
  }
}

void sendSprite(platform::Surface& surface, const PlayArea& area, const Placed& placed) {
  if (!wholeInPlayArea(area, placed.x, placed.y)) {
    sendClippedSprite(surface, area, *placed.picture, placed.x, placed.y);
    return;
  }
  if (placed.picture->empty()) return;
  sendWholeSprite(*placed.picture, rowAt(surface, placed.x, placed.y),
                  static_cast<size_t>(surface.width()));
}

// --- The fast composition: from the top picture down -------------------------

// One bit for every pixel of the play area that a picture drawn later already
// covers. A row is read and written 32 bits at a time at any bit offset, so
// it has room past the play area's right edge.
constexpr int CoverWords = PlayWidth / 64 + 2;

class Coverage {
 public:
  void clear(int rows) { std::memset(bits_.data(), 0, sizeof(uint64_t) * CoverWords * static_cast<size_t>(rows)); }

  // Bit c is column x + c of the row; x may be negative down to -31.
  uint32_t covered(int y, int x) const {
    if (x < 0) return covered(y, 0) << -x;
    const uint64_t* row = rowBits(y) + (x >> 6);
    const int shift = x & 63;
    const uint64_t low = row[0] >> shift;
    const uint64_t high = shift != 0 ? row[1] << (64 - shift) : 0;
    return static_cast<uint32_t>(low | high);
  }

  void cover(int y, int x, uint32_t columns) {
    if (x < 0) {
      cover(y, 0, columns >> -x);
      return;
    }
    uint64_t* row = rowBits(y) + (x >> 6);
    const int shift = x & 63;
    row[0] |= static_cast<uint64_t>(columns) << shift;
    if (shift > 32) row[1] |= static_cast<uint64_t>(columns) >> (64 - shift);
  }

 private:
  const uint64_t* rowBits(int y) const { return bits_.data() + static_cast<size_t>(y) * CoverWords; }
  uint64_t* rowBits(int y) { return bits_.data() + static_cast<size_t>(y) * CoverWords; }
  std::array<uint64_t, static_cast<size_t>(CoverWords) * PlayHeight> bits_{};
};

Coverage coverage;

// The columns first..end - 1 of a row as bits.
uint32_t columnBits(int first, int end) {
  if (first >= end) return 0;
  const uint32_t upToEnd = end >= 32 ? 0xFFFFFFFFu : (1u << end) - 1u;
  return upToEnd & ~((1u << first) - 1u);
}

// A run of pixels, moved four at a time by copies of known length (the last
// four may overlap the ones before), which the compiler inlines; a library
// call of variable length costs more than a short run itself.
void copyRun(platform::Colour* __restrict to, const uint32_t* __restrict from, int length) {
  if (length < 4) {
    for (int c = 0; c < length; ++c) to[c] = from[c];
    return;
  }
  for (int c = 0; c + 4 < length; c += 4) std::memcpy(to + c, from + c, 4 * sizeof(platform::Colour));
  std::memcpy(to + length - 4, from + length - 4, 4 * sizeof(platform::Colour));
}

// The opaque pixels of a row that nothing above covers, copied run by run.
void sendUncoveredRow(const uint32_t* pixels, platform::Colour* row, uint32_t uncovered) {
  if (uncovered == 0xFFFFFFFFu) {
    std::memcpy(row, pixels, 32 * sizeof(platform::Colour));
    return;
  }
  while (uncovered != 0) {
    const int first = std::countr_zero(uncovered);
    const int length = std::countr_one(uncovered >> first);
    copyRun(row + first, pixels + first, length);
    if (first + length >= 32) break;
    uncovered &= ~((1u << (first + length)) - 1u);
  }
}

// The part of a picture inside the play area, under the pictures drawn later.
void sendUnderCoverage(platform::Surface& surface, const PlayArea& area, const Placed& placed) {
  const Picture& image = *placed.picture;
  if (image.empty()) return;
  const int x = placed.x;
  const int y = placed.y;
  if (x <= -32 || y <= -32 || x >= area.width || y >= area.height) return;
  const int firstRow = std::max(0, -y);
  const int endRow = std::min(32, area.height - y);
  const uint32_t inside = columnBits(std::max(0, -x), std::min(32, area.width - x));
  const uint32_t* drawn = image.drawRows()->data();
  for (int r = firstRow; r < endRow; ++r) {
    const uint32_t opaque = image.opaqueColumns(r) & inside;
    if (opaque == 0) continue;
    const uint32_t uncovered = opaque & ~coverage.covered(y + r, x);
    if (uncovered == 0) continue;
    coverage.cover(y + r, x, uncovered);
    sendUncoveredRow(drawn + r * 32, rowAt(surface, x, y + r), uncovered);
  }
}

// The part of a picture beyond the play area, where every pixel replaces what
// lies there: these are drawn in order, after the play area is done.
void sendBeyondPlayArea(platform::Surface& surface, const PlayArea& area, const Placed& placed) {
  const Clip clip = clipOf(surface, area, placed.x, placed.y);
  if (clip.firstColumn >= clip.endColumn || clip.firstRow >= clip.endRow) return;
  const Sprite32* drawn = placed.picture->drawRows();
  for (int r = clip.firstRow; r < clip.endRow; ++r) {
    const uint32_t* pixels = drawn ? drawn->data() + r * 32 : nullptr;
    const int first = r < clip.playRows ? clip.playColumns : clip.firstColumn;
    sendUnrecordedPixels(pixels, rowAt(surface, placed.x, placed.y + r), first, clip.endColumn);
  }
}

// The play area's pixels that no picture covers, run by run.
void fillUncovered(platform::Surface& surface, const PlayArea& area, platform::Colour ground) {
  for (int y = 0; y < area.height; ++y) {
    platform::Colour* row = rowAt(surface, 0, y);
    for (int x = 0; x < area.width; x += 32) {
      const int end = std::min(32, area.width - x);
      uint32_t open = ~coverage.covered(y, x) & columnBits(0, end);
      if (open == 0xFFFFFFFFu) {
        std::fill_n(row + x, 32, ground);
        continue;
      }
      while (open != 0) {
        const int first = std::countr_zero(open);
        const int length = std::countr_one(open >> first);
        std::fill_n(row + x + first, length, ground);
        if (first + length >= 32) break;
        open &= ~((1u << (first + length)) - 1u);
      }
    }
  }
}

// The pictures of a frame, gathered once so that they can be walked backwards.
std::array<Placed, MaxBlocks + MaxActors> placedPictures;

// --- The half-size preview ---------------------------------------------------

void drawHalfSizePlainly(platform::Surface& surface, const Picture& picture, int x, int y) {
  if (picture.empty()) return;
  for (int c = 0; c < 32; ++c) {
    for (int r = 0; r < 32; ++r) {
      const uint32_t p = picture.pixel(c, r);
      if (isOpaque(p)) surface.setPixel((x + c) >> 1, (y + r) >> 1, picture.drawRows()->at(static_cast<size_t>(r * 32 + c)));
    }
  }
}

template <typename Visit>
void forEachPreviewed(const World& world, Visit&& visit) {
  for (int i = 0; i < blocksInPlay(world); ++i) {
    if (!hasBlock(world, i)) continue;
    const Block& block = world.block(i);
    visit(Placed{&block.image, block.x, block.y});
  }
  for (int i = 0; i < actorsInPlay(world); ++i) {
    if (!hasActor(world, i)) continue;
    const Actor& actor = world.actor(i);
    const Animation& idle = actor.animations[0];
    visit(Placed{&idle.picture(idle.frame), actor.x, actor.y});
  }
}

// Which preview pixels a later picture has set already: room for a back
// buffer of 1024 x 768, beyond which the preview is drawn plainly.
constexpr size_t PreviewCoverLimit = size_t{1024} * 768;
std::array<uint8_t, PreviewCoverLimit> previewCovered;

// Every preview pixel takes the last opaque one of the up to four picture
// pixels that land on it, the picture being read column by column: the one
// of the right column before the left, and of the lower row before the upper.
void drawHalfSizeUnderCoverage(platform::Surface& surface, const Placed& placed) {
  const Picture& picture = *placed.picture;
  if (picture.empty()) return;
  const int x = placed.x;
  const int y = placed.y;
  const int left = std::max(0, x >> 1);
  const int right = std::min(surface.width() - 1, (x + 31) >> 1);
  const int top = std::max(0, y >> 1);
  const int bottom = std::min(surface.height() - 1, (y + 31) >> 1);
  const uint32_t* drawn = picture.drawRows()->data();
  const size_t width = static_cast<size_t>(surface.width());
  for (int to = top; to <= bottom; ++to) {
    const int rows[2] = {2 * to - y + 1, 2 * to - y};
    for (int tx = left; tx <= right; ++tx) {
      uint8_t& done = previewCovered[static_cast<size_t>(to) * width + static_cast<size_t>(tx)];
      if (done) continue;
      const int columns[2] = {2 * tx - x + 1, 2 * tx - x};
      for (int c : columns) {
        if (c < 0 || c > 31) continue;
        for (int r : rows) {
          if (r < 0 || r > 31 || ((picture.opaqueColumns(r) >> c) & 1u) == 0) continue;
          surface.pixels()[static_cast<size_t>(to) * width + static_cast<size_t>(tx)] = drawn[r * 32 + c];
          done = 1;
          break;
        }
        if (done) break;
      }
    }
  }
}

}  // namespace

const Picture* actorPicture(const Actor& actor) {
  int animation = 0;
  if (actor.anim != 0 && actor.falling == 0) {
    if (actor.anim > 5) return nullptr;
    animation = actor.anim;
  }
  const Animation& shown = actor.animations[static_cast<size_t>(animation)];
  return &shown.picture(shown.frame);
}

PlayerCount drawSpriteLayerPlainly(platform::Surface& surface, const World& world,
                                   platform::Colour ground) {
  const PlayArea area = playAreaOf(surface);
  surface.fillRect(0, 0, area.width, area.height, ground);
  forEachPlaced(world, [&](const Placed& placed) { sendSprite(surface, area, placed); });
  return countPlayers(world);
}

PlayerCount drawSpriteLayer(platform::Surface& surface, const World& world, platform::Colour ground) {
  const PlayArea area = playAreaOf(surface);
  size_t count = 0;
  forEachPlaced(world, [&](const Placed& placed) { placedPictures[count++] = placed; });
  coverage.clear(area.height);
  for (size_t i = count; i-- > 0;) sendUnderCoverage(surface, area, placedPictures[i]);
  fillUncovered(surface, area, ground);
  for (size_t i = 0; i < count; ++i) {
    const Placed& placed = placedPictures[i];
    if (!wholeInPlayArea(area, placed.x, placed.y)) sendBeyondPlayArea(surface, area, placed);
  }
  return countPlayers(world);
}

void drawPreviewSpritesPlainly(platform::Surface& surface, const World& world) {
  forEachPreviewed(world, [&](const Placed& placed) {
    drawHalfSizePlainly(surface, *placed.picture, placed.x, placed.y);
  });
}

void drawPreviewSprites(platform::Surface& surface, const World& world) {
  const size_t pixels = static_cast<size_t>(surface.width()) * static_cast<size_t>(surface.height());
  if (pixels > PreviewCoverLimit) {
    drawPreviewSpritesPlainly(surface, world);
    return;
  }
  size_t count = 0;
  forEachPreviewed(world, [&](const Placed& placed) { placedPictures[count++] = placed; });
  std::memset(previewCovered.data(), 0, pixels);
  for (size_t i = count; i-- > 0;) drawHalfSizeUnderCoverage(surface, placedPictures[i]);
}

}  // namespace zandrix
