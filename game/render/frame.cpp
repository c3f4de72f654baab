// The frame renderer: the play view (world, status line, dead banner) and the
// menu preview, composed into the back buffer.
//
// A sprite's transparent pixels show the sprites drawn before it. Everything
// here is static: a frame allocates nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/render/render.h"
#include "game/render/sprite_layer.h"
#include "game/world/layout.h"
#include "platform/platform.h"

namespace zandrix {

namespace {

constexpr int Grey = layout::Grey;

char statusText[1024];

platform::Surface& backBuffer() { return platform::current().backBuffer(); }

// The first player again, in the complement of every opaque pixel's colour.
void drawPlayerHighlight(const Actor& player) {
  const Picture* picture = actorPicture(player);
  if (!picture) return;
  platform::Surface& surface = backBuffer();
  for (int c = 0; c < 32; ++c) {
    for (int r = 0; r < 32; ++r) {
      uint32_t p = picture->pixel(c, r);
      if (isOpaque(p)) surface.setPixel(player.x + c, player.y + r, colourFromReference(~p & 0xFFFFFFu));
    }
  }
}

int drawSpriteWorld(const World& world) {
  PlayerCount players = drawSpriteLayer(backBuffer(), world, platform::rgb(Grey, Grey, Grey));
  if (players.count > 1) drawPlayerHighlight(world.actor(players.first));
  return players.first;
}

// Icon entry of a board code, or -1 for none.
int playViewIcon(int code) {
  if (code == 0) return -1;
  if (code <= 25) return code - 1;
  if (code <= 252) return 4;
  return 25;
}

int previewIcon(int code) {
  if (code == 0) return -1;
  if (code <= 25) return code - 1;
  return 4;
}

constexpr int IconSize = layout::TileSize;

bool wholeIconFits(const platform::Surface& surface, const platform::Bitmap& icon, int x, int y) {
  return icon.width >= IconSize && icon.height >= IconSize &&
         icon.pixels.size() >= static_cast<size_t>(icon.width) * IconSize && x >= 0 && y >= 0 &&
         x + IconSize <= surface.width() && y + IconSize <= surface.height();
}

// A board is 1440 icons: a whole one is copied by rows of a known length,
// which the compiler does without calling the library.
void copyIcon(int entry, int x, int y) {
  if (entry < 0 || entry >= static_cast<int>(iconBitmaps.size())) return;
  const platform::Bitmap* icon = iconBitmaps[static_cast<size_t>(entry)];
  if (!icon) return;
  platform::Surface& surface = backBuffer();
  if (!wholeIconFits(surface, *icon, x, y)) {
    surface.copyBitmap(*icon, x, y, IconSize, IconSize);
    return;
  }
  const size_t width = static_cast<size_t>(surface.width());
  platform::Colour* to = surface.pixels().data() + static_cast<size_t>(y) * width + x;
  const platform::Colour* from = icon->pixels.data();
  for (int r = 0; r < IconSize; ++r) {
    std::memcpy(to + static_cast<size_t>(r) * width, from + static_cast<size_t>(r) * icon->width,
                IconSize * sizeof(platform::Colour));
  }
}

void drawEditorAids(const World& world) {
  using namespace layout;
  for (int r = 0; r < GridRows; ++r) {
    const int y = EditorBoardTop + TileSize * r;
    drawLine(EditorLeft, y, EditorBoardRight, y, DimGrey, DimGrey, DimGrey);
  }
  for (int c = 0; c < GridColumns; ++c) {
    const int x = EditorLeft + TileSize * c;
    drawLine(x, EditorBoardTop, x, EditorBoardBottom, DimGrey, DimGrey, DimGrey);
  }
  for (int f = 0; f < 25; ++f) copyIcon(f, EditorLeft + TileSize * f, PaletteTop);
  // The picked tile shows at the palette's right end, where the board ends too.
  if (world.editorTile < 25) copyIcon(world.editorTile, EditorBoardRight - TileSize, PaletteTop);
}

void drawGridBoard(const World& world) {
  for (int r = 0; r < GridRows; ++r) {
    for (int c = 0; c < GridColumns; ++c) {
      copyIcon(playViewIcon(world.cell(r, c)), layout::EditorLeft + layout::TileSize * c,
               layout::EditorBoardTop + layout::TileSize * r);
    }
  }
  if (world.editorTile >= 0) drawEditorAids(world);
}

// An all-zero actor for a sprite world whose table holds no record at index 0.
const Actor& shownActor(const World& world, int index) {
  static const Actor none;
  const auto& entry = world.actors[static_cast<size_t>(index)];
  return entry ? *entry : none;
}

void drawStatus(int hAlign, int red, int green, int blue) {
  setTextStyle(1, hAlign, 1, red, green, blue);
  const Rect band = hAlign == 1 ? layout::StatusCentre : layout::StatusWide;
  drawText(band.l, band.t, band.r, band.b, statusText);
}

constexpr int AlignLeft = 0;
constexpr int AlignCentre = 1;
constexpr int AlignRight = 2;

void drawGridStatus(World& world) {
  if (world.editorTile >= 0) {
    std::snprintf(statusText, sizeof statusText, "Edit mode");
    drawStatus(AlignLeft, 0, 0, 0);
    return;
  }
  bool bombPlaced = world.bombColumn >= 0 && world.bombRow >= 0;
  std::snprintf(statusText, sizeof statusText, "Infotrons: %d   Bombs: %d", world.infotrons,
                world.gridBombs);
  drawStatus(AlignLeft, bombPlaced ? 255 : 128, 0, 0);
  std::snprintf(statusText, sizeof statusText, "Gravity: %d  Freeze: %d  Ports: %d",
                world.board[GravityOffset], world.board[FreezeOffset], world.board[PortsOffset]);
  drawStatus(AlignRight, 0, 128, 128);
}

void drawSpriteStatus(const World& world, int firstPlayer) {
  const Actor& player = shownActor(world, firstPlayer);
  std::snprintf(statusText, sizeof statusText, "Health: %d", player.health);
  drawStatus(AlignLeft, 128, 0, 0);
  std::snprintf(statusText, sizeof statusText, "Bombs: %d   Patrons: %d",
                player.bombs + player.bombs2 + player.bombs3, player.patrons);
  drawStatus(AlignRight, 0, 128, 128);
}

// The title ends at offset 1468 whatever the level file held there, so at
// most 22 characters show.
void drawLevelTitle(World& world) {
  world.board[TitleEndOffset] = 0;
  std::snprintf(statusText, sizeof statusText, "%.*s", TitleEndOffset - TitleOffset,
                reinterpret_cast<const char*>(&world.board[TitleOffset]));
  drawStatus(AlignCentre, 128, 128, 128);
}

void drawStatusLine(World& world, int firstPlayer) {
  drawFrame3D(0, 0, 640, 480, 1);
  fillRect(0, 481, 640, 485, Grey, Grey, Grey);
  fillRect(0, 485, 640, 505, Grey, Grey, Grey);
  fillRect(641, 0, 645, 480, Grey, Grey, Grey);

  bool editorOn = world.gridMode != 0 && world.editorTile >= 0;
  if (world.gridMode != 0) {
    drawGridStatus(world);
  } else {
    drawSpriteStatus(world, firstPlayer);
  }
  bool cheating = world.cheats.any();
  if (!editorOn && cheating) {
    std::snprintf(statusText, sizeof statusText, "[ Cheat mode ]");
    drawStatus(AlignCentre, 255, 0, 0);
  }
  if (world.gridMode != 0 && !editorOn && !cheating) drawLevelTitle(world);
}

constexpr uint32_t DeathNoticeMs = 5000;

void drawDeadBanner(const World& world) {
  fillRect(20, 265, 630, 295, 0, 0, 0);
  uint32_t elapsed = platform::current().tickCount() - world.deathTime;
  const char* text = "P r e s s  a n y  k e y . . .";
  Rgb colour{255, 255, 255};
  if (elapsed <= DeathNoticeMs) {
    text = "P L A Y E R    D E A D  !!!";
    colour = Rgb{255, 0, 0};
  }
  setTextStyle(1, AlignCentre, 1, colour.red, colour.green, colour.blue);
  drawDottedFrame(20, 265, 630, 295, colour.red, colour.green, colour.blue);
  drawText(20, 265, 630, 295, text);
}

void drawPlayView(World& world) {
  int firstPlayer = 0;
  if (world.gridMode != 0) {
    fillRect(0, 0, 650, 530, Grey, Grey, Grey);
    drawGridBoard(world);
  } else {
    // The sprite layer lays the grey of the play area itself, around the
    // pictures rather than under them, so that no pixel is written twice.
    fillRect(PlayWidth, 0, 650, PlayHeight, Grey, Grey, Grey);
    fillRect(0, PlayHeight, 650, 530, Grey, Grey, Grey);
    firstPlayer = drawSpriteWorld(world);
  }
  drawStatusLine(world, firstPlayer);
  if (world.playerDead != 0) drawDeadBanner(world);
}

void drawPreviewBoard(const World& world) {
  for (int r = 0; r < GridRows; ++r) {
    for (int c = 0; c < 32; ++c) copyIcon(previewIcon(world.cell(r, c)), 10 * c, 10 * r);
  }
}

void drawMenuPreview(const World& world) {
  fillRect(0, 0, 320, 240, Grey, Grey, Grey);
  if (world.gridMode != 0) {
    drawPreviewBoard(world);
  } else {
    drawPreviewSprites(backBuffer(), world);
  }
  drawFrame3D(0, 0, 320, 240, 1);
}

}  // namespace

void composeFrame(World& world) {
  if (world.menuShown != 0 || world.paused != 0) {
    drawMenuPreview(world);
    return;
  }
  drawPlayView(world);
}

}  // namespace zandrix
