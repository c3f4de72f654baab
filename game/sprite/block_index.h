// Where the blocks lie, so that a step asks only the blocks near the pixels it
// tests instead of the whole table. The index never decides a rule: every
// candidate is still tried on its own record, and a block the index leaves
// out is one that cannot meet the test. Scans that stop at the first match
// take their candidates in table order.
//
// In its plain mode the index answers every query with every block in table
// order, as the rules read; the steps then run exactly as written, without
// the cells. Running the same steps both ways and comparing the worlds shows
// that the cells never leave out a block that matters.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "game/world/rect.h"
#include "game/world/world.h"

namespace zandrix {

// Flags under which a block acts on an actor that touches it.
constexpr uint32_t TouchFlags =
    Door | Teleport | Exit | Harmful | HealthPickup | Vanish | BombPickup | PatronPickup;

class BlockIndex {
 public:
  enum class Mode : uint8_t {
    Cells,       // the blocks near the pixels asked about
    EveryBlock,  // the plain reading: every block, in table order
  };

  // Takes effect with the next rebuild.
  void setMode(Mode mode) { mode_ = mode; }
  Mode mode() const { return mode_; }

  void rebuild(const World& world);
  // Brings an index built for world up to its tables as they stand now: a
  // changed count or mode builds it again, a moved block or a changed touch
  // flag is taken in, and a block that stayed where it was costs one look.
  void refresh(const World& world);
  // Block k has moved: it leaves the cells it no longer meets.
  void moved(const World& world, int k);
  int count() const { return count_; }

  // The boxes asked about have their first edges never beyond their last.
  //
  // Calls test(k) for the blocks within a pixel of box until one returns
  // true; a block is tried once, those beyond the grid first, the others in
  // the order the cells are scanned. True when a test did. The
  // plain mode holds every block in the list of those beyond the grid and
  // none in the cells, so this one loop serves both modes.
  template <typename Test>
  bool anyNear(const Rect& box, Test&& test) const {
    for (int16_t k : outside_) {
      if (test(static_cast<int>(k))) return true;
    }
    const CellSpan s = cellsMet({box.l - 1, box.t - 1, box.r + 1, box.b + 1});
    for (int row = s.r0; row <= s.r1; ++row) {
      for (int column = s.c0; column <= s.c1; ++column) {
        for (int16_t k : cells_[static_cast<size_t>(row * Columns + column)]) {
          // A block lying in several of the cells asked about is tried in the
          // first of them alone, which is where the scan meets it first.
          const CellSpan& held = spans_[static_cast<size_t>(k)];
          if ((row != s.r0 && held.r0 != row) || (column != s.c0 && held.c0 != column)) continue;
          if (test(static_cast<int>(k))) return true;
        }
      }
    }
    return false;
  }

  // The blocks within a pixel of box, each once, in table order.
  const std::vector<int>& near(const Rect& box) const;

  // The blocks with a touch flag, in table order; every block in the plain mode.
  const std::vector<int16_t>& touchable() const { return touchable_; }

 private:
  // Cells of 32 pixels over the play area and a margin of two cells around
  // it; a block reaching beyond that is tried by every query.
  static constexpr int CellShift = 5;
  static constexpr int Origin = -64;
  static constexpr int Columns = (PlayWidth + 128) >> CellShift;
  static constexpr int Rows = (PlayHeight + 128) >> CellShift;

  // Eight bytes, so that it travels in a register. A span that starts at
  // column OutsideGrid stands for the list of blocks beyond the grid.
  struct CellSpan {
    int16_t c0 = 0;
    int16_t r0 = 0;
    int16_t c1 = -1;
    int16_t r1 = -1;
    bool outside() const { return c0 == OutsideGrid; }
    bool operator==(const CellSpan&) const = default;
  };
  static constexpr int16_t OutsideGrid = -2;

  static constexpr int32_t GridRight = Origin + (Columns << CellShift) - 1;
  static constexpr int32_t GridBottom = Origin + (Rows << CellShift) - 1;

  // The cells box meets, clipped to the grid.
  static CellSpan cellsMet(const Rect& box) {
    if (box.r < Origin || box.b < Origin || box.l > GridRight || box.t > GridBottom) return {};
    return {static_cast<int16_t>((std::max(box.l, Origin) - Origin) >> CellShift),
            static_cast<int16_t>((std::max(box.t, Origin) - Origin) >> CellShift),
            static_cast<int16_t>((std::min(box.r, GridRight) - Origin) >> CellShift),
            static_cast<int16_t>((std::min(box.b, GridBottom) - Origin) >> CellShift)};
  }
  // Where block lies, as cells; outside when it reaches beyond the grid.
  static CellSpan cellsHeld(const Block& block);
  void enter(int k, const CellSpan& span);
  void leave(int k, const CellSpan& span);

  void listTouchable();

  Mode mode_ = Mode::Cells;
  // The mode and count it was last built for; never built: none.
  Mode builtMode_ = Mode::Cells;
  int count_ = -1;
  std::array<std::vector<int16_t>, static_cast<size_t>(Columns * Rows)> cells_;
  std::vector<int16_t> outside_;
  std::array<CellSpan, MaxBlocks> spans_{};
  std::vector<int16_t> touchable_;
  std::array<bool, MaxBlocks> touches_{};
  mutable std::vector<int> near_;
};

// The index of world's blocks, kept with the world: brought up to date once
// as a tick starts and by the steps within it, and outside a tick at every call.
const BlockIndex& blockIndex(const World& world);
// Block k of world has moved by a step of the tick.
void blockMoved(const World& world, int k);
// The tables of world may have changed in any way. Removals need no call:
// blocks are never added during a tick, so a changed count is noticed alone.
void blocksChanged(const World& world);

// Keeps the index of world for the steps of one tick, in the given mode.
// Nested scopes leave the outer one in charge, so a scope opened around the
// game's tick decides the mode of the tick's index.
class BlockIndexScope {
 public:
  explicit BlockIndexScope(const World& world, BlockIndex::Mode mode = BlockIndex::Mode::Cells);
  ~BlockIndexScope();
  BlockIndexScope(const BlockIndexScope&) = delete;
  BlockIndexScope& operator=(const BlockIndexScope&) = delete;

 private:
  const World& world_;
  bool owner_ = false;
};

// What a world keeps of its index between ticks.
struct KeptBlockIndex {
  BlockIndex index;
  bool inTick = false;  // a scope is open: the steps keep the index up to date
  bool fresh = false;   // brought up to date since the scope opened or a change
};

}  // namespace zandrix
