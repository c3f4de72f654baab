// The remapping screen: one row an action, its two keys, its two pad buttons
// and "defaults". A cell is chosen with a click (or a tap) or with the
// arrows and OK; the next key or pad button pressed is bound to it, so that
// binding one takes two inputs with the mouse and at most three from the
// screen's start with the keys. Delete, or a right click, clears a cell.
// The screen is left with Back or its "Back" box, but not while OK or Back
// has no key: a player could not find the way through the menus again.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "game/shell/bindings.h"
#include "game/shell/shell.h"
#include "platform/gui/pad_keys.h"
#include "platform/gui/text.h"
#include "platform/platform.h"

namespace zandrix {

namespace {

using platform::Colour;
using platform::InputEvent;
using platform::rgb;

constexpr Colour Backdrop = rgb(0, 130, 107);
constexpr Colour RowShade = rgb(0, 100, 82);
constexpr Colour CellFace = rgb(192, 192, 192);
constexpr Colour CellText = rgb(0, 0, 0);
constexpr Colour Waiting = rgb(255, 255, 255);
constexpr Colour Focus = rgb(255, 255, 0);
constexpr Colour White = rgb(255, 255, 255);
constexpr Colour TitleBar = rgb(0, 0, 255);

// The columns a row holds, left to right.
enum Column { Key1, Key2, Pad1, Pad2, Defaults, Columns };
constexpr int ColumnLeft[Columns] = {190, 290, 390, 480, 570};
constexpr int ColumnRight[Columns] = {285, 385, 475, 565, 636};
constexpr int CaptionLeft = 8;
constexpr int FirstRowTop = 46;
constexpr int RowPitch = 18;
constexpr int CellHeight = 16;
constexpr int Rows = static_cast<int>(ActionCount);
// The "Back" box under the rows, a row of its own for the keys.
constexpr int BackRow = Rows;
constexpr platform::Rect BackBox{270, 477, 374, 501};
constexpr platform::Rect TitleBox{100, 5, 544, 25};

constexpr uint32_t ShiftKey = 0x10;
constexpr uint32_t ControlKey = 0x11;
constexpr uint32_t AltKey = 0x12;

platform::Rect cellBox(int row, int column) {
  const int top = FirstRowTop + RowPitch * row;
  return {ColumnLeft[column], top, ColumnRight[column], top + CellHeight};
}

bool isPadColumn(int column) { return column == Pad1 || column == Pad2; }

class RemapScreen : public ScreenView {
 public:
  std::string name() const override { return "remap"; }

  void input(Shell& shell, const InputEvent& event) override {
    if (event.kind == InputEvent::Kind::KeyDown) {
      if (waiting_) {
        bindPressed(shell, event);
      } else {
        keyDown(shell, event);
      }
    } else if (event.kind == InputEvent::Kind::MouseDown) {
      click(shell, event);
    }
  }

  void draw(Shell& shell, platform::Surface& surface) override {
    surface.fillRect(0, 0, platform::ClientWidth, platform::ClientHeight, Backdrop);
    surface.fillRect(TitleBox.left, TitleBox.top, TitleBox.right, TitleBox.bottom, TitleBar);
    drawCentred(surface, {0, TitleBox.top, platform::ClientWidth, TitleBox.bottom}, platform::Font::System, White,
                "Keys and buttons");
    for (int row = 0; row < Rows; ++row) drawRow(shell, surface, row);
    drawBackBox(surface);
    drawCentred(surface, {0, 461, platform::ClientWidth, 475}, platform::Font::Small, White, prompt());
  }

 private:
  void drawCentred(platform::Surface& surface, platform::Rect box, platform::Font font, Colour colour,
                   std::string_view text) {
    platform::drawText(surface, font, (box.left + box.right) / 2, (box.top + box.bottom) / 2 +
                       platform::metrics(font).height / 2, platform::HAlign::Centre, platform::VAlign::Bottom,
                       colour, text);
  }

  std::string cellText(const Shell& shell, int row, int column) const {
    const ActionBinding& binding = shell.bindings.of(static_cast<Action>(row));
    if (waiting_ && row == row_ && column == column_) return isPadColumn(column) ? "press a button" : "press a key";
    switch (column) {
      case Key1:
      case Key2: return boundKeyName(binding.keys[column - Key1]);
      case Pad1:
      case Pad2: {
        const int button = binding.buttons[column - Pad1];
        return button == NoButton ? std::string()
                                  : std::string(platform::padButtonName(static_cast<platform::PadButton>(button)));
      }
      default: return "defaults";
    }
  }

  void drawRow(const Shell& shell, platform::Surface& surface, int row) {
    const platform::Rect first = cellBox(row, Key1);
    if (row == row_) surface.fillRect(0, first.top - 1, platform::ClientWidth, first.bottom + 1, RowShade);
    platform::drawText(surface, platform::Font::Small, CaptionLeft, first.bottom - 2, platform::HAlign::Left,
                       platform::VAlign::Bottom, White, actionCaption(static_cast<Action>(row)));
    for (int column = 0; column < Columns; ++column) {
      const platform::Rect box = cellBox(row, column);
      const bool chosen = row == row_ && column == column_;
      surface.fillRect(box.left, box.top, box.right, box.bottom, chosen && waiting_ ? Waiting : CellFace);
      if (chosen) frame(surface, box);
      drawCentred(surface, box, platform::Font::Small, CellText, cellText(shell, row, column));
    }
  }

  void drawBackBox(platform::Surface& surface) {
    surface.fillRect(BackBox.left, BackBox.top, BackBox.right, BackBox.bottom, CellFace);
    if (row_ == BackRow) frame(surface, BackBox);
    drawCentred(surface, BackBox, platform::Font::System, CellText, "Back");
  }

