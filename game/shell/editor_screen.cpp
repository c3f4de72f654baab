// The level editor's screen: the level as it will play, a grid and a frame
// over it, and a bar below with the piece placed and the editor's buttons;
// the palette of pieces opens over the level. Mouse, keyboard, pad (its
// keys) and touch (its clicks) do everything.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/levels/levels.h"
#include "game/render/render.h"
#include "game/shell/editor.h"
#include "game/shell/shell.h"
#include "game/world/layout.h"
#include "game/xsb/xsb.h"
#include "platform/files/files.h"
#include "platform/gui/keys.h"

namespace zandrix {

namespace {

using platform::InputEvent;

constexpr int Columns = PlayWidth / 32;
constexpr int Rows = PlayHeight / 32;
constexpr int SystemFont = 1;
// Centred and Baseline may share a value because they go to different arguments of textStyle.
constexpr int AlignLeft = 0, Centred = 1, Baseline = 1;

// The bar below the level, where the status line stands in play.
constexpr int BarTop = 482;
constexpr int BarBottom = 503;
constexpr Rect PieceShown{2, BarTop, 192, BarBottom};

struct ButtonPlace {
  EditorButton button;
  const char* label;
  int left;
  int right;
};
// The session's button number is an index into this table, and Left and Right step through it, so
// the entries must stand from left to right as on the screen. Their ranges must not overlap, since
// buttonAt takes the first that fits.
constexpr ButtonPlace Buttons[EditorButtonCount] = {
    {EditorButton::Pieces, "Pieces...", 196, 276}, {EditorButton::Undo, "Undo", 280, 336},
    {EditorButton::Redo, "Redo", 340, 396},        {EditorButton::TestPlay, "Test play", 400, 484},
    {EditorButton::Save, "Save", 488, 548},        {EditorButton::Back, "Back", 552, 640},
};

// The palette over the level: six pieces a row, each its picture above its name.
constexpr Rect Panel{16, 12, 628, 470};
constexpr int PanelColumns = 6;
constexpr Rect EmptyButton{Panel.l + 12, Panel.b - 30, Panel.l + 172, Panel.b - 8};
// Six columns of 100 from 28 end at 628, the panel's right edge. The 42 pieces of MaxPieces fill
// seven rows, ending at 40 + 7 * 54 = 418, above the button at 440. An eighth row would reach 472
// and run into it.
constexpr int PanelLeft = 28, PanelTop = 40, PanelPitchX = 100, PanelPitchY = 54;

constexpr const char* Caption = "Zandrix...";
// The keys named here are those handled in EditorScreen::key, so the two must change together.
constexpr const char* HelpText =
    "Level editor\n\n"
    "Click a cell, or press Enter, to place the piece shown below the level; a right click "
    "or Delete clears the cell. The arrows move the frame, down to the buttons too.\n"
    "Tab takes the next piece, P shows them all; N empties the level to make one afresh. Ctrl+Z or "
    "Backspace undoes, Ctrl+Y redoes.\n"
    "T plays the level as it stands, and E (or the menu) comes back to it; S saves it as a "
    "level of your own; Esc leaves the editor.";

// Swaps the lowest and third bytes and drops the top one: 0xFF112233 becomes 0x332211.
platform::Colour screenColour(uint32_t pixel) {
  return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}

// A picture drawn at 1/scale of its size, its top-left corner at (x, y).
void drawPicture(platform::Surface& surface, const Picture& picture, int x, int y, int scale = 1) {
  // Takes every scale-th pixel without blending, so scale 2 makes a 16 x 16 picture. Pixels that
  // are not opaque are skipped and leave the ground showing.
  for (int c = 0; c < 32; c += scale) {
    for (int r = 0; r < 32; r += scale) {
      const uint32_t pixel = picture.pixel(c, r);
      if (isOpaque(pixel)) surface.setPixel(x + c / scale, y + r / scale, screenColour(pixel));
    }
  }
}

// Every kind but a block is taken from its actor. The eraser has no picture of its own, so
// drawPiece must catch it before coming here.
const Picture& pictureOf(const Piece& piece) {
  return piece.kind == Piece::Kind::Block ? piece.block.image : piece.actor.animations[0].picture(0);
}

// The eraser's picture: a red cross.
void drawEraser(platform::Surface& surface, int x, int y, int size) {
  // Each diagonal is two pixels thick, the second one row lower. The min keeps the last step
  // inside the square: at size 16, k = 15 and w = 1 would otherwise fall on row 16.
  for (int k = 0; k < size; ++k) {
    for (int w = 0; w < 2; ++w) {
      surface.setPixel(x + k, y + std::min(size - 1, k + w), 0xD02020);
      surface.setPixel(x + size - 1 - k, y + std::min(size - 1, k + w), 0xD02020);
    }
  }
}

void drawPiece(platform::Surface& surface, const Piece& piece, int x, int y, int scale) {
  if (piece.kind == Piece::Kind::Eraser) {
    drawEraser(surface, x, y, 32 / scale);
  } else {
    drawPicture(surface, pictureOf(piece), x, y, scale);
  }
}

// The four strips lie inside the rectangle, so a caller that wants the frame around something
// passes a rectangle already widened by the frame's width.
void frame(platform::Surface& surface, int l, int t, int r, int b, int width, platform::Colour colour) {
  surface.fillRect(l, t, r, t + width, colour);
  surface.fillRect(l, b - width, r, b, colour);
  surface.fillRect(l, t, l + width, b, colour);
  surface.fillRect(r - width, t, r, b, colour);
}

// Every other pixel is set, so the level shows through the dotted lines. The loops start at 1
// because the outer edges need no line.
void drawGrid(platform::Surface& surface) {
  for (int c = 1; c < Columns; ++c) {
    for (int y = 0; y < PlayHeight; y += 2) surface.setPixel(c * 32, y, 0x909090);
  }
  for (int r = 1; r < Rows; ++r) {
    for (int x = 0; x < PlayWidth; x += 2) surface.setPixel(x, r * 32, 0x909090);
  }
}

// Only decides the shade of the label. A press on a grey button still reaches undoEdit or
// redoEdit, which find their list empty and do nothing.
bool buttonAvailable(const EditorSession& session, EditorButton button) {
  if (button == EditorButton::Undo) return !session.undo.empty();
  if (button == EditorButton::Redo) return !session.redo.empty();
  return true;
}

void drawBar(platform::Surface& surface, const EditorSession& session) {
  fillRect(surface, 0, PlayHeight + 1, layout::Window.r, layout::StatusBottom, layout::Grey, layout::Grey,
           layout::Grey);
  // The piece must be a valid index here. What sets it keeps it in range, and the palette has at
  // least the eraser, so 0 can serve as a fallback.
  const Piece& piece = session.palette[static_cast<size_t>(session.piece)];
  drawFrame3D(surface, PieceShown.l, PieceShown.t, PieceShown.r, PieceShown.b, 1);
  drawPiece(surface, piece, PieceShown.l + 3, PieceShown.t + 3, 2);
  drawText(surface, textStyle(SystemFont, AlignLeft, Baseline, 0, 0, 0), PieceShown.l + 24, PieceShown.t, PieceShown.r, PieceShown.b, piece.name);
  for (const ButtonPlace& place : Buttons) {
    drawFrame3D(surface, place.left, BarTop, place.right, BarBottom, 0);
    const int shade = buttonAvailable(session, place.button) ? 0 : layout::DimGrey;
    drawText(surface, textStyle(SystemFont, Centred, Baseline, shade, shade, shade), place.left, BarTop, place.right, BarBottom, place.label);
  }
  // While the palette is open the keys work there, so the bar shows no frame even if the keys will
  // return to it.
  if (session.onBar && !session.piecesShown) {
    const ButtonPlace& place = Buttons[session.button];
    frame(surface, place.left - 2, BarTop - 2, place.right + 2, BarBottom + 2, 2, 0xFFFF00);
  }
}

void drawPanel(platform::Surface& surface, const EditorSession& session) {
  fillRect(surface, Panel.l, Panel.t, Panel.r, Panel.b, layout::Grey, layout::Grey, layout::Grey);
  drawFrame3D(surface, Panel.l, Panel.t, Panel.r, Panel.b, 0);
  fillRect(surface, Panel.l + 3, Panel.t + 3, Panel.r - 3, Panel.t + 23, 0, 0, 128);
  drawText(surface, textStyle(SystemFont, Centred, Baseline, 255, 255, 255), Panel.l, Panel.t + 3, Panel.r, Panel.t + 23, "Pieces: click one, or choose with the arrows and Enter");
  for (size_t i = 0; i < session.palette.size(); ++i) {
    // Pieces run row by row: entry 8 stands in column 2 of row 1, at x = 28 + 200 = 228 and y = 40
    // + 54 = 94. pieceAt turns this sum round and must keep to the same measures.
    const int x = PanelLeft + static_cast<int>(i % PanelColumns) * PanelPitchX;
    const int y = PanelTop + static_cast<int>(i / PanelColumns) * PanelPitchY;
    // The white ground marks the piece now being placed and the yellow frame the one the keys
    // stand on. They differ from the first arrow key until Enter makes the choice.
    const bool chosen = static_cast<int>(i) == session.piece;
    if (chosen) fillRect(surface, x, y, x + PanelPitchX - 8, y + PanelPitchY - 6, 255, 255, 255);
    drawPiece(surface, session.palette[i], x + (PanelPitchX - 8 - 32) / 2, y + 3, 1);
    drawText(surface, textStyle(SystemFont, Centred, Baseline, 0, 0, 0), x, y + 35, x + PanelPitchX - 8, y + PanelPitchY - 4, session.palette[i].name);
    if (static_cast<int>(i) == session.pieceFocus) {
      frame(surface, x - 2, y - 2, x + PanelPitchX - 6, y + PanelPitchY - 4, 2, 0xFFFF00);
    }
  }
  drawFrame3D(surface, EmptyButton.l, EmptyButton.t, EmptyButton.r, EmptyButton.b, 0);
  // A focus equal to the palette's size is no piece but the button that empties the level.
  if (session.pieceFocus == static_cast<int>(session.palette.size())) {
    frame(surface, EmptyButton.l - 3, EmptyButton.t - 3, EmptyButton.r + 3, EmptyButton.b + 3, 2, 0xFFFF00);
  }
  drawText(surface, textStyle(SystemFont, Centred, Baseline, 0, 0, 0), EmptyButton.l, EmptyButton.t, EmptyButton.r, EmptyButton.b, "Empty the level (N)");
  drawText(surface, textStyle(SystemFont, Centred, Baseline, 0, 0, 0), EmptyButton.r, Panel.b - 30, Panel.r, Panel.b - 8, "Esc goes back to the level; F1 tells every key.");
}

int pieceAt(const EditorSession& session, int x, int y) {
  // Without this test a point a little left of or above the pieces would count as column or row 0,
  // because integer division rounds toward zero.
  if (x < PanelLeft || y < PanelTop) return -1;
  const int column = (x - PanelLeft) / PanelPitchX, row = (y - PanelTop) / PanelPitchY;
  // A point right of the last column would otherwise give the first piece of the next row.
  if (column >= PanelColumns) return -1;
  const int index = row * PanelColumns + column;
  return index < static_cast<int>(session.palette.size()) ? index : -1;
}

// Tests x alone, both edges included; the caller has already made sure that y is on the bar. The
// gaps between buttons give -1.
int buttonAt(int x) {
  for (int i = 0; i < EditorButtonCount; ++i) {
    if (x >= Buttons[i].left && x <= Buttons[i].right) return i;
  }
  return -1;
}

// The first piece that is a block: what the editor places first.
int firstBlockPiece(const std::vector<Piece>& palette) {
  // Passes over the eraser, the player and the monsters that stand ahead of the blocks. With no
  // block at all the answer is 0, the eraser.
  for (size_t i = 0; i < palette.size(); ++i) {
    if (palette[i].kind == Piece::Kind::Block) return static_cast<int>(i);
  }
  return 0;
}

// The kind is tested as well, because a level loaded without a player has some other actor first,
// if it has any.
bool hasPlayer(const EditedLevel& level) {
  return !level.actors.empty() && level.actors[0].kind == Player;
}

// Turns input into edits of the session and draws the result. Its handlers return true when the
// picture must be drawn again, and input() does that in one place. The session is shared with
// shell.editor, so it outlives this screen during a test play; only leave() gives it up.
class EditorScreen : public ScreenView {
 public:
  explicit EditorScreen(std::shared_ptr<EditorSession> session) : session_(std::move(session)) {}

