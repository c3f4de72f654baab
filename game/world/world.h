// The World: every piece of game state of the game program in one record.
//
// Records are plain data. The block and actor tables hold owning pointers with
// a separate count; entries below the count are in play. Pictures take memory
// only when they hold an opaque or coloured pixel, so that an actor's 6 x 64
// frames cost nothing for the frames a level never stored.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/world/events.h"

namespace zandrix {

// The block table holds as many blocks as the level format allows; only a
// benchmark build raises it, to measure how the rules grow with the blocks.
#ifndef ZANDRIX_MAX_BLOCKS
#define ZANDRIX_MAX_BLOCKS 1024
#endif
constexpr int MaxBlocks = ZANDRIX_MAX_BLOCKS;
constexpr int MaxActors = 128;
constexpr int FramesPerAnimation = 64;
constexpr int LastFrameIndex = FramesPerAnimation - 1;
constexpr int AnimationCount = 6;
constexpr int PlayWidth = 640;
constexpr int PlayHeight = 480;

constexpr int GridRows = 24;
constexpr int GridColumns = 60;
constexpr int GridCells = GridRows * GridColumns;  // 1440
constexpr int GridLevelSize = 1536;
constexpr int GridPackLevels = 111;
constexpr int GridPackSize = GridPackLevels * GridLevelSize;  // 170496
// The most bombs a grid player carries: a saved count beyond it is cut to it
// and pickups add no more, so that the count can never overflow.
constexpr int32_t MaxGridBombs = 999999;

// Settings bytes of a GridLevel.
constexpr int GravityOffset = 1444;
constexpr int TitleOffset = 1446;
constexpr int TitleEndOffset = 1468;
constexpr int FreezeOffset = 1469;
constexpr int InfotronsNeededOffset = 1470;
constexpr int PortsOffset = 1471;

// A 32 x 32 picture stored column by column: element c * 32 + r is column c,
// row r. Red in bits 0-7, green 8-15, blue 16-23; bits 24-31 nonzero = opaque.
using Sprite32 = std::array<uint32_t, 1024>;

inline bool isOpaque(uint32_t pixel) { return (pixel & 0xFF000000u) != 0; }

// A Sprite32 that owns storage only while it holds a nonzero pixel. An empty
// Picture reads as fully transparent. Copies share the pixels until one of
// them is changed, so that identical pictures of many records are stored once.
// Beside the columns it keeps the pixels in the form frames draw them: row by
// row, as 0x00RRGGBB colours, with a mask of the opaque columns of each row.
class Picture {
 public:
  Picture() = default;
  Picture(const Picture& other) = default;
  Picture& operator=(const Picture& other) = default;
  Picture(Picture&&) noexcept = default;
  Picture& operator=(Picture&&) noexcept = default;

  uint32_t pixel(int column, int row) const {
    return data_ ? data_->columns[column * 32 + row] : 0u;
  }
  uint32_t at(int index) const { return data_ ? data_->columns[index] : 0u; }
  bool empty() const { return !data_; }
  // Element c * 32 + r is column c, row r, as the level file stores it; null
  // when empty.
  const Sprite32* columns() const { return data_ ? &data_->columns : nullptr; }
  // Element r * 32 + c is column c, row r: 0x00RRGGBB when opaque,
  // TransparentDrawn when not; null when empty.
  const Sprite32* drawRows() const { return data_ ? &data_->rows : nullptr; }
  static constexpr uint32_t TransparentDrawn = 0xFF000000u;
  // Bit c of row r is set when pixel (c, r) is opaque; 0 when empty.
  uint32_t opaqueColumns(int row) const { return data_ ? data_->opaque[row] : 0u; }

  void setPixel(int column, int row, uint32_t value);
  // Stores the picture; an all-zero picture stores nothing.
  void assign(const Sprite32& pixels);
  void clear() { data_.reset(); }
  // The same pixels, whether stored once or twice.
  bool samePixels(const Picture& other) const;
  // Whether both read from one store.
  bool sharesPixelsWith(const Picture& other) const { return data_ && data_ == other.data_; }

