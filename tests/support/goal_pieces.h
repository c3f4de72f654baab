// The pieces of a goal-mode level, drawn in code for the tests that build
// puzzles: a wall, a crate, a goal and a player narrower than a cell, as
// the collection's hero is.
#pragma once

#include <cstdint>

#include "game/world/world.h"
#include "game/xsb/xsb.h"

namespace zandrix::testing {

// A picture filled in columns from..to with one opaque colour.
inline Picture filledPicture(uint32_t colour, int from = 0, int to = 31) {
  Picture picture;
  for (int c = from; c <= to; ++c) {
    for (int r = 0; r < 32; ++r) picture.setPixel(c, r, 0xFF000000u | colour);
  }
  return picture;
}

inline xsb::Pieces goalPieces() {
  xsb::Pieces pieces;
  pieces.wall.image = filledPicture(0x505050);
  pieces.crate.flags = Pushable;
  pieces.crate.image = filledPicture(0x2080C0);
  pieces.goal.flags = ActorPass | BlockPass;
  pieces.goal.image = filledPicture(0x20C020, 12, 19);
  pieces.player.kind = Player;
  pieces.player.health = 100;
  pieces.player.animPeriod = 4;
  for (Animation& animation : pieces.player.animations) animation.frames[0] = filledPicture(0xF0B890, 8, 23);
  return pieces;
}

}  // namespace zandrix::testing