  std::string name() const override { return "editor"; }

  void draw(Shell& /*shell*/, platform::Surface& surface) override {
    EditorSession& s = *session_;
    // The world is made at the first draw and then kept in the session, but its records are built
    // anew from the edited level each time. Nothing that drawing does to it can reach the level.
    if (!s.preview) s.preview = std::make_unique<World>();
    World& preview = *s.preview;
    buildEditedWorld(s.level, preview);
    preview.paused = 0;
    preview.menuShown = 0;
    leaveMenuRedraw(surface);
    composeFrame(surface, preview);
    // Later layers cover earlier ones: the grid lies over the level, the frame over the grid and
    // the palette over everything.
    drawGrid(surface);
    if (!s.onBar) frame(surface, s.column * 32, s.row * 32, s.column * 32 + 32, s.row * 32 + 32, 2, 0xFFFF00);
    drawBar(surface, s);
    if (s.piecesShown) drawPanel(surface, s);
  }

  void input(Shell& shell, const InputEvent& event) override {
    bool changed = false;
    switch (event.kind) {
      // With the palette open the same keys mean other things, so exactly one of the two handlers
      // sees each key.
      case InputEvent::Kind::KeyDown: changed = session_->piecesShown ? panelKey(event) : key(shell, event); break;
      case InputEvent::Kind::MouseDown: changed = mouseDown(shell, event); break;
      case InputEvent::Kind::MouseMove: changed = mouseMove(event); break;
      case InputEvent::Kind::MouseUp:
        // Releasing either button ends both strokes.
        session_->painting = session_->erasing = false;
        break;
      case InputEvent::Kind::KeyUp:
      case InputEvent::Kind::Character: break;
    }
    // The press may have put a box on top of this screen, and then it must not draw over it. Back
    // and TestPlay, which can close the screen, return false, so nothing more is done after them.
    if (changed && topScreen(shell) == this) redrawScreen(shell);
  }

