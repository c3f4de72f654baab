// The options every Zandrix program answers the same way: --help prints the
// program's usage, --version its version, and anything it does not know is
// refused with status 2 before the program does anything else.
#pragma once

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "zandrix/version.h"

namespace zandrix::command_line {

constexpr int UsageError = 2;

inline bool isHelp(std::string_view word) { return word == "--help" || word == "-h"; }
inline bool isVersion(std::string_view word) { return word == "--version"; }

inline void printVersion(std::string_view program) {
  std::cout << program << " (Zandrix) " << ZandrixVersion << '\n';
}

// An option that is no option of the program, or a word where none belongs.
inline int refuse(std::string_view program, std::string_view word, std::string_view why) {
  std::cerr << program << ": " << why << " '" << word << "'\n"
            << "Try '" << program << " --help' for more information.\n";
  return UsageError;
}

inline int refuseUnknown(std::string_view program, std::string_view word) {
  const bool looksLikeOption = word.size() > 1 && word.front() == '-';
  return refuse(program, word, looksLikeOption ? "unknown option" : "unexpected argument");
}

// For the programs that take no arguments: the status to end with at once,
// or nothing when the program is to run.
inline std::optional<int> answerWithoutArguments(int argc, char** argv, std::string_view program,
                                                 std::string_view usage) {
  if (argc < 2) return std::nullopt;
  const std::string_view word = argv[1];
  if (isHelp(word) || isVersion(word)) {
    if (argc > 2) return refuseUnknown(program, argv[2]);
    if (isHelp(word)) {
      std::cout << usage;
    } else {
      printVersion(program);
    }
    return 0;
  }
  return refuseUnknown(program, word);
}

}  // namespace zandrix::command_line
