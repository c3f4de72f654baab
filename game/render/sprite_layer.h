// The sprite world's pictures composed into a surface: blocks in table
// order, then actors, each over the ones before it. Two compositions give the
// same pixels: the plain one draws picture after picture; the fast one starts
// from the last picture and draws only what no later opaque pixel covers, so
// that its work is bounded by one screen of pixels rather than by the
// number of pictures.
#pragma once

#include "game/world/world.h"
#include "platform/gui/surface.h"

namespace zandrix {

// The picture an actor shows: animation 0 while idle or falling, the
// animation of its direction while moving; none for a value above 5.
const Picture* actorPicture(const Actor& actor);

struct PlayerCount {
  int count = 0;
  int first = 0;
};

// The play area is filled with `ground` and the pictures drawn over it, a
// transparent pixel showing what lies below. Beyond the play area (where the
// status line and the frame lie) nothing below is kept: there a transparent
// pixel shows the background grey, and pixels no picture reaches are left.
PlayerCount drawSpriteLayer(platform::Surface& surface, const World& world, platform::Colour ground);
PlayerCount drawSpriteLayerPlainly(platform::Surface& surface, const World& world,
                                   platform::Colour ground);

// The menu's half-size preview of the blocks and the actors' idle pictures.
void drawPreviewSprites(platform::Surface& surface, const World& world);
void drawPreviewSpritesPlainly(platform::Surface& surface, const World& world);

}  // namespace zandrix