 private:
  // The panel's keys go over the pieces and, after the last, onto the
  // button that empties the level.
  bool panelKey(const InputEvent& event) {
    EditorSession& s = *session_;
    const int count = static_cast<int>(s.palette.size());
    // One place more than there are pieces, for the button. Left from piece 0 wraps round to it,
    // and Right from it goes back to piece 0.
    const int places = count + 1;
    const bool pad = (event.modifiers & platform::modifier::Pad) != 0;
    switch (event.key) {
      case platform::vk::Left: s.pieceFocus = (s.pieceFocus + places - 1) % places; return true;
      case platform::vk::Right: s.pieceFocus = (s.pieceFocus + 1) % places; return true;
      case platform::vk::Up:
        // From the button, Up goes to the first piece of the last row: with 14 pieces, 13 / 6 * 6
        // = 12. From the first row it goes to piece 0.
        s.pieceFocus = s.pieceFocus == count ? (count - 1) / PanelColumns * PanelColumns
                                             : std::max(0, s.pieceFocus - PanelColumns);
        return true;
      // Steps past the last piece stop at the button: with 14 pieces, Down from 9 would give 15
      // and is held to 14.
      case platform::vk::Down: s.pieceFocus = std::min(count, s.pieceFocus + PanelColumns); return true;
      case platform::vk::Space:
        // A pad's East and West go back, as in the boxes.
        if (pad) {
          s.piecesShown = false;
          return true;
        }
        [[fallthrough]];
      case platform::vk::Return:
        // An already empty level makes emptyLevel return false, but that is ignored: the palette
        // closes either way and the screen must be drawn again.
        if (s.pieceFocus == count) {
          emptyLevel(s);
        } else {
          s.piece = s.pieceFocus;
        }
        s.piecesShown = false;
        return true;
      case 'N':
        emptyLevel(s);
        s.piecesShown = false;
        return true;
      case platform::vk::Escape:
      case 'P':
        s.piecesShown = false;
        return true;
      default: return false;
    }
  }

