// Any headless script: the parser takes it or names the first bad line.
#include <cstdlib>
#include <string_view>

#include "platform/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using platform::headless::Command;
  // Only ScriptError is caught here; any other exception escapes and ends the run as a crash.
  try {
    const auto commands =
        platform::headless::parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const Command& command : commands) {
      // A NUL inside the text would cut it short wherever it is read as a C string.
      if ((command.kind == Command::Kind::State || command.kind == Command::Kind::Screenshot) &&
          command.text.find('\0') != std::string::npos) {
        std::abort();
      }
    }
  } catch (const platform::headless::ScriptError& error) {
    if (error.line() < 1) std::abort();
  }
  return 0;
}
