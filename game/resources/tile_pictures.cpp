// The tile pictures 105..130, 10 x 10 pixels each, drawn as text: every
// picture has a small palette of letters and ten rows of ten letters. The
// explosion picture 130 is a 16-colour picture: its rows hold palette indices
// 0..F into the classic 16-colour palette.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "game/resources/resources.h"

namespace zandrix {

namespace {

constexpr int TileSize = 10;
constexpr int FirstTile = 105;
constexpr int LastTile = 130;
constexpr int ExplosionTile = 130;

struct Ink {
  char key;
  platform::Colour colour;
};

struct TileArt {
  int resource;
  std::initializer_list<Ink> palette;
  std::array<const char*, TileSize> rows;
};

// Shared inks.
constexpr Ink Back{'.', 0xBEBEBE};  // the board's background grey
constexpr Ink Black{'K', 0x000000};
constexpr Ink White{'W', 0xFFFFFF};

// Spool inks: a red body with a light top and a dark underside, black ends,
// and the end towards which the player passes in brown (ports) or grey
// (gravity ports).
constexpr Ink SpoolLight{'l', 0xFF7070};
constexpr Ink SpoolRed{'r', 0xE01010};
constexpr Ink SpoolDark{'d', 0x900000};
constexpr Ink Brown{'B', 0x9A5A1E};
constexpr Ink SpoolGrey{'G', 0x8C8C8C};

// Disk inks: a grey body, a light metal shutter with its slot.
constexpr Ink DiskBody{'b', 0x6E6E78};
constexpr Ink DiskEdge{'e', 0x46464E};
constexpr Ink Shutter{'s', 0xD2D2D7};
constexpr Ink Slot{'k', 0x28282D};

const TileArt tileArt[] = {
    {105,  // Ball: a shaded cyan sphere
     {Back, White, {'L', 0x9CF8FF}, {'C', 0x19CDE1}, {'M', 0x0A96AA}, {'D', 0x055F6E}, {'N', 0x023A44}},
     {"...MMMM...",
      "..CLLCCMM.",
      ".CLWWLCCMD",
      ".CLWLCCCMD",
      "MCLLCCCMMD",
      "MCCCCCCMDD",
      ".MCCCCMMDN",
      ".MMCCMMDDN",
      "..DMMMDDN.",
      "...NDDNN.."}},
    {106,  // Soil: a speckled grey-green square
     {{'g', 0x7A8C64}, {'l', 0x98AA80}, {'d', 0x5A6A48}, {'y', 0xA8B48C}},
     {"gglgdgglgg",
      "dgggglgdgl",
      "glgdgggglg",
      "gggglgdggg",
      "lgdggggylg",
      "gggyldgggd",
      "dglgggglgg",
      "ggggdglgyg",
      "glyggggdgg",
      "gdgglggglg"}},
    {107,  // PlayerTile: a red ball with a face
     {Back, Black, White, {'L', 0xFF8070}, {'R', 0xE6261E}, {'D', 0xA01010}, {'N', 0x600808}},
     {"...RRRR...",
      "..LLRRRRD.",
      ".LLRRRRRRD",
      ".RWKRRWKRD",
      "RRKKRRKKRD",
      "RRRRRRRRRD",
      ".RKRRRRKDD",
      ".RRKKKKDDN",
      "..DRRRDDN.",
      "...DDDNN.."}},
    {108,  // Infotron: three small crosses, red, green and blue, on grey
     {{'.', 0x9A9A9A}, {'R', 0xF01E1E}, {'G', 0x1EC81E}, {'U', 0x2846F0}, {'s', 0x6E6E6E}},
     {"..........",
      "..R.......",
      ".RRRs..G..",
      "..Rs..GGGs",
      "...s...Gs.",
      "........s.",
      "....U.....",
      "...UUUs...",
      "....Us....",
      ".....s...."}},
    {109,  // Wall: a light grey square shaded from white at the top left
     {{'W', 0xFFFFFF}, {'1', 0xF0F0F0}, {'2', 0xE1E1E1}, {'3', 0xD2D2D2}, {'4', 0xC3C3C3},
      {'5', 0xB4B4B4}, {'6', 0xA0A0A0}, {'7', 0x8C8C8C}},
     {"WWWWWWWWW1",
      "WW11112223",
      "W111222334",
      "W112223345",
      "W122233445",
      "W122333445",
      "W223334456",
      "W233344556",
      "W334445566",
      "1345556667"}},
    {110,  // BorderWall: the same in darker grey
     {{'W', 0xB4B4B4}, {'1', 0xA5A5A5}, {'2', 0x969696}, {'3', 0x878787}, {'4', 0x787878},
      {'5', 0x696969}, {'6', 0x5A5A5A}, {'7', 0x464646}},
     {"WWWWWWWWW1",
      "WW11112223",
      "W111222334",
      "W112223345",
      "W122233445",
      "W122333445",
      "W223334456",
      "W233344556",
      "W334445566",
      "1345556667"}},
    {111,  // ExitDoor: a yellow letter E on orange
     {{'o', 0xF08C14}, {'d', 0xC86A0A}, {'Y', 0xFFF03C}, {'y', 0xD2BE1E}},
     {"oooooooooo",
      "ooYYYYYYdo",
      "ooYYyyyyyo",
      "ooYYdooooo",
      "ooYYYYYdoo",
      "ooYYyyyyoo",
      "ooYYdooooo",
      "ooYYYYYYdo",
      "ooyyyyyyyo",
      "oooooooooo"}},
    {112,  // DropCharge: a disk with a green label on a grey body
     {Back, DiskBody, DiskEdge, Shutter, Slot, {'L', 0x32D23C}, {'l', 0x1E9628}},
     {"bbbbbbbbb.",
      "bLLLLLLlbb",
      "bLLLLLLlbe",
      "bLLLLLLlbe",
      "blllllllbe",
      "bbbbbbbbbe",
      "bbsssskbbe",
      "bbsskskbbe",
      "bbsskskbbe",
      "beeeeeeeee"}},
    {113,  // PortRight: horizontal spool, brown end right
     {Back, Black, SpoolLight, SpoolRed, SpoolDark, Brown},
     {"..........",
      ".K......B.",
      ".KK....BB.",
      ".KllllllB.",
      ".KrrrrrrB.",
      ".KrrrrrrB.",
      ".KddddddB.",
      ".KK....BB.",
      ".K......B.",
      ".........."}},
    {114,  // PortDown: vertical spool, brown end below
     {Back, Black, SpoolLight, SpoolRed, SpoolDark, Brown},
     {"..........",
      ".KKKKKKKK.",
      "..KlrrdK..",
      "...lrrd...",
      "...lrrd...",
      "...lrrd...",
      "...lrrd...",
      "..BlrrdB..",
      ".BBBBBBBB.",
      ".........."}},
    {115,  // PortLeft: horizontal spool, brown end left
     {Back, Black, SpoolLight, SpoolRed, SpoolDark, Brown},
     {"..........",
      ".B......K.",
      ".BB....KK.",
      ".BllllllK.",
      ".BrrrrrrK.",
      ".BrrrrrrK.",
      ".BddddddK.",
      ".BB....KK.",
      ".B......K.",
      ".........."}},
    {116,  // PortUp: vertical spool, brown end above
     {Back, Black, SpoolLight, SpoolRed, SpoolDark, Brown},
     {"..........",
      ".BBBBBBBB.",
      "..BlrrdB..",
      "...lrrd...",
      "...lrrd...",
      "...lrrd...",
      "...lrrd...",
      "..KlrrdK..",
      ".KKKKKKKK.",
      ".........."}},
    {117,  // GravityPortRight: horizontal spool, grey end right
     {Back, Black, SpoolLight, SpoolRed, SpoolDark, SpoolGrey},
     {"..........",
      ".K......G.",
      ".KK....GG.",
      ".KllllllG.",
      ".KrrrrrrG.",
      ".KrrrrrrG.",
      ".KddddddG.",
      ".KK....GG.",
      ".K......G.",
      ".........."}},
    {118,  // GravityPortDown: vertical spool, grey end below
     {Back, Black, SpoolLight, SpoolRed, SpoolDark, SpoolGrey},
     {"..........",
      ".KKKKKKKK.",
      "..KlrrdK..",
      "...lrrd...",
      "...lrrd...",
      "...lrrd...",
      "...lrrd...",
      "..GlrrdG..",
      ".GGGGGGGG.",
      ".........."}},
    {119,  // GravityPortLeft: horizontal spool, grey end left
     {Back, Black, SpoolLight, SpoolRed, SpoolDark, SpoolGrey},
     {"..........",
      ".G......K.",
      ".GG....KK.",
      ".GllllllK.",
      ".GrrrrrrK.",
      ".GrrrrrrK.",
      ".GddddddK.",
      ".GG....KK.",
      ".G......K.",
      ".........."}},
    {120,  // GravityPortUp: vertical spool, grey end above
     {Back, Black, SpoolLight, SpoolRed, SpoolDark, SpoolGrey},
     {"..........",
      ".GGGGGGGG.",
      "..GlrrdG..",
      "...lrrd...",
      "...lrrd...",
      "...lrrd...",
      "...lrrd...",
      "..KlrrdK..",
      ".KKKKKKKK.",
      ".........."}},
    {121,  // StarEnemy: a black star burst on white
     {White, Black},
     {"WWWWWWWWWW",
      "WKWWKKWWKW",
      "WWKWKKWKWW",
      "WWWKKKKWWW",
      "WKKKKKKKKW",
      "WKKKKKKKKW",
      "WWWKKKKWWW",
      "WWKWKKWKWW",
      "WKWWKKWWKW",
      "WWWWWWWWWW"}},
    {122,  // RemoteCharge: a disk with a yellow label
     {Back, DiskBody, DiskEdge, Shutter, Slot, {'L', 0xFFE632}, {'l', 0xC8AA14}},
     {"bbbbbbbbb.",
      "bLLLLLLlbb",
      "bLLLLLLlbe",
      "bLLLLLLlbe",
      "blllllllbe",
      "bbbbbbbbbe",
      "bbsssskbbe",
      "bbsskskbbe",
      "bbsskskbbe",
      "beeeeeeeee"}},
    {123,  // Detonator: a grey box with a chequered strip and small blue and red marks
     {Back, Black, White, {'g', 0xA5A5AA}, {'h', 0xC8C8CD}, {'d', 0x5A5A60}, {'U', 0x1E3CE6},
      {'R', 0xE61E1E}},
     {"..........",
      ".hhhhhhhh.",
      ".hgggggggd",
      ".hgUgggRgd",
      ".hgggggggd",
      ".hWKWKWKgd",
      ".hKWKWKWgd",
      ".hgggggggd",
      ".hgggggggd",
      "..dddddddd"}},
    {124,  // BombItem: a disk with a red label
     {Back, DiskBody, DiskEdge, Shutter, Slot, {'L', 0xF03228}, {'l', 0xAA1414}},
     {"bbbbbbbbb.",
      "bLLLLLLlbb",
      "bLLLLLLlbe",
      "bLLLLLLlbe",
      "blllllllbe",
      "bbbbbbbbbe",
      "bbsssskbbe",
      "bbsskskbbe",
      "bbsskskbbe",
      "beeeeeeeee"}},
    {125,  // PortVertical: a red vertical spool
     {Back, Black, SpoolLight, SpoolRed, SpoolDark},
     {"..........",
      ".KKKKKKKK.",
      "..KlrrdK..",
      "...lrrd...",
      "...lrrd...",
      "...lrrd...",
      "...lrrd...",
      "..KlrrdK..",
      ".KKKKKKKK.",
      ".........."}},
    {126,  // PortHorizontal: a red horizontal spool
     {Back, Black, SpoolLight, SpoolRed, SpoolDark},
     {"..........",
      ".K......K.",
      ".KK....KK.",
      ".KllllllK.",
      ".KrrrrrrK.",
      ".KrrrrrrK.",
      ".KddddddK.",
      ".KK....KK.",
      ".K......K.",
      ".........."}},
    {127,  // PortCross: a red cross
     {Back, Black, SpoolLight, SpoolRed, SpoolDark},
     {"...KKKK...",
      "...lrrd...",
      "...lrrd...",
      "KllllllllK",
      "KrrrrrrrrK",
      "KrrrrrrrrK",
      "KddddddddK",
      "...lrrd...",
      "...lrrd...",
      "...KKKK..."}},
    {128,  // OrbEnemy: a speckled grey disc
     {Back, {'W', 0xE6E6E6}, {'l', 0xB4B4B4}, {'g', 0x8C8C8C}, {'d', 0x646464}, {'n', 0x3C3C3C}},
     {"...gggg...",
      "..lWlgldg.",
      ".lWlgdglgd",
      ".glgWgdgdd",
      "glgdglgdgn",
      "gdglgdgldn",
      ".gdgdgdgdn",
      ".dgldgdgnn",
      "..dgdddnn.",
      "...nnnn..."}},
    {129,  // StripedSoil: a blue diagonal stroke on grey-green
     {{'g', 0x7A8C64}, {'l', 0x98AA80}, {'d', 0x5A6A48}, {'U', 0x2850DC}, {'u', 0x6E8CFF}},
     {"gglgdgguUU",
      "dgggglguUU",
      "glgdggUUug",
      "ggggluUudg",
      "lgdguUUglg",
      "ggguUugggd",
      "dguUUggglg",
      "guUUdglggg",
      "uUUggggdgg",
      "UUdgglggdl"}},
};

// The classic 16-colour palette of the explosion picture.
constexpr std::array<platform::Colour, 16> explosionPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// Explosion, smoke and blasts: red and yellow specks on grey.
constexpr std::array<const char*, TileSize> explosionRows = {
    "8889888B88",
    "8B88818898",
    "8819B89888",
    "989B9BB818",
    "88BB9B9B88",
    "81B9BB9988",
    "889B99B1B8",
    "8988B18898",
    "B881898B88",
    "8898888818",
};

// A letter missing from the palette, or a row too short, shows loudly.
constexpr platform::Colour MissingInk = 0xFF00FF;

platform::Colour inkColour(const TileArt& art, char key) {
  for (const Ink& ink : art.palette) {
    if (ink.key == key) return ink.colour;
  }
  return MissingInk;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

platform::Colour explosionColour(char key) {
  int index = hexDigit(key);
  return index < 0 ? MissingInk : explosionPalette[static_cast<size_t>(index)];
}

platform::Bitmap emptyTile() {
  platform::Bitmap bitmap;
  bitmap.width = TileSize;
  bitmap.height = TileSize;
  bitmap.pixels.assign(TileSize * TileSize, 0);
  return bitmap;
}

platform::Bitmap paintTile(const TileArt& art) {
  platform::Bitmap bitmap = emptyTile();
  for (int y = 0; y < TileSize; ++y) {
    std::string_view row = art.rows[static_cast<size_t>(y)];
    for (int x = 0; x < TileSize; ++x) {
      bitmap.pixels[static_cast<size_t>(y * TileSize + x)] =
          x < static_cast<int>(row.size()) ? inkColour(art, row[static_cast<size_t>(x)]) : MissingInk;
    }
  }
  return bitmap;
}

platform::Bitmap paintExplosion() {
  platform::Bitmap bitmap = emptyTile();
  for (int y = 0; y < TileSize; ++y) {
    std::string_view row = explosionRows[static_cast<size_t>(y)];
    for (int x = 0; x < TileSize; ++x) {
      bitmap.pixels[static_cast<size_t>(y * TileSize + x)] =
          x < static_cast<int>(row.size()) ? explosionColour(row[static_cast<size_t>(x)]) : MissingInk;
    }
  }
  return bitmap;
}

std::array<platform::Bitmap, LastTile - FirstTile + 1> paintAllTiles() {
  std::array<platform::Bitmap, LastTile - FirstTile + 1> tiles;
  for (const TileArt& art : tileArt) tiles[static_cast<size_t>(art.resource - FirstTile)] = paintTile(art);
  tiles[ExplosionTile - FirstTile] = paintExplosion();
  return tiles;
}

}  // namespace

const platform::Bitmap* tilePicture(int resource) {
  if (resource < FirstTile || resource > LastTile) return nullptr;
  static const std::array<platform::Bitmap, LastTile - FirstTile + 1> tiles = paintAllTiles();
  return &tiles[static_cast<size_t>(resource - FirstTile)];
}

}  // namespace zandrix