  bool key(Shell& shell, const InputEvent& event) {
    EditorSession& s = *session_;
    const bool control = (event.modifiers & platform::modifier::Control) != 0;
    const bool shift = (event.modifiers & platform::modifier::Shift) != 0;
    const bool pad = (event.modifiers & platform::modifier::Pad) != 0;
    switch (event.key) {
      // Leaving may close this screen and give up the session, so nothing may touch s after this
      // call.
      case platform::vk::Escape: press(shell, EditorButton::Back); return false;
      case platform::vk::F1: ask(shell, HelpText, Caption, platform::BoxButtons::Ok); return false;
      case platform::vk::Left: return moveFrame(-1, 0);
      case platform::vk::Right: return moveFrame(1, 0);
      case platform::vk::Up: return moveFrame(0, -1);
      case platform::vk::Down: return moveFrame(0, 1);
      case platform::vk::Space:
        // A pad's East and West clear the cell; the keyboard's Space places.
        if (pad) return s.onBar ? false : eraseCell(s, s.column, s.row);
        [[fallthrough]];
      case platform::vk::Return:
        // On the bar Enter presses the button under the frame, and the cell the frame left is not
        // changed.
        if (s.onBar) return press(shell, Buttons[s.button].button);
        placePiece(s, s.column, s.row);
        return true;
      case platform::vk::Delete: return !s.onBar && eraseCell(s, s.column, s.row);
      case platform::vk::Back: return undoEdit(s);
      case platform::vk::Tab: return takePiece(shift ? -1 : 1);
      case 'Z':
        if (!control) return false;
        // Ctrl+Shift+Z redoes, as Ctrl+Y does.
        return shift ? redoEdit(s) : undoEdit(s);
      case 'Y': return control && redoEdit(s);
      case 'P': return press(shell, EditorButton::Pieces);
      case 'N': return emptyLevel(s);
      case 'T': return press(shell, EditorButton::TestPlay);
      case 'S': return press(shell, EditorButton::Save);
      default: return false;
    }
  }

