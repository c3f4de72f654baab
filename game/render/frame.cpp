// The frame renderer: the play view (world, status line, dead banner) and the
// menu preview, composed into the back buffer.
//
// Sprites are composed through the FrameBuffer, a record of what the current
// frame has drawn, so that a sprite's transparent pixels show the sprites
// drawn before it. Everything here is static: a frame allocates nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/render/render.h"
#include "game/world/layout.h"
#include "platform/platform.h"

namespace zandrix {

namespace {

constexpr uint32_t BackgroundGrey = 0x00BEBEBEu;
constexpr int Grey = layout::Grey;

// 640 x 480 pixels, column by column: pixel (x, y) is element x * 480 + y.
// A pixel whose top byte is nonzero has not been drawn in this frame.
uint32_t frameBuffer[PlayWidth * PlayHeight];

// The 32 x 32 transfer picture, bottom-up: the first 32 pixels are the bottom row.
uint32_t blitTile[32 * 32];

char statusText[1024];

platform::Surface& backBuffer() { return platform::current().backBuffer(); }

bool insidePlayArea(int x, int y) { return x >= 0 && x < PlayWidth && y >= 0 && y < PlayHeight; }

uint32_t& frameBufferPixel(int x, int y) { return frameBuffer[x * PlayHeight + y]; }

uint32_t& blitTilePixel(int column, int row) { return blitTile[(31 - row) * 32 + column]; }

// A Sprite32 pixel (red in the low byte) as a frame value (0x00RRGGBB).
uint32_t frameValue(uint32_t p) { return colourFromReference(p); }

void clearFrameBuffer() { std::memset(frameBuffer, 0xFF, sizeof frameBuffer); }

// Fills the BlitTile from the picture at (x, y) against what the frame holds
// so far, records its opaque pixels, and sends it to the back buffer.
void sendSprite(const Picture& image, int x, int y) {
  for (int r = 0; r < 32; ++r) {
    for (int c = 0; c < 32; ++c) {
      int screenX = x + c;
      int screenY = y + r;
      uint32_t p = image.pixel(c, r);
      if (isOpaque(p)) {
        uint32_t value = frameValue(p);
        blitTilePixel(c, r) = value;
        if (insidePlayArea(screenX, screenY)) frameBufferPixel(screenX, screenY) = value;
      } else if (insidePlayArea(screenX, screenY)) {
        uint32_t earlier = frameBufferPixel(screenX, screenY);
        blitTilePixel(c, r) = (earlier & 0xFF000000u) == 0 ? earlier : BackgroundGrey;
      } else {
        blitTilePixel(c, r) = BackgroundGrey;
      }
    }
  }
  backBuffer().blitBottomUp32(blitTile, x, y);
}

// The picture an actor shows: animation 0 while idle or falling, the
// animation of its direction while moving; none for a value above 5.
const Picture* actorPicture(const Actor& actor) {
  int animation = 0;
  if (actor.anim != 0 && actor.falling == 0) {
    if (actor.anim > 5) return nullptr;
    animation = actor.anim;
  }
  const Animation& shown = actor.animations[static_cast<size_t>(animation)];
  return &shown.picture(shown.frame);
}

// Counts beyond the tables and missing records are passed over rather than
// read: the tables promise neither, but a frame must never fault on them.
int blocksInPlay(const World& world) { return std::clamp(world.blockCount, 0, MaxBlocks); }
int actorsInPlay(const World& world) { return std::clamp(world.actorCount, 0, MaxActors); }
bool hasBlock(const World& world, int i) { return world.blocks[static_cast<size_t>(i)] != nullptr; }
bool hasActor(const World& world, int i) { return world.actors[static_cast<size_t>(i)] != nullptr; }

struct PlayerCount {
  int count = 0;
  int first = 0;
};

PlayerCount drawActors(const World& world) {
  PlayerCount players;
  for (int i = 0; i < actorsInPlay(world); ++i) {
    if (!hasActor(world, i)) continue;
    const Actor& actor = world.actor(i);
    if (actor.kind == Player) {
      if (players.count == 0) players.first = i;
      ++players.count;
    }
    if (const Picture* picture = actorPicture(actor)) sendSprite(*picture, actor.x, actor.y);
  }
  return players;
}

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
  for (int i = 0; i < blocksInPlay(world); ++i) {
    if (!hasBlock(world, i)) continue;
    const Block& block = world.block(i);
    sendSprite(block.image, block.x, block.y);
  }
  PlayerCount players = drawActors(world);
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

void copyIcon(int entry, int x, int y) {
  if (entry < 0 || entry >= static_cast<int>(iconBitmaps.size())) return;
  const platform::Bitmap* icon = iconBitmaps[static_cast<size_t>(entry)];
  if (icon) backBuffer().copyBitmap(*icon, x, y, layout::TileSize, layout::TileSize);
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
  const layout::Rect band = hAlign == 1 ? layout::StatusCentre : layout::StatusWide;
  drawText(band.left, band.top, band.right, band.bottom, statusText);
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
  fillRect(0, 0, 650, 530, Grey, Grey, Grey);
  int firstPlayer = 0;
  if (world.gridMode != 0) {
    drawGridBoard(world);
  } else {
    firstPlayer = drawSpriteWorld(world);
  }
  drawStatusLine(world, firstPlayer);
  if (world.playerDead != 0) drawDeadBanner(world);
}

// Half size: every opaque pixel lands on ((x + c) >> 1, (y + r) >> 1), the
// shift rounding towards minus infinity, later pixels over earlier ones.
void drawHalfSize(const Picture& picture, int x, int y) {
  if (picture.empty()) return;
  platform::Surface& surface = backBuffer();
  for (int c = 0; c < 32; ++c) {
    for (int r = 0; r < 32; ++r) {
      uint32_t p = picture.pixel(c, r);
      if (isOpaque(p)) surface.setPixel((x + c) >> 1, (y + r) >> 1, colourFromReference(p & 0xFFFFFFu));
    }
  }
}

void drawPreviewSprites(const World& world) {
  for (int i = 0; i < blocksInPlay(world); ++i) {
    if (!hasBlock(world, i)) continue;
    const Block& block = world.block(i);
    drawHalfSize(block.image, block.x, block.y);
  }
  for (int i = 0; i < actorsInPlay(world); ++i) {
    if (!hasActor(world, i)) continue;
    const Actor& actor = world.actor(i);
    const Animation& idle = actor.animations[0];
    drawHalfSize(idle.picture(idle.frame), actor.x, actor.y);
  }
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
    drawPreviewSprites(world);
  }
  drawFrame3D(0, 0, 320, 240, 1);
}

}  // namespace

void composeFrame(World& world) {
  clearFrameBuffer();
  if (world.menuShown != 0 || world.paused != 0) {
    drawMenuPreview(world);
    return;
  }
  drawPlayView(world);
}

}  // namespace zandrix
