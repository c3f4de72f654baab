// Dialog 104, "Cheat codes...": the cheat switches, the editor switch and the
// level selection.
#include "game/resources/resources.h"

namespace zandrix {

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::TextAlign;

// Members not listed here, such as align and tabStop, keep the defaults that ControlTemplate gives
// them.
ControlTemplate checkBox(int id, const char* text, int x, int y, int width, int height) {
  return ControlTemplate{id, ControlKind::CheckBox, text, x, y, width, height};
}

// Takes no caption: the label beside a field is a separate rightText control.
ControlTemplate editField(int id, int x, int y, int width, int height) {
  return ControlTemplate{id, ControlKind::EditField, "", x, y, width, height};
}

ControlTemplate pushButton(int id, const char* text, int x, int y, int width, int height) {
  return ControlTemplate{id, ControlKind::PushButton, text, x, y, width, height};
}

// Texts and the group box take no focus.
ControlTemplate groupBox(const char* text, int x, int y, int width, int height) {
  // The id -1 is shared by the group box and both labels, so it cannot single out one of them.
  ControlTemplate control{-1, ControlKind::GroupBox, text, x, y, width, height};
  control.tabStop = false;
  return control;
}

ControlTemplate rightText(const char* text, int x, int y, int width, int height) {
  ControlTemplate control{-1, ControlKind::StaticText, text, x, y, width, height};
  // Labels of different length end at the same edge: 155 + 39 = 194, three units before the edit
  // fields at 197.
  control.align = TextAlign::Right;
  control.tabStop = false;
  return control;
}

platform::DialogTemplate buildCheatDialog() {
  platform::DialogTemplate dialog;
  dialog.caption = "Cheat codes...";
  // Leaves a margin of three units: the group box and the Ok button end at 243, and Ok ends at 114
  // of the height 117.
  dialog.width = 246;
  dialog.height = 117;
  // Ids 1005 to 1019 each occur once. The left column steps by its row height of 10, so rows touch
  // without overlapping.
  dialog.controls = {
      checkBox(1005, "Static Object No Gravity", 3, 3, 92, 10),
      checkBox(1006, "Monsters No Gravity", 3, 13, 79, 10),
      checkBox(1007, "Player No Gravity", 3, 23, 71, 10),
      checkBox(1008, "Monsters No Dead", 3, 33, 76, 10),
      checkBox(1009, "Player No Dead", 3, 43, 67, 10),
      checkBox(1010, "Monsters No Clip", 3, 53, 70, 10),
      checkBox(1011, "Player No Clip", 3, 63, 60, 10),
      checkBox(1012, "No Limit Bomb", 3, 73, 63, 10),
      checkBox(1013, "No Limit Patrons", 3, 83, 68, 10),
      groupBox("Select Level :", 119, 3, 124, 88),
      editField(1014, 197, 12, 40, 14),
      pushButton(1015, "Start...", 189, 73, 50, 14),
      editField(1016, 197, 28, 40, 14),
      rightText("Sub Level :", 155, 31, 39, 8),
      checkBox(1017, "Edit Mode", 135, 48, 47, 8),
      pushButton(1018, "Ok", 193, 100, 50, 14),
      rightText("Level :", 155, 15, 39, 8),
      checkBox(1019, "Clear Level", 188, 48, 49, 8),
  };
  return dialog;
}

}  // namespace

const platform::DialogTemplate& cheatDialogTemplate() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and every call yields the same object.
  static const platform::DialogTemplate dialog = buildCheatDialog();
  return dialog;
}

}  // namespace zandrix
