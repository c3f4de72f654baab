/*
 * Loads files of GridPackSize bytes as packs of fixed-size grid levels and checks how they are
 * recognised, repaired and shown on the board. A file counts as a pack when its size is exact and
 * a marker with the ending sup lies beside it; otherwise it is read as a native level. After a
 * pack is loaded, world.pack holds the repaired records and world.board a copy of record 0, and
 * copyPackRecordToBoard then switches to another record. The fixture supplies the folder and the
 * world.
 */
#include "tests/levels/level_files.h"

namespace zandrix::testing {
namespace {

using GridPackLoad = LevelTest;

// The index is not checked, and the pointer is good only until the vector is resized.
uint8_t* record(Bytes& pack, int index) { return pack.data() + index * GridLevelSize; }

TEST_F(GridPackLoad, RecognisedBySizeAndMarkerEvenWithANativeHeader) {
  Bytes pack = zeroPack();
  Bytes header;
  // Version 2 with one block and one actor would pass as a native header, so only the size and the
  // marker can decide here.
  putHeader(header, 2, 1, 1);
  std::copy(header.begin(), header.end(), pack.begin());
  record(pack, 1)[0] = Ball;
  writeFile(levelPath(6), pack);
  writeFile(levelPath(6, "sup"), {});
  // Values left from earlier play, which the load has to clear.
  world.gridBombs = 5;
  world.fileVersion = 2;
  loaded = loadLevel(world, 6);
  EXPECT_FALSE(notLoadable());
  EXPECT_EQ(world.gridMode, 1);
  EXPECT_EQ(world.gridBombs, 0);
  EXPECT_EQ(world.subLevel, 0);
  expectEmptyWorld(world);
  // The header is stored low byte first, so its version 2 lands in the first cell as a plain tile
  // value.
  EXPECT_EQ(world.board[0], 2);  // record 0 is on the board
  EXPECT_EQ(world.pack[GridLevelSize], Ball);
}

TEST_F(GridPackLoad, WithoutTheMarkerTheFileIsNative) {
  // A native level padded to the pack size.
  Bytes file = levelFile(2, {BlockFile{40, 40}}, {ActorFile{}});
  file.resize(GridPackSize, 0);
  writeFile(levelPath(6), file);
  loaded = loadLevel(world, 6);
  EXPECT_FALSE(notLoadable());
  EXPECT_EQ(world.gridMode, 0);
  EXPECT_EQ(world.fileVersion, 2);
  EXPECT_EQ(world.block(0).x, 40);

  writeFile(levelPath(6), zeroPack());  // zero header: not a level either
  loaded = loadLevel(world, 6);
  EXPECT_TRUE(notLoadable());
  EXPECT_EQ(world.gridMode, 0);

  // One byte short of a pack, with the marker: still native.
  writeFile(levelPath(6, "sup"), {});
  file.resize(GridPackSize - 1);
  writeFile(levelPath(6), file);
  loaded = loadLevel(world, 6);
  EXPECT_FALSE(notLoadable());
  EXPECT_EQ(world.gridMode, 0);
}

TEST_F(GridPackLoad, RepairsEveryRecord) {
  Bytes pack = zeroPack();
  auto place = [&](int index, std::initializer_list<int> cells, uint8_t tile) {
    for (int cell : cells) record(pack, index)[cell] = tile;
  };
  auto putInfotrons = [&](int index, int count) {
    for (int i = 0; i < count; ++i) record(pack, index)[200 + i] = Infotron;
  };
  // Three players in one record: the one at the lowest cell stays and the later two become walls.
  place(0, {5, 70, 1439}, PlayerTile);
  putInfotrons(1, 37);
  // The number needed is lowered to the number present and never raised: 200 with 37 present gives
  // 37, 10 with 37 stays 10, and 9 with none gives 0.
  record(pack, 1)[InfotronsNeededOffset] = 200;
  putInfotrons(2, 37);
  record(pack, 2)[InfotronsNeededOffset] = 10;
  record(pack, 3)[InfotronsNeededOffset] = 9;
  place(4, {0}, PlayerTile);  // the count of player tiles starts again per record
  putInfotrons(110, 1);
  record(pack, 110)[InfotronsNeededOffset] = 255;
  // Beyond the board: a PlayerTile value in the settings bytes is not a tile.
  record(pack, 5)[1500] = PlayerTile;
  place(5, {10}, PlayerTile);
  writeFile(levelPath(2), pack);
  writeFile(levelPath(2, "sup"), {});
  loaded = loadLevel(world, 2);
  auto at = [&](int index, int offset) { return world.pack[static_cast<size_t>(index * GridLevelSize + offset)]; };
  EXPECT_EQ(at(0, 5), PlayerTile);
  EXPECT_EQ(at(0, 70), Wall);
  EXPECT_EQ(at(0, 1439), Wall);
  EXPECT_EQ(at(1, InfotronsNeededOffset), 37);
  EXPECT_EQ(at(2, InfotronsNeededOffset), 10);
  EXPECT_EQ(at(3, InfotronsNeededOffset), 0);
  EXPECT_EQ(at(4, 0), PlayerTile);
  EXPECT_EQ(at(5, 10), PlayerTile);
  EXPECT_EQ(at(5, 1500), PlayerTile);
  EXPECT_EQ(at(110, InfotronsNeededOffset), 1);
  // The board is filled from the repaired record, not from the bytes as they were in the file.
  EXPECT_EQ(world.board[70], Wall);
  EXPECT_EQ(world.board[5], PlayerTile);
}

TEST_F(GridPackLoad, CopyingARecordOntoTheBoard) {
  // Byte 3 of each record holds the record's own number, so the board tells which record was
  // copied. The highest number, 110, fits a byte.
  for (int i = 0; i < GridPackLevels; ++i) world.pack[static_cast<size_t>(i * GridLevelSize + 3)] = static_cast<uint8_t>(i);
  copyPackRecordToBoard(world, 7);
  EXPECT_EQ(world.subLevel, 7);
  EXPECT_EQ(world.board[3], 7);
  copyPackRecordToBoard(world, 110);
  EXPECT_EQ(world.board[3], 110);
  // One below the first record, one past the last and one far beyond: the board and subLevel both
  // keep the last good choice.
  for (int outside : {-1, 111, 100000}) {
    copyPackRecordToBoard(world, outside);
    EXPECT_EQ(world.subLevel, 110);
    EXPECT_EQ(world.board[3], 110);
  }
}

}  // namespace
}  // namespace zandrix::testing