 private:
  struct Storage {
    Sprite32 columns;
    Sprite32 rows;
    std::array<uint32_t, 32> opaque;
  };
  // The store about to be changed, copied first when others read it too.
  Storage& ownStorage();
  std::shared_ptr<const Storage> data_;
};

enum BlockFlags : uint32_t {
  Loose = 0x0001,
  Pushable = 0x0002,
  BombPickup = 0x0004,
  ActorPass = 0x0008,
  BlockPass = 0x0010,
  Harmful = 0x0020,
  Dissolver = 0x0040,
  Teleport = 0x0080,
  Exit = 0x0100,
  Ladder = 0x0200,
  Vanish = 0x0400,
  Dissolvable = 0x0800,
  HealthPickup = 0x1000,
  PatronPickup = 0x2000,
  Door = 0x4000,
};

enum ActorKind : uint8_t {
  Player = 1,
  Monster = 2,
  PlayerShot = 3,
  PlacedBomb = 4,
  GoalPlayer = 7,
  TopDownPlayer = 8,
  MonsterShot = 9,
};

enum GridTile : uint8_t {
  Empty = 0,
  Ball = 1,
  Soil = 2,
  PlayerTile = 3,
  Infotron = 4,
  Wall = 5,
  BorderWall = 6,
  ExitDoor = 7,
  DropCharge = 8,
  PortRight = 9,
  PortDown = 10,
  PortLeft = 11,
  PortUp = 12,
  GravityPortRight = 13,
  GravityPortDown = 14,
  GravityPortLeft = 15,
  GravityPortUp = 16,
  StarEnemy = 17,
  RemoteCharge = 18,
  Detonator = 19,
  BombItem = 20,
  PortVertical = 21,
  PortHorizontal = 22,
  PortCross = 23,
  OrbEnemy = 24,
  StripedSoil = 25,
  SolidWall = 26,  // 26..32 all behave as SolidWall
  SolidWallLast = 32,
  InfotronBlast = 253,
  Smoke = 254,
  Blast = 255,
};

struct Block {
  int16_t x = 0;
  int16_t y = 0;
  uint32_t flags = 0;
  int16_t targetX = 0;
  int16_t targetY = 0;
  Picture image;
  uint8_t left = 0;
  uint8_t top = 0;
  uint8_t right = 0;
  uint8_t bottom = 0;
  uint8_t falling = 0;

  bool has(uint32_t flag) const { return (flags & flag) != 0; }
};

struct Animation {
  uint8_t left = 0;
  uint8_t top = 0;
  uint8_t right = 0;
  uint8_t bottom = 0;
  uint8_t firstFrame = 0;
  uint8_t lastFrame = 0;
  uint8_t frame = 0;
  std::array<Picture, FramesPerAnimation> frames;

  // Frames beyond the 64 stored read as transparent.
  const Picture& picture(int index) const;
};

struct Actor {
  int16_t x = 0;
  int16_t y = 0;
  int16_t health = 0;
  int16_t exitsSeen = 0;
  int16_t dyingTicks = 0;
  uint8_t kind = 0;
  uint8_t bombs = 0;
  uint8_t bombs2 = 0;
  uint8_t bombs3 = 0;
  uint8_t patrons = 0;
  uint8_t anim = 0;
  int16_t animCountdown = 0;
  uint8_t falling = 0;
  uint8_t animPeriod = 0;
  int16_t stepLatch = 0;
  std::array<Animation, AnimationCount> animations;
};

// KeyTable entries used by the game.
enum KeyEntry { keyLeft = 0, keyRight = 1, keyUp = 2, keyDown = 3, keySpace = 4, keyEnter = 5 };
using KeyTable = std::array<int, 256>;

// The nine rule switches, in the order of the dialog's check boxes 1005..1013.
struct Cheats {
  int staticNoGravity = 0;
  int monstersNoGravity = 0;
  int playerNoGravity = 0;
  int monstersNoDead = 0;
  int playerNoDead = 0;
  int monstersNoClip = 0;
  int playerNoClip = 0;
  int noLimitBomb = 0;
  int noLimitPatrons = 0;

