#include "game/sprite/block_index.h"

#include <algorithm>

namespace zandrix {

// The pixels any rule may look for the block in: its solid rectangle in
// either order of its edges and a ladder's two middle columns. The rules that
// grow a rectangle by one are served by queries that look a pixel further.
BlockIndex::CellSpan BlockIndex::cellsHeld(const Block& block) {
  const int32_t x1 = block.x + block.left;
  const int32_t x2 = block.x + block.right;
  const int32_t y1 = block.y + block.top;
  const int32_t y2 = block.y + block.bottom;
  Rect box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  if (block.has(Ladder)) {
    box.l = std::min(box.l, block.x + 15);
    box.r = std::max(box.r, block.x + 16);
  }
  // Clipping such a block to the grid would hide it from a query lying wholly beyond the edge,
  // which meets no cell.
  if (box.l < Origin || box.t < Origin || box.r > GridRight || box.b > GridBottom) {
    return {OutsideGrid, 0, OutsideGrid, 0};
  }
  // Columns 0 to 31 give cell column 2 alone, as (31 + 64) >> 5 is 2; one pixel further right the
  // block holds 2 and 3.
  return cellsMet(box);
}

void BlockIndex::enter(int k, const CellSpan& span) {
  const auto id = static_cast<int16_t>(k);
  if (span.outside()) {
    outside_.push_back(id);
    return;
  }
  for (int row = span.r0; row <= span.r1; ++row) {
    for (int column = span.c0; column <= span.c1; ++column) {
      cells_[static_cast<size_t>(row * Columns + column)].push_back(id);
    }
  }
}

void BlockIndex::leave(int k, const CellSpan& span) {
  const auto id = static_cast<int16_t>(k);
  auto drop = [id](std::vector<int16_t>& list) {
    // The last id fills the gap, so a list loses table order here; near sorts for that reason.
    auto at = std::find(list.begin(), list.end(), id);
    if (at != list.end()) {
      *at = list.back();
      list.pop_back();
    }
  };
  if (span.outside()) {
    drop(outside_);
    return;
  }
  for (int row = span.r0; row <= span.r1; ++row) {
    for (int column = span.c0; column <= span.c1; ++column) {
      drop(cells_[static_cast<size_t>(row * Columns + column)]);
    }
  }
}

void BlockIndex::rebuild(const World& world) {
  for (auto& cell : cells_) cell.clear();
  outside_.clear();
  builtMode_ = mode_;
  count_ = std::clamp(world.blockCount, 0, MaxBlocks);
  for (int k = 0; k < count_; ++k) {
    const Block& block = world.block(k);
    spans_[static_cast<size_t>(k)] =
        mode_ == Mode::EveryBlock ? CellSpan{OutsideGrid, 0, OutsideGrid, 0} : cellsHeld(block);
    enter(k, spans_[static_cast<size_t>(k)]);
    touches_[static_cast<size_t>(k)] = mode_ == Mode::EveryBlock || (block.flags & TouchFlags);
  }
  listTouchable();
}

void BlockIndex::listTouchable() {
  touchable_.clear();
  for (int k = 0; k < count_; ++k) {
    if (touches_[static_cast<size_t>(k)]) touchable_.push_back(static_cast<int16_t>(k));
  }
}

void BlockIndex::refresh(const World& world) {
  if (count_ != std::clamp(world.blockCount, 0, MaxBlocks) || builtMode_ != mode_) {
    rebuild(world);
    return;
  }
  // In the plain mode every block stays in every answer whatever it does.
  if (builtMode_ == Mode::EveryBlock) return;
  bool touchChanged = false;
  for (int k = 0; k < count_; ++k) {
    const Block& block = world.block(k);
    moved(world, k);
    const bool touches = (block.flags & TouchFlags) != 0;
    if (touches != touches_[static_cast<size_t>(k)]) {
      touches_[static_cast<size_t>(k)] = touches;
      touchChanged = true;
    }
  }
  if (touchChanged) listTouchable();
}

void BlockIndex::moved(const World& world, int k) {
  // In the plain mode every block stays where every query finds it.
  if (k < 0 || k >= count_ || builtMode_ == Mode::EveryBlock) return;
  CellSpan& held = spans_[static_cast<size_t>(k)];
  const CellSpan now = cellsHeld(world.block(k));
  if (now == held) return;
  leave(k, held);
  enter(k, now);
  held = now;
}

// The result is the member near_, overwritten by the next call on this index.
const std::vector<int>& BlockIndex::near(const Rect& box) const {
  near_.clear();
  anyNear(box, [this](int k) {
    near_.push_back(k);
    return false;
  });
  std::sort(near_.begin(), near_.end());
  near_.erase(std::unique(near_.begin(), near_.end()), near_.end());
  return near_;
}

namespace {

void releaseKept(KeptBlockIndex* kept) { delete kept; }

KeptBlockIndex& keptIndex(const World& world) {
  BlockIndexSlot& slot = world.blockIndexSlot;
  if (!slot.get()) slot.keep(new KeptBlockIndex, releaseKept);
  return *slot.get();
}

}  // namespace

const BlockIndex& blockIndex(const World& world) {
  KeptBlockIndex& kept = keptIndex(world);
  if (!kept.inTick) {
    // Outside a tick anyone may have changed the tables since the last call.
    kept.index.setMode(BlockIndex::Mode::Cells);
    kept.index.refresh(world);
    return kept.index;
  }
  if (!kept.fresh || kept.index.count() != std::clamp(world.blockCount, 0, MaxBlocks)) {
    kept.index.refresh(world);
    kept.fresh = true;
  }
  return kept.index;
}

void blockMoved(const World& world, int k) {
  KeptBlockIndex* kept = world.blockIndexSlot.get();
  if (kept && kept->inTick && kept->fresh) kept->index.moved(world, k);
}

void blocksChanged(const World& world) {
  if (KeptBlockIndex* kept = world.blockIndexSlot.get()) kept->fresh = false;
}

BlockIndexScope::BlockIndexScope(const World& world, BlockIndex::Mode mode) : world_(world) {
  KeptBlockIndex& kept = keptIndex(world);
  if (kept.inTick) return;
  kept.inTick = true;
  kept.fresh = false;
  kept.index.setMode(mode);
  owner_ = true;
}

// A step may have put a fresh world in place of the one the scope opened on
// (its records and its index with them), so the slot is looked up again.
BlockIndexScope::~BlockIndexScope() {
  if (!owner_) return;
  if (KeptBlockIndex* kept = world_.blockIndexSlot.get()) kept->inTick = false;
}

}  // namespace zandrix
