// The cheat and level dialog: nine rule switches, the editor switch, a wiped
// board and a jump to any level or to any level of the loaded pack.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "game/grid/grid.h"
#include "game/levels/levels.h"
#include "game/resources/resources.h"
#include "game/shell/shell.h"
#include "platform/platform.h"
#include "platform/gui/ui.h"

namespace zandrix {

namespace {

constexpr int FirstCheatBox = 1005;
constexpr int LastCheatBox = FirstCheatBox + Cheats::Count - 1;  // 1013
constexpr int LevelField = 1014;
constexpr int StartButton = 1015;
constexpr int SubLevelField = 1016;
constexpr int EditModeBox = 1017;
constexpr int OkButton = 1018;
constexpr int ClearLevelBox = 1019;

int32_t fieldValue(const platform::DialogHandle& dialog, int id) {
  return decimalFieldValue(dialog.text(id, platform::EditFieldLimit));
}

// A sub-level chosen here starts as a restart of that pack entry does, and
// with no key held.
void startPackEntry(World& world, int index) {
  world.clearKeys();
  world.subLevel = index;
  gridRestart(world);
}

class CheatDialogProcedure : public platform::DialogProcedure {
 public:
  explicit CheatDialogProcedure(Shell& shell) : shell_(shell), world_(shell.world) {}

  void onInit(platform::DialogHandle& dialog) override {
    for (int i = 0; i < Cheats::Count; ++i) {
      dialog.setChecked(FirstCheatBox + i, world_.cheats.at(i) != 0);
    }
    dialog.setChecked(EditModeBox, world_.editorTile >= 0);
  }

  void onCommand(platform::DialogHandle& dialog, int id) override {
    if (id >= FirstCheatBox && id <= LastCheatBox) {
      // Takes effect at once; Cancel does not undo it.
      world_.cheats.at(id - FirstCheatBox) = dialog.isChecked(id) ? 1 : 0;
      return;
    }
    switch (id) {
      case EditModeBox: world_.editorTile = dialog.isChecked(id) ? 0 : -1; break;
      case ClearLevelBox: clearLevel(dialog); break;
      case StartButton: start(dialog); break;
      case OkButton: ok(dialog); break;
      case platform::IdCancel: cancel(dialog); break;
      default: break;  // the dialog manager's IdOk among them
    }
  }

 private:
  // Unchecking, and any click outside grid mode, leaves the board alone.
  void clearLevel(const platform::DialogHandle& dialog) {
    if (world_.gridMode && dialog.isChecked(ClearLevelBox)) {
      clearBoardToBorder(world_);
      // The board is no longer the level file's: no replay can start from it.
      shell_.recorder.current.reset();
    }
  }

  // A positive sub-level wins over the level field; outside grid mode or
  // outside the pack it starts nothing and the dialog closes all the same.
  void start(platform::DialogHandle& dialog) {
    world_.subLevel = 0;
    int32_t subLevel = fieldValue(dialog, SubLevelField);
    if (subLevel > 0) {
      if (world_.gridMode && subLevel <= GridPackLevels) startPackEntry(world_, subLevel - 1);
      ok(dialog);
      return;
    }
    int32_t level = fieldValue(dialog, LevelField);
    if (level <= 0) return;
    world_.levelNumber = level;
    // The dialog stays open under the box of a level that cannot be loaded.
    loadLevelOrSayGameOver(shell_, level, [this, &dialog] { ok(dialog); });
  }

  void ok(platform::DialogHandle& dialog) {
    world_.paused = 0;
    world_.menuShown = 0;
    dialog.end(platform::IdOk);
    showMenuLeft(shell_);
  }

  void cancel(platform::DialogHandle& dialog) {
    dialog.end(platform::IdCancel);
    showMenu(shell_);
  }

  Shell& shell_;
  World& world_;
};

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int32_t decimalFieldValue(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && isBlank(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  // Saturates at the ends of the int range: a long row of digits must not
  // overflow into some small level number.
  constexpr int64_t limit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
  int64_t magnitude = 0;
  for (; at < text.size() && isDigit(text[at]); ++at) {
    magnitude = std::min<int64_t>(magnitude * 10 + (text[at] - '0'), limit);
  }
  if (negative) return static_cast<int32_t>(-magnitude);
  return static_cast<int32_t>(std::min<int64_t>(magnitude, limit - 1));
}

void openCheatDialog(Shell& shell) {
  showDialog(shell, cheatDialogTemplate(), std::make_shared<CheatDialogProcedure>(shell));
}

}  // namespace zandrix
