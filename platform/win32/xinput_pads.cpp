/*
 * Binds XInputGetState at run time and turns the states of the pad slots into key events. The
 * constructor keeps the first library that has the function and sets module_ and getState_
 * together; without them poll returns no events. Each poll fetches a slot's raw state, reduces it
 * to a PadState and passes it through pads_, whose events are joined in slot order.
 */
#include "platform/win32/xinput_pads.h"

#include <windows.h>
#include <xinput.h>

#include <optional>

namespace platform::win32 {

namespace {

// An empty slot is asked again once a second.
constexpr DWORD EmptySlotPeriodMs = 1000;

// From the system folder only: a library of that name beside the game or in
// the working folder is not ours to run.
HMODULE loadFromSystem(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const std::wstring path = std::wstring(folder, length) + L"\\" + name;
  return LoadLibraryW(path.c_str());
}

}  // namespace

XInputPads::XInputPads() {
  struct Library {
    const wchar_t* wide;
    const char* name;
  };
  static constexpr Library libraries[] = {{L"xinput1_4.dll", "xinput1_4.dll"},
                                          {L"xinput1_3.dll", "xinput1_3.dll"},
                                          {L"xinput9_1_0.dll", "xinput9_1_0.dll"}};
  for (const Library& library : libraries) {
    HMODULE module = loadFromSystem(library.wide);
    if (!module) continue;
    FARPROC function = GetProcAddress(module, "XInputGetState");
    if (!function) {
      FreeLibrary(module);
      continue;
    }
    module_ = module;
    getState_ = reinterpret_cast<GetState>(reinterpret_cast<void*>(function));
    library_ = library.name;
    return;
  }
}

XInputPads::~XInputPads() {
  if (module_) FreeLibrary(static_cast<HMODULE>(module_));
}

std::vector<InputEvent> XInputPads::poll(PadTarget target, bool inFront) {
  std::vector<InputEvent> out;
  if (!getState_) return out;
  const DWORD now = GetTickCount();
  // Unsigned subtraction stays right when the millisecond count wraps: from 0xFFFFFF00 to
  // 0x00000300 is 0x400, or 1024 ms, so empty slots are due. askedEmpty_ makes the first poll ask
  // every slot.
  const bool askEmpty = !askedEmpty_ || now - lastEmptyAsk_ >= EmptySlotPeriodMs;
  if (askEmpty) {
    askedEmpty_ = true;
    lastEmptyAsk_ = now;
  }
  for (DWORD slot = 0; slot < connected_.size(); ++slot) {
    if (!connected_[slot] && !askEmpty) continue;
    XINPUT_STATE state{};
    connected_[slot] = getState_(slot, &state) == ERROR_SUCCESS;
    std::optional<PadState> reading;
    if (connected_[slot]) {
      reading = inFront ? padStateOfXInput(state.Gamepad.wButtons, state.Gamepad.sThumbLX,
                                           state.Gamepad.sThumbLY)
                        : PadState{};
    }
    // A pad just unplugged still counts as connected from the last poll, so it is asked at once
    // and arrives here as an empty reading.
    std::vector<InputEvent> events = pads_.reading(static_cast<int>(slot), reading, target);
    out.insert(out.end(), events.begin(), events.end());
  }
  return out;
}

}  // namespace platform::win32
