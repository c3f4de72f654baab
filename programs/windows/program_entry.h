// What both Windows programs ask of the system at their entry: the folder
// the program runs from, and an argument as the player typed it.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <string>

#include "platform/files/windows/wide.h"

namespace zandrix::windows_entry {

// The folder of the running program, however long its path; empty when the
// system does not say.
inline std::filesystem::path programFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return std::filesystem::path(path).parent_path();
    }
    path.resize(path.size() * 2);
  }
}

// The argument at INDEX as the player typed it, in UTF-8: the narrow argv
// holds the system's code page, which cannot name every file.
inline std::string wideArgument(int index, const char* narrow) {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::string argument = narrow;
  if (words != nullptr && index < count) argument = platform::windows::narrow(words[index]);
  LocalFree(static_cast<HLOCAL>(words));
  return argument;
}

}  // namespace zandrix::windows_entry