  static void frame(platform::Surface& surface, platform::Rect box) {
    const platform::Rect outer = box.inset(-2);
    surface.fillRect(outer.left, outer.top, outer.right, box.top, Focus);
    surface.fillRect(outer.left, box.bottom, outer.right, outer.bottom, Focus);
    surface.fillRect(outer.left, box.top, box.left, box.bottom, Focus);
    surface.fillRect(box.right, box.top, outer.right, box.bottom, Focus);
  }

  const char* prompt() const {
    if (*note_ != 0) return note_;
    if (waiting_) return "Press the key or button for the cell; a click leaves it as it was.";
    return "Choose a cell with a click or OK, then press its key or button. Delete clears one.";
  }

  bool is(const Shell& shell, const InputEvent& event, Action action) const {
    return matches(shell.bindings, event, action);
  }

  // The arrows always move over the cells, beside the player's own keys;
  // Enter and Esc stand in for OK and Back while those have no key.
  void keyDown(Shell& shell, const InputEvent& event) {
    note_ = "";
    const bool keyboard = pressedPadButton(event) == NoButton;
    const bool ok = is(shell, event, Action::Ok) ||
                    (keyboard && event.key == platform::vk::Return && unbound(shell.bindings, Action::Ok));
    const bool back = is(shell, event, Action::Back) ||
                      (keyboard && event.key == platform::vk::Escape && unbound(shell.bindings, Action::Back));
    if (is(shell, event, Action::Up) || (keyboard && event.key == platform::vk::Up)) {
      row_ = (row_ + Rows) % (Rows + 1);
    } else if (is(shell, event, Action::Down) || (keyboard && event.key == platform::vk::Down)) {
      row_ = (row_ + 1) % (Rows + 1);
    } else if (is(shell, event, Action::Left) || (keyboard && event.key == platform::vk::Left)) {
      column_ = (column_ + Columns - 1) % Columns;
    } else if (is(shell, event, Action::Right) || (keyboard && event.key == platform::vk::Right)) {
      column_ = (column_ + 1) % Columns;
    } else if (ok) {
      choose(shell);
      return;
    } else if (back) {
      leave(shell);
      return;
    } else if (keyboard && event.key == platform::vk::Delete && row_ < Rows) {
      clearCell(shell, row_, column_);
    } else {
      return;
    }
    redrawScreen(shell);
  }

  void choose(Shell& shell) {
    if (row_ == BackRow) {
      leave(shell);
      return;
    }
    if (column_ == Defaults) {
      restoreDefault(shell.bindings, static_cast<Action>(row_));
      keepBindings(shell);
    } else {
      waiting_ = true;
    }
    redrawScreen(shell);
  }

  // Any key binds a key cell, held with Control or not; Shift, Control and
  // Alt alone wait for the key they go with. A pad's button binds a pad
  // cell; the other device's input leaves the cell as it was.
  void bindPressed(Shell& shell, const InputEvent& event) {
    const Action action = static_cast<Action>(row_);
    const bool fromPad = pressedPadButton(event) != NoButton;
    if (!fromPad && (event.key == ShiftKey || event.key == ControlKey || event.key == AltKey)) return;
    waiting_ = false;
    if (isPadColumn(column_) && fromPad) {
      bindButton(shell.bindings, action, static_cast<size_t>(column_ - Pad1), pressedPadButton(event));
      keepBindings(shell);
    } else if (!isPadColumn(column_) && !fromPad && event.key != 0 && event.key <= 0xFF) {
      const bool control = (event.modifiers & platform::modifier::Control) != 0;
      bindKey(shell.bindings, action, static_cast<size_t>(column_ - Key1), BoundKey{event.key, control});
      keepBindings(shell);
    }
    redrawScreen(shell);
  }

  void clearCell(Shell& shell, int row, int column) {
    const Action action = static_cast<Action>(row);
    ActionBinding& binding = shell.bindings.of(action);
    if (column == Key1 || column == Key2) {
      binding.keys[column - Key1] = BoundKey{};
      if (binding.keys[0].key == 0) std::swap(binding.keys[0], binding.keys[1]);
    } else if (isPadColumn(column)) {
      binding.buttons[column - Pad1] = NoButton;
      if (binding.buttons[0] == NoButton) std::swap(binding.buttons[0], binding.buttons[1]);
    } else {
      return;
    }
    keepBindings(shell);
  }

  void click(Shell& shell, const InputEvent& event) {
    note_ = "";
    if (waiting_) {
      waiting_ = false;
      redrawScreen(shell);
      return;
    }
    if (BackBox.contains(event.x, event.y)) {
      row_ = BackRow;
      if (!event.rightButton) leave(shell);
      if (row_ == BackRow) redrawScreen(shell);
      return;
    }
    for (int row = 0; row < Rows; ++row) {
      for (int column = 0; column < Columns; ++column) {
        if (!cellBox(row, column).contains(event.x, event.y)) continue;
        row_ = row;
        column_ = column;
        if (event.rightButton) {
          clearCell(shell, row, column);
          redrawScreen(shell);
        } else {
          choose(shell);
        }
        return;
      }
    }
  }

  void leave(Shell& shell) {
    if (unbound(shell.bindings, Action::Ok) || unbound(shell.bindings, Action::Back)) {
      note_ = "Give OK and Back a key before you leave.";
      redrawScreen(shell);
      return;
    }
    closeScreen(shell);
  }

  int row_ = 0;
  int column_ = Key1;
  bool waiting_ = false;
  const char* note_ = "";
};

}  // namespace

void openRemapScreen(Shell& shell) { openScreen(shell, std::make_unique<RemapScreen>()); }

}  // namespace zandrix
