// The editor's level and its edits, apart from the screen that shows them.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/levels/level_format.h"
#include "game/levels/levels.h"
#include "game/shell/editor.h"
#include "platform/files/files.h"

namespace zandrix {

namespace {

// Edits kept for undo; the oldest go first.
constexpr size_t MaxUndo = 500;
// The collection's levels looked at for the palette.
constexpr int PaletteLevelsLooked = 200;

// A block the player walks through (a goal, scenery, a ladder, a pickup)
// shares its cell with one that stops the player (a wall, a crate).
bool walkedThrough(const Block& block) { return block.has(ActorPass); }

// Only a record whose top-left corner lies exactly on the cell's corner counts: column 3, row 2
// matches x 96, y 64 and nothing else. A record off the 32-pixel grid belongs to no cell, so
// placing and erasing pass it by.
bool inCell(int x, int y, int column, int row) { return x == column * 32 && y == row * 32; }

// Position and teleport target are left out, so two walls in different cells are the same piece.
bool samePiece(const Block& a, const Block& b) { return a.flags == b.flags && a.image.samePixels(b.image); }

// Call it once an edit is sure to change something and before the level is touched: it copies the
// level as it stands. The redo list goes because its levels follow from a state that the new edit
// leaves behind.
void keepForUndo(EditorSession& session) {
  session.undo.push_back(session.level);
  if (session.undo.size() > MaxUndo) session.undo.erase(session.undo.begin());
  session.redo.clear();
  session.changedSinceSave = true;
}

// Blocks that stop the player come before those it walks through, as the
// shipped levels hold them: a goal's mark is drawn over the crate on it.
void insertBlock(EditedLevel& level, Block block) {
  if (walkedThrough(block)) {
    level.blocks.push_back(std::move(block));
    return;
  }
  // With no walked-through block in the list this is the end, and the insertion then simply
  // appends.
  auto firstWalked = std::find_if(level.blocks.begin(), level.blocks.end(), walkedThrough);
  level.blocks.insert(firstWalked, std::move(block));
}

// Looks at the first actor alone, which relies on editedLevelOf having put the player there.
bool playerIn(const EditedLevel& level, int column, int row) {
  return !level.actors.empty() && inCell(level.actors[0].x, level.actors[0].y, column, row);
}

// Goal squares count only in goal mode; elsewhere the same flags make
// scenery that blocks fall through.
std::string nameOf(const Block& block, bool goalMode) {
  // The first test that holds gives the name, so the order matters. A ladder that also has
  // ActorPass is a "Ladder", since the plain ActorPass test comes after the more telling flags.
  const uint32_t flags = block.flags;
  if (flags & Pushable) return "Crate";
  if (goalMode && (flags & ActorPass) && (flags & BlockPass)) return "Goal";
  if (flags & Exit) return "Exit";
  if (flags & Ladder) return "Ladder";
  if (flags & Teleport) return "Teleport";
  if (flags & Door) return "Door";
  if (flags & Harmful) return "Spikes";
  if (flags & Dissolver) return "Acid";
  if (flags & HealthPickup) return "Health";
  if (flags & PatronPickup) return "Patrons";
  if (flags & BombPickup) return "Bombs";
  if (flags & Vanish) return "Coin";
  if (flags & Dissolvable) return "Soft block";
  if (flags & Loose) return "Rock";
  if (flags & ActorPass) return "Scenery";
  return "Wall";
}

// Only b is asked about grid mode: it is the level whose pieces would be taken over.
bool sameKind(const World& a, const World& b) {
  return a.goalMode == b.goalMode && a.topDownMode == b.topDownMode && !b.gridMode;
}

// Monsters count as the same piece when the first pictures of their first animations match,
// whatever else differs; the first one met lends its whole record. The size test in the loop's
// condition keeps the palette within MaxPieces.
void addMonstersOf(const World& world, std::vector<Piece>& palette) {
  for (int i = 0; i < world.actorCount && static_cast<int>(palette.size()) < MaxPieces; ++i) {
    const Actor& actor = world.actor(i);
    if (actor.kind != Monster) continue;
    const Picture& looks = actor.animations[0].picture(0);
    const bool known = std::any_of(palette.begin(), palette.end(), [&](const Piece& piece) {
      return piece.kind == Piece::Kind::Monster && piece.actor.animations[0].picture(0).samePixels(looks);
    });
    if (known) continue;
    Piece piece{Piece::Kind::Monster, "Monster", {}, actor};
    levelformat::replaceTransientActorFields(piece.actor);
    palette.push_back(std::move(piece));
  }
}

// Monsters go in before blocks, so when few places are left in the palette a level's monsters get
// them first.
void addBlocksOf(const World& world, std::vector<Piece>& palette) {
  addMonstersOf(world, palette);
  const bool goalMode = world.goalMode != 0;
  for (int i = 0; i < world.blockCount && static_cast<int>(palette.size()) < MaxPieces; ++i) {
    const Block& block = world.block(i);
    const bool known = std::any_of(palette.begin(), palette.end(), [&](const Piece& piece) {
      return piece.kind == Piece::Kind::Block && samePiece(piece.block, block);
    });
    if (known) continue;
    Piece piece;
    piece.kind = Piece::Kind::Block;
    piece.block = block;
    // A palette entry stands in no cell; placePiece gives each copy its position.
    piece.block.x = piece.block.y = 0;
    piece.block.falling = 0;
    piece.name = nameOf(block, goalMode);
    palette.push_back(std::move(piece));
  }
}

// "Wall", "Wall 2", ...: pieces of one kind told apart.
void numberAlikeNames(std::vector<Piece>& palette) {
  std::map<std::string, int> seen;
  for (Piece& piece : palette) {
    // A new name starts from 0, so the first "Wall" keeps its bare name and the third becomes
    // "Wall 3". The count goes by the name before its number is added.
    const int count = ++seen[piece.name];
    if (count > 1) piece.name += " " + std::to_string(count);
  }
}

}  // namespace

// Each refusal comes before keepForUndo, so an edit that changes nothing leaves no undo entry and
// does not clear the redo list.
bool placePiece(EditorSession& session, int column, int row) {
  if (column < 0 || row < 0 || column >= PlayWidth / 32 || row >= PlayHeight / 32) return false;
  if (session.piece < 0 || session.piece >= static_cast<int>(session.palette.size())) return false;
  const Piece& piece = session.palette[static_cast<size_t>(session.piece)];
  EditedLevel& level = session.level;
  if (piece.kind == Piece::Kind::Eraser) return eraseCell(session, column, row);
  if (piece.kind == Piece::Kind::Player) {
    if (level.actors.empty() || playerIn(level, column, row)) return false;
    keepForUndo(session);
    // The player stands in the cell instead of what would stop it there.
    std::erase_if(level.blocks, [&](const Block& b) { return !walkedThrough(b) && inCell(b.x, b.y, column, row); });
    // The bounds tested at the top keep this well inside 16 bits: column 19 gives 608.
    level.actors[0].x = static_cast<int16_t>(column * 32);
    level.actors[0].y = static_cast<int16_t>(row * 32);
    return true;
  }
  if (piece.kind == Piece::Kind::Monster) {
    // The player is among the actors searched, so a monster cannot be put on the player's start.
    const bool taken = std::any_of(level.actors.begin(), level.actors.end(),
                                   [&](const Actor& a) { return inCell(a.x, a.y, column, row); });
    if (taken || static_cast<int>(level.actors.size()) >= MaxActors) return false;
    keepForUndo(session);
    Actor monster = piece.actor;
    monster.x = static_cast<int16_t>(column * 32);
    monster.y = static_cast<int16_t>(row * 32);
    level.actors.push_back(std::move(monster));
    return true;
  }
  // A cell has two layers, one for blocks that stop the player and one for those walked through. A
  // crate placed on a goal's cell therefore leaves the goal alone, and only a block of the same
  // layer gives way.
  const bool walked = walkedThrough(piece.block);
  auto sameLayerHere = [&](const Block& b) { return walkedThrough(b) == walked && inCell(b.x, b.y, column, row); };
  const auto here = std::find_if(level.blocks.begin(), level.blocks.end(), sameLayerHere);
  if (here != level.blocks.end() && samePiece(*here, piece.block)) return false;
  const bool replaces = here != level.blocks.end();
  // The limit matters only when a block is added. A replacement does not raise the count, so a
  // full level can still be changed.
  if (!replaces && static_cast<int>(level.blocks.size()) >= MaxBlocks) return false;
  // A wall or crate may not cover the player's start, but a goal or scenery may share its cell.
  if (!walked && playerIn(level, column, row)) return false;
  keepForUndo(session);
  // Removes every block of this layer in the cell, not just the one found, since a loaded level
  // may hold several there.
  std::erase_if(level.blocks, sameLayerHere);
  Block block = piece.block;
  block.x = static_cast<int16_t>(column * 32);
  block.y = static_cast<int16_t>(row * 32);
  // A target set relative to nowhere would send a teleport to the corner.
  block.targetX = block.x;
  block.targetY = block.y;
  insertBlock(level, std::move(block));
  return true;
}

// Clears both layers of the cell and its monsters in one undo step. A cell holding nothing but the
// player counts as empty and gives false.
bool eraseCell(EditorSession& session, int column, int row) {
  EditedLevel& level = session.level;
  auto here = [&](const Block& b) { return inCell(b.x, b.y, column, row); };
  const bool blocks = std::any_of(level.blocks.begin(), level.blocks.end(), here);
  // The size test must come first: begin() + 1 is no valid position in an empty list.
  const bool actors = level.actors.size() > 1 &&
                      std::any_of(level.actors.begin() + 1, level.actors.end(),
                                  [&](const Actor& a) { return inCell(a.x, a.y, column, row); });
  if (!blocks && !actors) return false;
  keepForUndo(session);
  std::erase_if(level.blocks, here);
  // The player is never erased: a level has one.
  if (level.actors.size() > 1) {
    // The search starts at the second actor, so the first keeps its place at index 0, where the
    // other edits look for the player.
    level.actors.erase(std::remove_if(level.actors.begin() + 1, level.actors.end(),
                                      [&](const Actor& a) { return inCell(a.x, a.y, column, row); }),
                       level.actors.end());
  }
  return true;
}

bool emptyLevel(EditorSession& session) {
  EditedLevel& level = session.level;
  if (level.blocks.empty() && level.actors.size() <= 1) return false;
  keepForUndo(session);
  level.blocks.clear();
  if (level.actors.size() > 1) level.actors.resize(1);
  return true;
}

// The current level moves to the redo list and the newest undo entry takes its place. After edits
// A to B to C, one undo leaves B as the level and C to redo. keepForUndo is not used here, as it
// would clear the redo list.
bool undoEdit(EditorSession& session) {
  if (session.undo.empty()) return false;
  session.redo.push_back(std::move(session.level));
  session.level = std::move(session.undo.back());
  session.undo.pop_back();
  session.changedSinceSave = true;
  return true;
}

// The undo list needs no trimming here: undo and redo only pass entries between the two lists, so
// together they hold no more than MaxUndo.
bool redoEdit(EditorSession& session) {
  if (session.redo.empty()) return false;
  session.undo.push_back(std::move(session.level));
  session.level = std::move(session.redo.back());
  session.redo.pop_back();
  session.changedSinceSave = true;
  return true;
}

// The world gets its own copies of the records, so playing or drawing it leaves the edited level
// as it was. Whatever the world held before is released first, which lets one world be built again
// and again.
void buildEditedWorld(const EditedLevel& level, World& world) {
  world.releaseRecords();
  world.blockCount = 0;
  world.actorCount = 0;
  for (const Block& block : level.blocks) {
    if (world.blockCount >= MaxBlocks) break;
    world.blocks[static_cast<size_t>(world.blockCount++)] = std::make_unique<Block>(block);
  }
  for (const Actor& actor : level.actors) {
    if (world.actorCount >= MaxActors) break;
    world.actors[static_cast<size_t>(world.actorCount++)] = std::make_unique<Actor>(actor);
  }
  world.fileVersion = 2;
  // The reset comes before the two modes are set, so that it cannot wipe them.
  world.modes() = {};
  world.goalMode = level.goalMode;
  world.topDownMode = level.topDownMode;
}

EditedLevel editedLevelOf(const World& world) {
  EditedLevel level;
  level.goalMode = world.goalMode;
  level.topDownMode = world.topDownMode;
  for (int i = 0; i < world.blockCount; ++i) level.blocks.push_back(world.block(i));
  // The first player goes first, so that the editor's player piece moves it.
  int first = -1;
  // Without a player, first stays -1 and the loop below takes all actors in table order. The first
  // actor may then be a monster, so callers have to check its kind.
  for (int i = 0; i < world.actorCount && first < 0; ++i) {
    if (world.actor(i).kind == Player) first = i;
  }
  if (first >= 0) level.actors.push_back(world.actor(first));
  for (int i = 0; i < world.actorCount; ++i) {
    if (i != first) level.actors.push_back(world.actor(i));
  }
  for (Actor& actor : level.actors) levelformat::replaceTransientActorFields(actor);
  return level;
}

// The order decides what MaxPieces cuts off: the eraser is entry 0, then come the player and the
// level's own pieces, and the other levels only fill the places left.
std::vector<Piece> paletteOf(const World& level) {
  std::vector<Piece> palette;
  palette.push_back(Piece{Piece::Kind::Eraser, "Eraser", {}, {}});
  for (int i = 0; i < level.actorCount; ++i) {
    if (level.actor(i).kind != Player) continue;
    Piece player{Piece::Kind::Player, "Player's start", {}, level.actor(i)};
    palette.push_back(std::move(player));
    break;
  }
  addBlocksOf(level, palette);
  // One world serves for all the levels looked at, each load taking the place of the one before.
  auto scratch = std::make_unique<World>();
  for (int n = 1; n <= PaletteLevelsLooked && static_cast<int>(palette.size()) < MaxPieces; ++n) {
    // A missing number is skipped and does not end the search, since the numbering may have gaps.
    if (!platform::fileExists("levels\\" + std::to_string(n) + ".bin")) continue;
    // sameKind reads the modes that loadLevel has just put into scratch, so the load must come
    // first.
    if (loadLevel(*scratch, n).levelNotLoadable || !sameKind(level, *scratch)) continue;
    addBlocksOf(*scratch, palette);
  }
  // Numbering waits until the palette is complete, so that the counts run over the pieces of all
  // levels.
  numberAlikeNames(palette);
  return palette;
}

// Takes the first gap: with files 1, 2 and 4 present it gives 3. The search goes no higher than
// SaveSlotLevel - 1.
int32_t nextFreeLevelNumber() {
  int32_t n = 1;
  while (n < SaveSlotLevel - 1 && platform::fileExists("levels\\" + std::to_string(n) + ".bin")) ++n;
  return n;
}

}  // namespace zandrix