  bool takePiece(int step) {
    EditorSession& s = *session_;
    const int count = static_cast<int>(s.palette.size());
    // Adding count keeps the sum from going negative, as the remainder of a negative number is not
    // positive in C++: from entry 0, a step of -1 gives count - 1.
    s.piece = (s.piece + step + count) % count;
    return true;
  }

  // The frame goes over the cells and, below the last row, onto the buttons.
  bool moveFrame(int dx, int dy) {
    EditorSession& s = *session_;
    if (s.onBar) {
      // Column and row are kept while the keys are on the bar, so Up returns to the cell the frame
      // came from. Down does nothing there.
      if (dy < 0) {
        s.onBar = false;
      } else if (dx != 0) {
        s.button = (s.button + dx + EditorButtonCount) % EditorButtonCount;
      }
      return true;
    }
    if (dy > 0 && s.row == Rows - 1) {
      s.onBar = true;
      return true;
    }
    // The frame stops at the edges of the level, whereas the buttons of the bar wrap round.
    s.column = std::clamp(s.column + dx, 0, Columns - 1);
    s.row = std::clamp(s.row + dy, 0, Rows - 1);
    return true;
  }

  bool mouseDown(Shell& shell, const InputEvent& event) {
    EditorSession& s = *session_;
    // Any click closes the open palette, wherever it falls and with either button, but only a left
    // click chooses.
    if (s.piecesShown) {
      const bool empties = !event.rightButton && event.x >= EmptyButton.l && event.x <= EmptyButton.r &&
                           event.y >= EmptyButton.t && event.y <= EmptyButton.b;
      if (empties) emptyLevel(s);
      // A click on the empty button never picks a piece as well: its top at 440 gives row (440 -
      // 40) / 54 = 7, so index 42 or more, past the largest palette.
      const int index = pieceAt(s, event.x, event.y);
      if (index >= 0 && !event.rightButton) {
        s.piece = s.pieceFocus = index;
      }
      s.piecesShown = false;
      return true;
    }
    // The test comes before the division, which would turn a position just left of or above the
    // level into cell 0.
    if (event.x >= 0 && event.y >= 0 && event.x < PlayWidth && event.y < PlayHeight) {
      s.onBar = false;
      s.column = event.x / 32;
      s.row = event.y / 32;
      if (event.rightButton) {
        s.erasing = true;
        // The first cell is handled here, because mouseMove skips the cell the frame already
        // stands on.
        eraseCell(s, s.column, s.row);
      } else {
        s.painting = true;
        placePiece(s, s.column, s.row);
      }
      return true;
    }
    if (event.rightButton || event.y < BarTop || event.y > BarBottom) return false;
    if (event.x >= PieceShown.l && event.x <= PieceShown.r) return press(shell, EditorButton::Pieces);
    const int button = buttonAt(event.x);
    return button >= 0 && press(shell, Buttons[button].button);
  }

