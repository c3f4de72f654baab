// A dialog template in the system's in-memory form (DLGTEMPLATE and its
// DLGITEMTEMPLATEs), built from the same control tables the layer's own
// dialogs are drawn from.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gui/ui.h"

namespace platform::win32 {

// The control id a template control gets in the system's dialog: its own,
// the static id 0xFFFF for a text without one, and one of ours for a picture
// without one (it is drawn by the owner, who must tell them apart).
int systemControlId(const ControlTemplate& control, size_t index);
constexpr int FirstPictureId = 0x7000;

// The template's bytes, DWORD-aligned as DialogBoxIndirect requires.
// `ownWindow`: a dialog with no owner, shown at once with a taskbar button
// (the launcher); otherwise a modal dialog of its owner. Both are centred on
// the screen.
std::vector<uint32_t> buildDialogTemplate(const DialogTemplate& dialog, bool ownWindow);

}  // namespace platform::win32
