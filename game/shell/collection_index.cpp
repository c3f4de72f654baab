// The collection as the level select and the ending read it: its levels,
// found in the folder, the catalogue beside them, and a small picture of
// each level, drawn by the renderer from the level file the first time it
// is shown and kept for the rest of the run.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "game/levels/levels.h"
#include "game/render/render.h"
#include "game/shell/screens.h"
#include "game/shell/shell.h"
#include "game/world/layout.h"
#include "platform/files/files.h"

namespace zandrix {

namespace {

// Far beyond any collection of ours; a folder of numbered files is not read
// without end.
constexpr int32_t MostLevels = 9999;
// A whole play view shrinks by five into the picture.
constexpr int WholeShrink = 5;

std::string levelPathOf(int32_t level) {
  char path[32];
  std::snprintf(path, sizeof path, "levels\\%d.bin", static_cast<int>(level));
  return path;
}

bool isPack(const std::string& path) {
  platform::File file = platform::File::open(path, platform::File::Mode::Read);
  if (!file.isOpen() || file.length() != GridPackSize) return false;
  return platform::fileExists(markerPath(path));
}

// The picture: each of its pixels the mean of a square of `by` x `by` of the
// source's, the shrunk view centred on grey.
platform::Bitmap shrunk(const platform::Surface& source, int left, int top, int width, int height) {
  constexpr int by = WholeShrink;
  platform::Bitmap picture;
  picture.width = ThumbnailWidth;
  picture.height = ThumbnailHeight;
  picture.pixels.assign(static_cast<size_t>(ThumbnailWidth) * ThumbnailHeight,
                        platform::rgb(layout::Grey, layout::Grey, layout::Grey));
  const int across = std::min(width / by, ThumbnailWidth), down = std::min(height / by, ThumbnailHeight);
  const int offsetX = (ThumbnailWidth - across) / 2, offsetY = (ThumbnailHeight - down) / 2;
  constexpr auto n = static_cast<uint32_t>(by * by);
  for (int y = 0; y < down; ++y) {
    for (int x = 0; x < across; ++x) {
      uint32_t red = 0, green = 0, blue = 0;
      for (int dy = 0; dy < by; ++dy) {
        for (int dx = 0; dx < by; ++dx) {
          // The region lies inside the frame: the callers keep it there.
          const platform::Colour c =
              source.pixels()[static_cast<size_t>((top + y * by + dy) * source.width() + left + x * by + dx)];
          red += (c >> 16) & 0xFF;
          green += (c >> 8) & 0xFF;
          blue += c & 0xFF;
        }
      }
      picture.pixels[static_cast<size_t>((offsetY + y) * ThumbnailWidth + offsetX + x)] = platform::rgb(
          static_cast<int>(red / n), static_cast<int>(green / n), static_cast<int>(blue / n));
    }
  }
  return picture;
}

}  // namespace

// The collection's name as the launcher's buttons write it: the folder's,
// with a capital.
std::string collectionTitle(const Shell& shell) {
  std::string name = shell.recorder.collection;
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

std::vector<LevelKey> collectionLevelKeys() {
  std::vector<LevelKey> keys;
  for (int32_t level = 1; level <= MostLevels; ++level) {
    const std::string path = levelPathOf(level);
    if (!platform::fileExists(path)) break;
    // A native level is record 0 alone, a pack records 1 to GridPackLevels.
    const int32_t last = isPack(path) ? GridPackLevels : 0;
    for (int32_t record = last > 0 ? 1 : 0; record <= last; ++record) keys.push_back({level, record});
  }
  return keys;
}

std::optional<LevelKey> levelAfter(const std::vector<LevelKey>& keys, LevelKey key) {
  const auto at = std::find(keys.begin(), keys.end(), key);
  if (at == keys.end() || at + 1 == keys.end()) return std::nullopt;
  return *(at + 1);
}

CollectionIndex& collectionIndex(Shell& shell) {
  if (!shell.collection) {
    shell.collection = std::make_shared<CollectionIndex>();
    shell.collection->keys = collectionLevelKeys();
    shell.collection->catalogue = readCatalogue();
    shell.collection->thumbnails = std::make_unique<platform::Bitmap[]>(shell.collection->keys.size());
  }
  return *shell.collection;
}

platform::Bitmap drawThumbnail(LevelKey key) {
  auto world = std::make_unique<World>();
  platform::Surface frame(platform::ClientWidth, platform::ClientHeight);
  if (loadLevel(*world, key.level).levelNotLoadable) {
    frame.fill(platform::rgb(layout::Grey, layout::Grey, layout::Grey));
    return (shrunk(frame, 0, 0, PlayWidth, PlayHeight));
  }
  if (world->gridMode && key.record >= 1 && key.record <= GridPackLevels) {
    world->subLevel = key.record - 1;
    copyPackRecordToBoard(*world, world->subLevel);
  }
  composeFrame(frame, *world);
  if (world->gridMode) {
    return (shrunk(frame, layout::EditorLeft, layout::EditorBoardTop,
                         layout::EditorBoardRight - layout::EditorLeft,
                         layout::EditorBoardBottom - layout::EditorBoardTop));
  }
  return shrunk(frame, 0, 0, PlayWidth, PlayHeight);
}

const platform::Bitmap& levelThumbnail(Shell& shell, size_t place) {
  CollectionIndex& index = collectionIndex(shell);
  platform::Bitmap& kept = index.thumbnails[place];
  if (kept.width == 0) kept = drawThumbnail(index.keys[place]);
  return kept;
}

}  // namespace zandrix