  // A held button paints (or clears) every cell the mouse passes over.
  bool mouseMove(const InputEvent& event) {
    EditorSession& s = *session_;
    // A stroke goes on only while a button is held over the level, and the palette stops it.
    if (!(s.painting || s.erasing) || s.piecesShown) return false;
    if (event.x < 0 || event.y < 0 || event.x >= PlayWidth || event.y >= PlayHeight) return false;
    const int column = event.x / 32, row = event.y / 32;
    // Within one cell there is nothing new to do, so the level and the screen are left alone until
    // the mouse enters another. Each cell changed makes its own undo entry: a stroke that changes
    // five cells takes five undos.
    if (column == s.column && row == s.row) return false;
    s.column = column;
    s.row = row;
    if (s.erasing) {
      eraseCell(s, column, row);
    } else {
      placePiece(s, column, row);
    }
    return true;
  }

  // True when the screen is to be drawn again.
  bool press(Shell& shell, EditorButton button) {
    EditorSession& s = *session_;
    switch (button) {
      case EditorButton::Pieces:
        s.piecesShown = true;
        // The palette opens with the keys on the piece in use, so Enter straight away changes
        // nothing.
        s.pieceFocus = s.piece;
        return true;
      case EditorButton::Undo: return undoEdit(s);
      case EditorButton::Redo: return redoEdit(s);
      case EditorButton::TestPlay: testPlay(shell); return false;
      case EditorButton::Save: save(shell); return true;
      case EditorButton::Back: back(shell); return false;
    }
    return false;
  }

  // What a level needs to be played or kept.
  bool playable(Shell& shell) {
    if (hasPlayer(session_->level) && !session_->level.blocks.empty()) return true;
    ask(shell, "A level needs the player's start and at least one block.", Caption, platform::BoxButtons::Ok);
    return false;
  }

  void testPlay(Shell& shell) {
    if (!playable(shell)) return;
    EditorSession& s = *session_;
    auto built = std::make_shared<World>();
    buildEditedWorld(s.level, *built);
    // The number is chosen once in a session, and later test plays put their level in the same
    // entry. A level already saved is tested under its saved number.
    if (s.testNumber == 0) {
      s.testNumber = s.savedAs ? s.savedAs : nextFreeLevelNumber();
      // Clear of the puzzles of an opened file, which are numbered too.
      while (shell.built.find(s.testNumber) && s.testNumber < SaveSlotLevel - 1) ++s.testNumber;
    }
    shell.built.levels[s.testNumber] = std::move(built);
    shell.world.levelNumber = s.testNumber;
    // The screen goes here, but s stays good because shell.editor holds the session too. For the
    // same reason the callback below captures the shell and not this screen.
    closeScreen(shell);
    loadLevelOrSayGameOver(shell, s.testNumber, [&shell] { leaveMenu(shell); });
  }

  void save(Shell& shell) {
    if (!playable(shell)) return;
    EditorSession& s = *session_;
    auto built = std::make_unique<World>();
    buildEditedWorld(s.level, *built);
    // Only the first save looks for a free number; later ones write over the same file.
    const int32_t number = s.savedAs ? s.savedAs : nextFreeLevelNumber();
    const std::string path = "levels\\" + std::to_string(number) + ".bin";
    // When writing fails, savedAs and changedSinceSave stay as they were, so leaving the editor
    // still asks about the changes.
    if (!writeLevelFile(*built, path)) {
      ask(shell, "The level could not be saved: " + platform::absolutePath(path) + " cannot be written.", Caption,
          platform::BoxButtons::Ok);
      return;
    }
    s.savedAs = number;
    s.changedSinceSave = false;
    ask(shell,
        "The level is saved as level " + std::to_string(number) + " of this collection, in your own folder:\n" +
            platform::absolutePath(path) + sharedPuzzle(*built, number),
        Caption, platform::BoxButtons::Ok);
  }

