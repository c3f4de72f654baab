// The frame renderer: the play view (world, status line, dead banner) and the
// menu preview, composed into the back buffer.
//
// A sprite's transparent pixels show the sprites drawn before it. Everything
// here is static: a frame allocates nothing.
#include <algorithm>
#include <cstdio>
#include <array>
#include <cstring>

#include "game/render/render.h"
#include "game/render/sprite_layer.h"
#include "game/world/layout.h"

namespace zandrix {

namespace {

// Composes a frame in layers, each drawn over the one before, so the order of calls decides what
// stays visible. The play view lays the grey ground, then the board or the sprites, then the frame
// lines and status texts, and last the dead banner. Sprite drawing also finds the first player's
// index, which the status line needs for its figures. Board codes become icon entries first, and a
// single copy routine draws the icons for board, palette and preview alike.
constexpr int Grey = layout::Grey;


// The first player again, in the complement of every opaque pixel's colour.
void drawPlayerHighlight(platform::Surface& surface, const Actor& player) {
  // There is no picture when a non-falling actor's animation number is above 5; the highlight is
  // then left out.
  const Picture* picture = actorPicture(player);
  if (!picture) return;
  for (int c = 0; c < 32; ++c) {
    for (int r = 0; r < 32; ++r) {
      uint32_t p = picture->pixel(c, r);
      // Red, reference 0x0000FF, has the complement 0xFFFF00, which becomes the surface colour
      // 0x00FFFF, cyan.
      if (isOpaque(p)) surface.setPixel(player.x + c, player.y + r, colourFromReference(~p & 0xFFFFFFu));
    }
  }
}

int drawSpriteWorld(platform::Surface& surface, const World& world) {
  PlayerCount players = drawSpriteLayer(surface, world, platform::rgb(Grey, Grey, Grey));
  // Drawn after the whole layer, so the first player shows even where later pictures cover it.
  if (players.count > 1) drawPlayerHighlight(surface, world.actor(players.first));
  return players.first;
}

// Icon entry of a board code, or -1 for none.
int playViewIcon(int code) {
  // copyIcon draws nothing for -1, so the grey ground stays visible in empty cells.
  if (code == 0) return -1;
  if (code <= 25) return code - 1;
  // Codes 26 to 252 share entry 4; higher ones take entry 25, the last in the table.
  if (code <= 252) return 4;
  return 25;
}

// Differs from the play view only above 252, where entry 4 is used instead of 25.
int previewIcon(int code) {
  if (code == 0) return -1;
  if (code <= 25) return code - 1;
  return 4;
}

constexpr int IconSize = layout::TileSize;

// Guards the raw row copies in copyIcon: both the icon's stored pixels and the target square must
// be complete, since memcpy checks no bounds.
bool wholeIconFits(const platform::Surface& surface, const platform::Bitmap& icon, int x, int y) {
  return icon.width >= IconSize && icon.height >= IconSize &&
         icon.pixels.size() >= static_cast<size_t>(icon.width) * IconSize && x >= 0 && y >= 0 &&
         x + IconSize <= surface.width() && y + IconSize <= surface.height();
}

// A board is 1440 icons: a whole one is copied by rows of a known length,
// which the compiler does without calling the library.
void copyIcon(platform::Surface& surface, int entry, int x, int y) {
  if (entry < 0 || entry >= static_cast<int>(iconBitmaps.size())) return;
  const platform::Bitmap* icon = iconBitmaps[static_cast<size_t>(entry)];
  if (!icon) return;
  // An icon that is too small or crosses the surface's edge goes through the surface's own copy
  // instead.
  if (!wholeIconFits(surface, *icon, x, y)) {
    surface.copyBitmap(*icon, x, y, IconSize, IconSize);
    return;
  }
  const size_t width = static_cast<size_t>(surface.width());
  platform::Colour* to = surface.pixels().data() + static_cast<size_t>(y) * width + x;
  const platform::Colour* from = icon->pixels.data();
  for (int r = 0; r < IconSize; ++r) {
    // Source rows advance by the icon's width and target rows by the surface's, so a larger icon
    // shows its top left part.
    std::memcpy(to + static_cast<size_t>(r) * width, from + static_cast<size_t>(r) * icon->width,
                IconSize * sizeof(platform::Colour));
  }
}

void drawEditorAids(platform::Surface& surface, const World& world) {
  using namespace layout;
  for (int r = 0; r < GridRows; ++r) {
    const int y = EditorBoardTop + TileSize * r;
    drawLine(surface, EditorLeft, y, EditorBoardRight, y, DimGrey, DimGrey, DimGrey);
  }
  for (int c = 0; c < GridColumns; ++c) {
    const int x = EditorLeft + TileSize * c;
    drawLine(surface, x, EditorBoardTop, x, EditorBoardBottom, DimGrey, DimGrey, DimGrey);
  }
  // The palette shows entries 0 to 24, which are board codes 1 to 25; editorTile is such an entry,
  // not a board code.
  for (int f = 0; f < 25; ++f) copyIcon(surface, f, EditorLeft + TileSize * f, PaletteTop);
  // The picked tile shows at the palette's right end, where the board ends too.
  if (world.editorTile < 25) copyIcon(surface, world.editorTile, EditorBoardRight - TileSize, PaletteTop);
}

void drawGridBoard(platform::Surface& surface, const World& world) {
  for (int r = 0; r < GridRows; ++r) {
    for (int c = 0; c < GridColumns; ++c) {
      copyIcon(surface, playViewIcon(world.cell(r, c)), layout::EditorLeft + layout::TileSize * c,
               layout::EditorBoardTop + layout::TileSize * r);
    }
  }
  // The grid lines must follow the icons, which would otherwise cover them.
  if (world.editorTile >= 0) drawEditorAids(surface, world);
}

// An all-zero actor for a sprite world whose table holds no record at index 0.
const Actor& shownActor(const World& world, int index) {
  // Static because the caller receives a reference that must outlive this call.
  static const Actor none;
  const auto& entry = world.actors[static_cast<size_t>(index)];
  return entry ? *entry : none;
}

// One text of the status line, made on the stack: a frame allocates nothing.
// What a format makes beyond the buffer is cut.
struct StatusText {
  std::array<char, 1024> text{};
};

template <typename... Values>
StatusText statusText(const char* format, Values... values) {
  StatusText made;
  std::snprintf(made.text.data(), made.text.size(), format, values...);
  return made;
}

void drawStatus(platform::Surface& surface, const StatusText& status, int hAlign, int red, int green, int blue) {
  const Rect band = hAlign == 1 ? layout::StatusCentre : layout::StatusWide;
  drawText(surface, textStyle(1, hAlign, 1, red, green, blue), band.l, band.t, band.r, band.b, status.text.data());
}

// These are the alignment numbers textAnchor knows; with any other, drawText draws nothing.
constexpr int AlignLeft = 0;
constexpr int AlignCentre = 1;
constexpr int AlignRight = 2;

void drawGridStatus(platform::Surface& surface, World& world) {
  if (world.editorTile >= 0) {
    drawStatus(surface, statusText("%s", "Edit mode"), AlignLeft, 0, 0, 0);
    return;
  }
  bool bombPlaced = world.bombColumn >= 0 && world.bombRow >= 0;
  drawStatus(surface, statusText("Infotrons: %d   Bombs: %d", world.infotrons,
                world.gridBombs), AlignLeft, bombPlaced ? 255 : 128, 0, 0);
  drawStatus(surface, statusText("Gravity: %d  Freeze: %d  Ports: %d",
                world.board[GravityOffset], world.board[FreezeOffset], world.board[PortsOffset]), AlignRight, 0, 128, 128);
}

void drawSpriteStatus(platform::Surface& surface, const World& world, int firstPlayer) {
  const Actor& player = shownActor(world, firstPlayer);
  drawStatus(surface, statusText("Health: %d", player.health), AlignLeft, 128, 0, 0);
  drawStatus(surface, statusText("Bombs: %d   Patrons: %d",
                player.bombs + player.bombs2 + player.bombs3, player.patrons), AlignRight, 0, 128, 128);
}

// The title ends at offset 1468 whatever the level file held there, so at
// most 22 characters show.
void drawLevelTitle(platform::Surface& surface, World& world) {
  world.board[TitleEndOffset] = 0;
  drawStatus(surface, statusText("%.*s", TitleEndOffset - TitleOffset,
                reinterpret_cast<const char*>(&world.board[TitleOffset])), AlignCentre, 128, 128, 128);
}

void drawStatusLine(platform::Surface& surface, World& world, int firstPlayer) {
  drawFrame3D(surface, 0, 0, 640, 480, 1);
  fillRect(surface, 0, 481, 640, 485, Grey, Grey, Grey);
  fillRect(surface, 0, 485, 640, 505, Grey, Grey, Grey);
  fillRect(surface, 641, 0, 645, 480, Grey, Grey, Grey);

  bool editorOn = world.gridMode != 0 && world.editorTile >= 0;
  if (world.gridMode != 0) {
    drawGridStatus(surface, world);
  } else {
    drawSpriteStatus(surface, world, firstPlayer);
  }
  bool cheating = world.cheats.any();
  if (!editorOn && cheating) {
    drawStatus(surface, statusText("%s", "[ Cheat mode ]"), AlignCentre, 255, 0, 0);
  }
  if (world.gridMode != 0 && !editorOn && !cheating) drawLevelTitle(surface, world);
}

constexpr uint32_t DeathNoticeMs = 5000;

void drawDeadBanner(platform::Surface& surface, const World& world) {
  fillRect(surface, 20, 265, 630, 295, 0, 0, 0);
  uint32_t elapsed = world.now - world.deathTime;
  const char* text = "P r e s s  a n y  k e y . . .";
  Rgb colour{255, 255, 255};
  if (elapsed <= DeathNoticeMs) {
    text = "P L A Y E R    D E A D  !!!";
    colour = Rgb{255, 0, 0};
  }
  drawDottedFrame(surface, 20, 265, 630, 295, colour.red, colour.green, colour.blue);
  drawText(surface, textStyle(1, AlignCentre, 1, colour.red, colour.green, colour.blue), 20, 265, 630, 295, text);
}

void drawPlayView(platform::Surface& surface, World& world) {
  int firstPlayer = 0;
  if (world.gridMode != 0) {
    fillRect(surface, 0, 0, 650, 530, Grey, Grey, Grey);
    drawGridBoard(surface, world);
  } else {
    // The sprite layer lays the grey of the play area itself, around the
    // pictures rather than under them, so that no pixel is written twice.
    fillRect(surface, PlayWidth, 0, 650, PlayHeight, Grey, Grey, Grey);
    fillRect(surface, 0, PlayHeight, 650, 530, Grey, Grey, Grey);
    firstPlayer = drawSpriteWorld(surface, world);
  }
  drawStatusLine(surface, world, firstPlayer);
  if (world.playerDead != 0) drawDeadBanner(surface, world);
}

void drawPreviewBoard(platform::Surface& surface, const World& world) {
  for (int r = 0; r < GridRows; ++r) {
    // Only the first 32 columns appear: at 10 pixels a step, the last starts at 310 in a preview
    // 320 wide.
    for (int c = 0; c < 32; ++c) copyIcon(surface, previewIcon(world.cell(r, c)), 10 * c, 10 * r);
  }
}

void drawMenuPreview(platform::Surface& surface, const World& world) {
  // The preview sprites lay no ground of their own, unlike the play view's sprite layer, so the
  // grey must come first.
  fillRect(surface, 0, 0, 320, 240, Grey, Grey, Grey);
  if (world.gridMode != 0) {
    drawPreviewBoard(surface, world);
  } else {
    drawPreviewSprites(surface, world);
  }
  drawFrame3D(surface, 0, 0, 320, 240, 1);
}

}  // namespace

void composeFrame(platform::Surface& surface, World& world) {
  // Either flag is enough, and the dead banner is then not drawn even if the player is dead.
  if (world.menuShown != 0 || world.paused != 0) {
    drawMenuPreview(surface, world);
    return;
  }
  drawPlayView(surface, world);
}

}  // namespace zandrix
