// The input script of a headless run: one command a line, read up front so
// that a mistake anywhere is reported before the game starts.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/ui.h"

namespace platform::headless {

// What stopped a run at a line of its script; what() reads "line N: ...".
class LineError : public std::runtime_error {
 public:
  LineError(int line, const std::string& message);
  int line() const { return line_; }

 private:
  int line_;
};

// A line the script cannot carry out.
class ScriptError : public LineError {
 public:
  using LineError::LineError;
};

// A screenshot or state that a script line asked for and that could not be
// written: the script is sound, the run's output failed, and the run ends
// with the status of an output failure.
class OutputError : public LineError {
 public:
  using LineError::LineError;
};

struct Command {
  enum class Kind {
    TickUntil,     // number: periods since the start
    Wait,          // number: more periods
    KeyDown,       // key
    KeyUp,         // key
    Move,          // x, y
    Click,         // x, y
    RightClick,    // x, y
    Close,
    Answer,        // answer
    DialogCheck,   // id
    DialogType,    // id, text
    DialogPress,   // id
    DialogCancel,
    Screenshot,    // text: the file
    State,         // text: the file
  };

  Kind kind = Kind::Wait;
  int line = 0;
  int64_t number = 0;
  uint32_t key = 0;
  int x = 0;
  int y = 0;
  BoxAnswer answer = BoxAnswer::Ok;
  int id = 0;
  std::string text;
};

// `press KEY` becomes a KeyDown and a KeyUp of the same line. Throws
// ScriptError for the first bad line.
std::vector<Command> parseScript(std::string_view script);

// A key name of the script (Left, Enter, a letter or digit, 0xNN) as a
// virtual-key code; 0 when the name means nothing.
uint32_t keyCode(std::string_view name);

}  // namespace platform::headless