  // A goal-mode level that is a Sokoban puzzle is kept in the notation too,
  // beside the levels, as a file to hand to a friend; what the box adds.
  static std::string sharedPuzzle(World& built, int32_t number) {
    computeOpaqueBounds(built);
    std::string whyNot;
    const std::optional<xsb::Puzzle> puzzle = xsb::puzzleOf(built, "Level " + std::to_string(number), whyNot);
    // The reason is given only in goal mode, where a puzzle could be expected; for other levels
    // the box says nothing of it.
    if (!puzzle) return built.goalMode ? "\nIt is no Sokoban puzzle to share: " + whyNot + "." : std::string();
    const std::string file = "level-" + std::to_string(number) + ".xsb";
    // The level itself is already written by now, so a failure here only adds a line to the box
    // and does not undo the save. Any result but 0 is a failure.
    if (platform::replaceWholeFile(file, xsb::writePuzzles({*puzzle})) != 0) {
      return "\nThe puzzle to share could not be written: " + platform::absolutePath(file) + ".";
    }
    return "\nAs a Sokoban puzzle to share (zandrix --open FILE plays it):\n" + platform::absolutePath(file);
  }

  void back(Shell& shell) {
    // Undo and redo set this flag too, so going back by undo to exactly what was saved still
    // brings up the question.
    if (!session_->changedSinceSave) {
      leave(shell);
      return;
    }
    ask(shell, "Leave the editor ?\nThe changes that are not saved are lost.", Caption,
        platform::BoxButtons::YesNo, [this, &shell](platform::BoxAnswer answer) {
          if (answer == platform::BoxAnswer::Yes) leave(shell);
        });
  }

  // The level played before the editor comes back, as it stood, or from its
  // start once a test play has taken its place.
  void leave(Shell& shell) {
    // Taken into a local first: the next lines drop the shell's hold on the session and close this
    // screen, and the session's numbers are still needed after that.
    std::shared_ptr<EditorSession> session = std::move(session_);
    shell.editor.reset();
    // The tested level is taken out before the reload below, so its number no longer leads to it.
    if (session->testNumber != 0) shell.built.levels.erase(session->testNumber);
    closeScreen(shell);
    // Without a test play the shell's world was never replaced, and closing the screen is enough
    // to go on with it.
    if (session->testNumber != 0) {
      shell.world.levelNumber = session->number;
      loadLevelOrSayGameOver(shell, session->number, [&shell] { leaveMenu(shell); });
    }
  }

  // Empty once leave() has run; nothing may go through it after that.
  std::shared_ptr<EditorSession> session_;
};

}  // namespace

void openEditor(Shell& shell) {
  // A session is still there after a test play, so the editor opens with its level, undo list,
  // palette and frame as they were left.
  if (shell.editor) {
    openScreen(shell, std::make_unique<EditorScreen>(shell.editor));
    return;
  }
  const World& world = shell.world;
  if (world.gridMode) {
    ask(shell,
        "The level editor makes levels of the sprite world; a grid board is changed with the editor of "
        "\"Cheat codes...\".",
        Caption, platform::BoxButtons::Ok);
    return;
  }
  // The editor starts from the level as it is loaded, not as play has left it.
  auto start = std::make_unique<World>();
  // A level built in memory goes before a level file of the same number.
  const World* built = shell.built.find(world.levelNumber);
  const bool loaded = built ? !loadBuiltLevel(*start, *built).levelNotLoadable
                            : !loadLevel(*start, world.levelNumber).levelNotLoadable;
  // Grid mode is asked again, now of the level as loaded, since the test above looked only at the
  // world in play.
  if (!loaded || start->gridMode) {
    ask(shell, "The level editor opens on a level of the sprite world; this one cannot be read.", Caption,
        platform::BoxButtons::Ok);
    return;
  }
  auto session = std::make_shared<EditorSession>();
  session->level = editedLevelOf(*start);
  session->palette = paletteOf(*start);
  session->piece = firstBlockPiece(session->palette);
  // Kept apart because a test play overwrites the shell's level number, and leave() needs the
  // first one to load that level again.
  session->number = world.levelNumber;
  if (hasPlayer(session->level)) {
    // The frame starts on the player's cell. A start off the grid is rounded, x = 100 giving
    // column 3, and one outside the play area is held to the nearest edge.
    session->column = std::clamp(session->level.actors[0].x / 32, 0, Columns - 1);
    session->row = std::clamp(session->level.actors[0].y / 32, 0, Rows - 1);
  }
  // The shell must take its share before the next line moves the pointer into the screen and
  // leaves it empty here.
  shell.editor = session;
  openScreen(shell, std::make_unique<EditorScreen>(std::move(session)));
}

}  // namespace zandrix
