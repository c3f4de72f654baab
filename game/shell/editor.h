// The level editor for sprite levels: a screen over play on which a player
// places the pieces of the collection (its walls, crates, goals, scenery and
// the player's start) on the 32-pixel grid, undoes and redoes the edits,
// test-plays the level as edited and comes back to it, and saves it into
// the player's folder under the next free level number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/world/world.h"
#include "platform/gui/surface.h"

namespace zandrix {

struct Shell;

// The level as the editor holds it: its records in table order, the player
// first among the actors, and how it plays.
struct EditedLevel {
  std::vector<Block> blocks;
  std::vector<Actor> actors;
  int32_t goalMode = 0;
  int32_t topDownMode = 0;
};

// One entry of the palette: what a click or Enter puts in a cell.
struct Piece {
  enum class Kind { Eraser, Block, Player, Monster };
  Kind kind = Kind::Eraser;
  std::string name;
  Block block;  // Kind::Block: its flags and picture
  Actor actor;  // Kind::Player, Kind::Monster: the actor as the level holds it
};

// Where the editor's keys stand: on a cell of the level, or on a button of
// the bar below it.
enum class EditorButton { Pieces, Undo, Redo, TestPlay, Save, Back };
constexpr int EditorButtonCount = 6;

// The editor's session, kept by the shell while a test play runs, so that
// the editor opens again on the level as edited.
struct EditorSession {
  EditedLevel level;
  std::vector<Piece> palette;
  int piece = 1;  // the palette entry placed
  int column = 0;
  int row = 0;
  bool onBar = false;  // the keys are on the bar's buttons, not on a cell
  int button = 0;
  bool piecesShown = false;  // the palette is open over the level
  int pieceFocus = 0;
  bool painting = false;  // the left button is held over the level
  bool erasing = false;   // ... the right one
  std::vector<EditedLevel> undo;
  std::vector<EditedLevel> redo;
  int32_t number = 1;   // the level it was opened on, played again when it is left
  int32_t savedAs = 0;  // the player's level it was last saved as; 0 for none
  bool changedSinceSave = false;
  // The number the level as edited plays under in its test play: the one
  // it is saved as, so that no level of the collection is ever played in
  // its place; 0 before the first test play.
  int32_t testNumber = 0;
  std::unique_ptr<World> preview;  // the world the screen draws
};

// The edits at one cell, (column, row) of the 20 x 15 play area: true when
// the level changed (and the change can be undone). A block replaces the
// block of its kind in the cell (a solid one, or one the player walks
// through); the player moves there; a monster is added there (one a cell);
// the eraser clears the cell, the player's start excepted. Nothing is
// placed beyond the tables' limits.
bool placePiece(EditorSession& session, int column, int row);
bool eraseCell(EditorSession& session, int column, int row);
// Clears the whole level but the player's start, to make one afresh.
bool emptyLevel(EditorSession& session);
bool undoEdit(EditorSession& session);
bool redoEdit(EditorSession& session);

// The level's records and modes as a world's tables, as a load leaves them.
void buildEditedWorld(const EditedLevel& level, World& world);
EditedLevel editedLevelOf(const World& world);

// The palette of a level: the eraser, the player, then every different block
// and monster of the level and of the collection's levels of the same kind
// (seen from the side, from above, or goal mode), at most MaxPieces in all.
constexpr int MaxPieces = 42;
std::vector<Piece> paletteOf(const World& level);

// The smallest level number with no level file, in the player's folder or
// among the shipped levels: where a level the player made is saved.
int32_t nextFreeLevelNumber();

// Opens the editor on the level being played, or again on the level as
// edited when a test play of it runs; says in a box when the level is no
// sprite level.
void openEditor(Shell& shell);

// The screens of assisted play that a key in play or in the menu opens, and
// a box of the menu below "Continue Game": one line each in the table of
// game/shell/assisted_screens.cpp.
bool openAssistedScreenByKey(Shell& shell, uint32_t key);
bool openAssistedScreenAt(Shell& shell, int x, int y);
void drawAssistedScreenBoxes(platform::Surface& surface);
// The table's entries, for the menu's keys: how many, and opening one.
int assistedScreenCount();
const char* assistedScreenLabel(int index);
void openAssistedScreen(Shell& shell, int index);

}  // namespace zandrix
