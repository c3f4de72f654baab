// A stand-in for the system's xinput1_4.dll, for the real-window tests under
// wine: its pads are what a text file says, read again on every call, so that
// a test plugs pads in, presses their buttons and pulls them out by writing
// the file. The file is named by ZANDRIX_STAND_IN_PADS; each line is
//   SLOT BUTTONS THUMB-X THUMB-Y
// (BUTTONS in hex, as XINPUT_GAMEPAD's wButtons; the thumbs in XInput's own
// range and direction). A slot without a line has no pad.
#include <windows.h>
#include <xinput.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The file's text, at most a page of it; empty when there is none.
int readPads(char* text, int size) {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"ZANDRIX_STAND_IN_PADS", path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 0;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD got = 0;
  if (!ReadFile(file, text, static_cast<DWORD>(size - 1), &got, nullptr)) got = 0;
  CloseHandle(file);
  text[got] = '\0';
  return static_cast<int>(got);
}

}  // namespace

extern "C" __declspec(dllexport) DWORD WINAPI XInputGetState(DWORD slot, XINPUT_STATE* state) {
  if (!state) return ERROR_BAD_ARGUMENTS;
  char text[4096];
  readPads(text, sizeof text);
  for (char* line = text; *line != '\0';) {
    char* end = line;
    while (*end != '\0' && *end != '\n') ++end;
    const bool last = *end == '\0';
    *end = '\0';
    unsigned number = 0, buttons = 0;
    int x = 0, y = 0;
    if (std::sscanf(line, "%u %x %d %d", &number, &buttons, &x, &y) == 4 && number == slot) {
      ZeroMemory(state, sizeof *state);
      state->Gamepad.wButtons = static_cast<WORD>(buttons);
      state->Gamepad.sThumbLX = static_cast<SHORT>(x);
      state->Gamepad.sThumbLY = static_cast<SHORT>(y);
      return ERROR_SUCCESS;
    }
    if (last) break;
    line = end + 1;
  }
  return ERROR_DEVICE_NOT_CONNECTED;
}
