// Looks at the windows of a running Zandrix from outside, as the tests under
// wine need it: the client size, the texts of a message box, whether every
// control of a dialog template stands where the dialog manager should have
// put it, a button click, and the end of a program.
//
//   window-probe client TITLE           prints WIDTHxHEIGHT of the client area
//   window-probe texts TITLE            prints the text of each child control
//   window-probe dialog TITLE cheat|launcher
//                                       checks the controls against the template
//   window-probe units TITLE cheat|launcher
//                                       prints the dialog's size and base units
//   window-probe click TITLE ID         clicks the push button with that id
//   window-probe end TITLE              ends the program owning the window
//   window-probe frame TITLE            prints WIDTHxHEIGHT+LEFT+TOP of the whole
//                                       window and whether it has a caption
//   window-probe xinput                 prints the XInput library the game would
//                                       load, or "none"
//
// A window is found by its exact title among the visible top-level windows.
// Exit status 0 when done, 1 when a check fails, 2 when there is no window.
#include <windows.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/resources/resources.h"
#include "launcher/launcher.h"
#include "platform/win32/dialog_template.h"
#include "platform/files/windows/wide.h"
#include "platform/win32/xinput_pads.h"

namespace {

using platform::windows::narrow;
using platform::windows::widen;

struct Search {
  std::wstring title;
  HWND found = nullptr;
};

BOOL CALLBACK matchTitle(HWND window, LPARAM state) {
  auto* search = reinterpret_cast<Search*>(state);
  wchar_t title[512];
  const int length = GetWindowTextW(window, title, 512);
  if (IsWindowVisible(window) && search->title == std::wstring(title, static_cast<size_t>(length))) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND findWindow(const std::string& title) {
  Search search{widen(title)};
  EnumWindows(matchTitle, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string textOf(HWND window) {
  wchar_t text[1024];
  const int length = GetWindowTextW(window, text, 1024);
  return narrow(std::wstring(text, static_cast<size_t>(std::max(length, 0))));
}

std::string classOf(HWND window) {
  wchar_t name[256];
  const int length = GetClassNameW(window, name, 256);
  return narrow(std::wstring(name, static_cast<size_t>(std::max(length, 0))));
}

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

int printClient(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  std::printf("%ldx%ld\n", client.right, client.bottom);
  return 0;
}

BOOL CALLBACK printChild(HWND child, LPARAM) {
  std::printf("%s %d \"%s\"\n", classOf(child).c_str(), GetDlgCtrlID(child), escaped(textOf(child)).c_str());
  return TRUE;
}

int printTexts(HWND window) {
  EnumChildWindows(window, printChild, 0);
  return 0;
}

RECT childRect(HWND dialog, HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

struct Expected {
  const char* className;
  LONG typeStyle;  // the low four style bits of a button, or -1
};

Expected expectedFor(const platform::ControlTemplate& control) {
  using platform::ControlKind;
  switch (control.kind) {
    case ControlKind::CheckBox: return {"Button", BS_AUTOCHECKBOX};
    case ControlKind::EditField: return {"Edit", -1};
    case ControlKind::PushButton: return {"Button", control.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON};
    case ControlKind::GroupBox: return {"Button", BS_GROUPBOX};
    case ControlKind::StaticText: return {"Static", -1};
    case ControlKind::Picture: return {"Static", -1};
  }
  return {"Static", -1};
}

struct TextSearch {
  std::string text;
  HWND found = nullptr;
};

BOOL CALLBACK matchChildText(HWND child, LPARAM state) {
  auto* search = reinterpret_cast<TextSearch*>(state);
  if (textOf(child) == search->text) {
    search->found = child;
    return FALSE;
  }
  return TRUE;
}

HWND controlFor(HWND dialog, const platform::ControlTemplate& control, size_t index) {
  const int id = platform::win32::systemControlId(control, index);
  if (id != 0xFFFF) return GetDlgItem(dialog, id);
  TextSearch search{control.text};
  EnumChildWindows(dialog, matchChildText, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// One line per control; false when any is missing or out of place.
bool checkControl(HWND dialog, HWND units, const platform::ControlTemplate& control, size_t index) {
  std::string name = control.text;
  if (name.empty()) name.append("#").append(std::to_string(control.id));
  HWND child = controlFor(dialog, control, index);
  if (!child) {
    std::printf("missing: %s\n", name.c_str());
    return false;
  }
  bool ok = true;
  const Expected expected = expectedFor(control);
  if (classOf(child) != expected.className) {
    std::printf("wrong class: %s is %s\n", name.c_str(), classOf(child).c_str());
    ok = false;
  }
  if (expected.typeStyle >= 0 && (GetWindowLongW(child, GWL_STYLE) & 0x0F) != expected.typeStyle) {
    std::printf("wrong style: %s\n", name.c_str());
    ok = false;
  }
  if (control.kind != platform::ControlKind::EditField &&
      control.kind != platform::ControlKind::Picture && textOf(child) != control.text) {
    std::printf("wrong text: %s reads \"%s\"\n", name.c_str(), textOf(child).c_str());
    ok = false;
  }
  // The dialog manager maps a control's origin and its size each on its own.
  RECT origin{control.x, control.y, 0, 0};
  RECT size{0, 0, control.width, control.height};
  MapDialogRect(units, &origin);
  MapDialogRect(units, &size);
  const RECT expectedRect{origin.left, origin.top, origin.left + size.right, origin.top + size.bottom};
  const RECT actual = childRect(dialog, child);
  if (std::memcmp(&expectedRect, &actual, sizeof actual) != 0) {
    std::printf("misplaced: %s at %ld,%ld %ldx%ld, not %ld,%ld %ldx%ld\n", name.c_str(), actual.left,
                actual.top, actual.right - actual.left, actual.bottom - actual.top, expectedRect.left,
                expectedRect.top, expectedRect.right - expectedRect.left,
                expectedRect.bottom - expectedRect.top);
    ok = false;
  }
  if (ok) std::printf("ok: %s\n", name.c_str());
  return ok;
}

INT_PTR CALLBACK quietDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The same template made into a hidden dialog of our own: dialog units map
// only within the process that owns the dialog, and this one's mapping is the
// system's for that template.
HWND unitsDialogFor(const platform::DialogTemplate& dialogTemplate, bool ownWindow) {
  std::vector<uint32_t> bytes = platform::win32::buildDialogTemplate(dialogTemplate, ownWindow);
  bytes[0] &= ~static_cast<uint32_t>(WS_VISIBLE);
  return CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                    reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), nullptr,
                                    quietDialog, 0);
}

int checkDialog(HWND dialog, const std::string& which) {
  const bool launcher = which == "launcher";
  const platform::DialogTemplate& dialogTemplate =
      launcher ? zandrix::launcherDialogTemplate() : zandrix::cheatDialogTemplate();
  HWND units = unitsDialogFor(dialogTemplate, launcher);
  if (!units) {
    std::printf("the template makes no dialog here\n");
    return 1;
  }
  bool ok = true;
  for (size_t i = 0; i < dialogTemplate.controls.size(); ++i) {
    ok = checkControl(dialog, units, dialogTemplate.controls[i], i) && ok;
  }
  RECT client{};
  GetClientRect(dialog, &client);
  RECT expected{0, 0, dialogTemplate.width, dialogTemplate.height};
  MapDialogRect(units, &expected);
  if (client.right != expected.right || client.bottom != expected.bottom) {
    std::printf("dialog size %ldx%ld, not %ldx%ld\n", client.right, client.bottom, expected.right,
                expected.bottom);
    ok = false;
  }
  DestroyWindow(units);
  return ok ? 0 : 1;
}

int printUnits(HWND dialog, const std::string& which) {
  const bool launcher = which == "launcher";
  HWND units = unitsDialogFor(launcher ? zandrix::launcherDialogTemplate() : zandrix::cheatDialogTemplate(),
                              launcher);
  RECT base{0, 0, 4, 8};
  if (units) MapDialogRect(units, &base);
  if (units) DestroyWindow(units);
  RECT client{};
  GetClientRect(dialog, &client);
  RECT frame{};
  GetWindowRect(dialog, &frame);
  std::printf("base units %ldx%ld, client %ldx%ld, window %ldx%ld\n", base.right, base.bottom,
              client.right, client.bottom, frame.right - frame.left, frame.bottom - frame.top);
  return 0;
}

int clickButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (!button) return 1;
  PostMessageW(button, BM_CLICK, 0, 0);
  return 0;
}

int printFrame(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  const bool caption = (GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
  std::printf("%ldx%ld+%ld+%ld %s\n", frame.right - frame.left, frame.bottom - frame.top, frame.left,
              frame.top, caption ? "caption" : "no-caption");
  return 0;
}

int endProgram(HWND window) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId);
  if (!process) return 1;
  const bool ended = TerminateProcess(process, 0) && WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "xinput") == 0) {
    const platform::win32::XInputPads pads;
    std::printf("%s\n", pads.available() ? pads.library().c_str() : "none");
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: window-probe client|texts|dialog|units|click|end|frame TITLE [ARG] | xinput\n");
    return 2;
  }
  const std::string command = argv[1];
  HWND window = findWindow(argv[2]);
  if (!window) {
    std::fprintf(stderr, "window-probe: no window titled \"%s\"\n", argv[2]);
    return 2;
  }
  if (command == "client") return printClient(window);
  if (command == "texts") return printTexts(window);
  if (command == "units" && argc > 3) return printUnits(window, argv[3]);
  if (command == "end") return endProgram(window);
  if (command == "frame") return printFrame(window);
  if (command == "dialog" && argc > 3) return checkDialog(window, argv[3]);
  if (command == "click" && argc > 3) return clickButton(window, std::atoi(argv[3]));
  std::fprintf(stderr, "window-probe: unknown command %s\n", argv[1]);
  return 2;
}
