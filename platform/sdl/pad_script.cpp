/*
 * Follows a growing script file and turns its lines into SDL virtual joystick calls. Each
 * runPadScript call opens the file again, continues at the saved offset and hands whole lines to
 * carryOut, which finds pads by their number in the shared Script. endPadScript calls into SDL for
 * open pads, so it must run before SDL shuts down. Without the test hook the same three functions
 * are empty or hand the timeout back.
 */
#include "platform/sdl/pad_script.h"

#ifdef ZANDRIX_PAD_TEST_HOOK

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace platform::sdl {

namespace {

struct VirtualPad {
  int deviceIndex = -1;
  SDL_Joystick* joystick = nullptr;
};

struct Script {
  // Offset just after the last whole line taken; after a first line "attach\n" it is 7.
  std::streamoff readUpTo = 0;
  // Pad N sits at index N - 1. A detached pad keeps its entry with a null joystick, so the later
  // numbers do not shift.
  std::vector<VirtualPad> pads;
};

Script& script() {
  static Script s;
  return s;
}

const std::map<std::string, int>& buttonNames() {
  static const std::map<std::string, int> names = {
      {"south", SDL_CONTROLLER_BUTTON_A},         {"east", SDL_CONTROLLER_BUTTON_B},
      {"west", SDL_CONTROLLER_BUTTON_X},          {"north", SDL_CONTROLLER_BUTTON_Y},
      {"back", SDL_CONTROLLER_BUTTON_BACK},       {"start", SDL_CONTROLLER_BUTTON_START},
      {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},      {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
      {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},  {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
      {"leftshoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
      {"rightshoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
  };
  return names;
}

void attach() {
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Zandrix test pad";
  VirtualPad pad;
  pad.deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
  if (pad.deviceIndex >= 0) pad.joystick = SDL_JoystickOpen(pad.deviceIndex);
  // Stored even when attaching failed, so the script's numbering still counts this pad; later
  // commands for it are skipped because its joystick is null.
  script().pads.push_back(pad);
}

void detach(VirtualPad& pad) {
  if (pad.joystick == nullptr) return;
  // The instance id must be read before the close, which ends the use of the joystick pointer.
  const SDL_JoystickID id = SDL_JoystickInstanceID(pad.joystick);
  SDL_JoystickClose(pad.joystick);
  pad.joystick = nullptr;
  // The device index of an instance is found anew: others may have gone before.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
}

void carryOut(const std::string& line) {
  std::istringstream words(line);
  std::string first;
  words >> first;
  if (first == "attach") {
    attach();
    return;
  }
  // atoi gives 0 for a word that is no number, and the range check below then drops the line.
  const int number = std::atoi(first.c_str());
  std::vector<VirtualPad>& pads = script().pads;
  if (number < 1 || static_cast<size_t>(number) > pads.size()) return;
  VirtualPad& pad = pads[static_cast<size_t>(number - 1)];
  if (pad.joystick == nullptr) return;
  std::string command;
  words >> command;
  if (command == "press" || command == "release") {
    std::string name;
    words >> name;
    auto it = buttonNames().find(name);
    if (it != buttonNames().end()) SDL_JoystickSetVirtualButton(pad.joystick, it->second, command == "press");
  } else if (command == "stick") {
    int x = 0, y = 0;
    // Both values must be read before either axis is set, so an incomplete line does not move the
    // stick halfway.
    if (!(words >> x >> y)) return;
    SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
    SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
  } else if (command == "detach") {
    detach(pad);
  }
}

// The script's name, read once; the programs this one starts get the next name.
const std::string& scriptPath() {
  // The initialiser runs once and must not run again: it changes the variable it reads, so a
  // second reading would give the ".next" name.
  static const std::string path = [] {
    const char* value = std::getenv("ZANDRIX_TEST_PAD");
    std::string name = value != nullptr ? value : "";
    if (!name.empty()) SDL_setenv("ZANDRIX_TEST_PAD", (name + ".next").c_str(), 1);
    return name;
  }();
  return path;
}

}  // namespace

void runPadScript() {
  const std::string& path = scriptPath();
  if (path.empty()) return;
  std::ifstream file(path, std::ios::binary);
  if (!file) return;
  file.seekg(script().readUpTo);
  std::string line;
  // Only whole lines: a line still being written waits for the next call.
  while (std::getline(file, line) && !file.eof()) {
    // Saved before the line is carried out, so the next call starts behind it whatever the line
    // did.
    script().readUpTo = file.tellg();
    carryOut(line);
  }
}

int padScriptWait(int timeoutMs) {
  constexpr int Tick = 30;
  if (scriptPath().empty()) return timeoutMs;
  // A limit of -1 or 100 becomes 30, while 10 stays 10.
  return timeoutMs < 0 || timeoutMs > Tick ? Tick : timeoutMs;
}

void endPadScript() {
  // Pads already detached are passed over by detach. The read offset stays, so lines already
  // carried out are not played again.
  for (VirtualPad& pad : script().pads) detach(pad);
  script().pads.clear();
}

}  // namespace platform::sdl

#else

namespace platform::sdl {
void runPadScript() {}
int padScriptWait(int timeoutMs) { return timeoutMs; }
void endPadScript() {}
}  // namespace platform::sdl

#endif