  static constexpr int Count = 9;
  int& at(int index);
  int at(int index) const;
  bool any() const;
  void clear() { *this = Cheats{}; }
  static const char* name(int index);
};

// The program's single pseudo-random generator.
struct Random {
  uint32_t state = 0;
  void seed(uint32_t value) { state = value; }
  // A number 0..32767.
  int draw() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

using GridLevel = std::array<uint8_t, GridLevelSize>;
using GridPack = std::array<uint8_t, GridPackSize>;

// The World is one value made of groups, each owned by the rules that use
// it. The groups are base records, so every field keeps its own name
// (world.paused, world.subLevel); a group that a step starts afresh is reset
// by assigning a fresh value, the reset functions below say which.

// The level's tables. fileVersion, blockCount and actorCount form the 12-byte
// level header.
struct LevelTables {
  int32_t levelNumber = 1;
  int32_t fileVersion = 0;
  int32_t blockCount = 0;
  int32_t actorCount = 0;
  std::array<std::unique_ptr<Block>, MaxBlocks> blocks;
  std::array<std::unique_ptr<Actor>, MaxActors> actors;
};

// How the loaded level plays; every load starts from none of them.
struct LevelModes {
  int32_t gridMode = 0;
  int32_t goalMode = 0;
  int32_t topDownMode = 0;
};

// The grid board and the loaded pack it is copied from.
struct GridBoard {
  GridLevel board{};
  GridPack pack{};
  int32_t subLevel = 0;
  int32_t infotrons = 0;
  int32_t gridBombs = 0;
  std::array<uint8_t, GridCells> cellMarks{};
};

// How the current attempt at a level stands: cleared by every load, every
// grid restart and the start of the program.
struct Attempt {
  bool levelPassed = false;
  bool started = false;
  bool playerDead = false;
};

// The game states of the shell, the editor, the quality setting and the
// save slot's presence.
struct Session : Attempt {
  bool saveSlotExists = false;
  bool paused = false;
  bool menuShown = false;
  uint32_t deathTime = 0;
  int32_t editorTile = -1;
  int32_t frameSkip = 4;
};

// The tick's counters and the goal check's working values.
struct TickState {
  int32_t tickCount = 0;
  // The layer's millisecond clock as the tick began, wrapping at 2^32: the
  // death time is taken from it and the dead banner measures by it.
  uint32_t now = 0;
  int32_t renderCountdown = 0;
  int32_t goalCount = 0;
  int32_t boxesOnGoals = 0;
  std::array<int32_t, MaxBlocks> boxOnGoal{};
};

// Made and read by the sprite steps alone (game/sprite/block_index.h).
struct KeptBlockIndex;

// Where the blocks lie, kept from tick to tick by the sprite steps. A copy of
// the world starts without one and builds its own at its first tick.
class BlockIndexSlot {
 public:
  using Release = void (*)(KeptBlockIndex*);
  BlockIndexSlot() = default;
  BlockIndexSlot(const BlockIndexSlot&) {}
  BlockIndexSlot& operator=(const BlockIndexSlot& other) {
    if (this != &other) kept_.reset();
    return *this;
  }
  BlockIndexSlot(BlockIndexSlot&&) noexcept = default;
  BlockIndexSlot& operator=(BlockIndexSlot&&) noexcept = default;
  ~BlockIndexSlot() = default;

  KeptBlockIndex* get() const { return kept_.get(); }
  void keep(KeptBlockIndex* kept, Release release) { kept_ = {kept, release}; }

 private:
  std::unique_ptr<KeptBlockIndex, Release> kept_{nullptr, nullptr};
};

// The sprite world's working values: the player's bomb, the monsters' fire
// and wander counters, and the blocks' index.
struct SpriteWorking {
  int32_t bombPlaced = 0;
  int32_t bombActor = -1;
  Block bombTemplate;
  uint32_t monsterFireTick = 0;
  uint32_t monsterFireInterval = 0;
  int32_t wanderCount = 0;
  // Working data the steps keep up as they move blocks, also in a const World.
  mutable BlockIndexSlot blockIndexSlot;
};

// The grid world's working values: the step's divider and phase, the marks of
// the last hit and of the player's bomb.
struct GridWorking {
  int32_t gridDivider = 0;
  int32_t gridPhase = 0;
  uint8_t gridToggle = 0;
  bool playerActed = false;
  int32_t hitColumn = -1;
  int32_t hitRow = -1;
  int32_t bombColumn = -1;
  int32_t bombRow = -1;
};

// What the running tick has done so far, for the shell and what hangs off it;
// the shell empties the list as each tick starts.
struct TickEvents {
  std::vector<Event> events;
};

struct World : LevelTables, LevelModes, GridBoard, Session, TickState, SpriteWorking, GridWorking,
               TickEvents {
  KeyTable keys{};
  Cheats cheats;
  Random rng;

  Block& block(int i) { return *blocks[static_cast<size_t>(i)]; }
  const Block& block(int i) const { return *blocks[static_cast<size_t>(i)]; }
  Actor& actor(int i) { return *actors[static_cast<size_t>(i)]; }
  const Actor& actor(int i) const { return *actors[static_cast<size_t>(i)]; }

  uint8_t& cell(int row, int column) { return board[static_cast<size_t>(row * GridColumns + column)]; }
  uint8_t cell(int row, int column) const { return board[static_cast<size_t>(row * GridColumns + column)]; }
  uint8_t& infotronsNeeded() { return board[InfotronsNeededOffset]; }

  // The groups that steps start afresh as a whole.
  Attempt& attempt() { return *this; }
  LevelModes& modes() { return *this; }

  void clearKeys() { keys.fill(0); }
  // cellMarks cleared together with the grid hit mark, as every load and restart does.
  void clearCellMarks();
  // Releases every record of both tables.
  void releaseRecords();
  // The empty world: no blocks or actors in play, one zero-filled record at
  // index 0 of each table. Throws std::bad_alloc when memory is exhausted.
  void setUpEmptyWorld();
  // The state of program start-up, before the first load: every field at its
  // first value (the keys, the level header and records, the switches, the
  // counters, the flags and the marks all start from nothing).
  void resetForStart();
};

// Removing a record moves the later ones down by one and keeps their order,
// since every scan's first match decides. An index outside the records in
// play removes nothing.
void removeBlock(World& world, int i);
void removeActor(World& world, int i);

// Deep copy of every record and value of the world: the attempt's start,
// the passed level's picture, the undo's replay.
void copyWorld(const World& from, World& to);

}  // namespace zandrix
