// --help and --version of the Windows programs, which have no console of
// their own: the text goes to the output the program was given (a file, a
// pipe), else to the console of the program that started it, and where
// there is none it is shown in a box.
#pragma once

#include <windows.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/files/windows/wide.h"
#include "programs/command_line.h"

namespace zandrix::windows_answer {

inline bool isUsable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

inline bool hasOutput() { return isUsable(GetStdHandle(STD_OUTPUT_HANDLE)); }

// The console of the program that started this one, such as the Command
// Prompt the player typed the command in.
inline bool attachParentConsole() {
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
  std::FILE* ignored = nullptr;
  if (freopen_s(&ignored, "CONOUT$", "w", stdout) != 0) return false;
  freopen_s(&ignored, "CONOUT$", "w", stderr);
  std::cout.clear();
  std::cerr.clear();
  return true;
}

inline void showInBox(std::string_view program, const std::string& text, bool failed) {
  const std::wstring caption = platform::windows::widen(program);
  MessageBoxW(nullptr, platform::windows::widen(text).c_str(), caption.c_str(),
              MB_OK | (failed ? MB_ICONERROR : MB_ICONINFORMATION));
}

// A reason the program cannot run, where the player will see it: on the
// output or console it has, else in a box.
inline void tellFailure(std::string_view program, const std::string& text) {
  if (hasOutput() || attachParentConsole()) {
    std::cerr << program << ": " << text << '\n';
    return;
  }
  showInBox(program, text, true);
}

inline std::optional<int> answerWithoutArguments(int argc, char** argv, std::string_view program,
                                                 std::string_view usage) {
  if (argc < 2) return std::nullopt;
  if (hasOutput() || attachParentConsole()) {
    return command_line::answerWithoutArguments(argc, argv, program, usage);
  }
  std::ostringstream out;
  std::ostringstream err;
  std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
  std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
  const std::optional<int> status = command_line::answerWithoutArguments(argc, argv, program, usage);
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  if (status) showInBox(program, out.str() + err.str(), *status != 0);
  return status;
}

}  // namespace zandrix::windows_answer
