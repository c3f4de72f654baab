// Starting programs with CreateProcess, and the single-instance rule as the
// game has always kept it on Windows: a window of its class means a copy runs.
#include "platform/files/process.h"

#include <windows.h>

#include <string>
#include <vector>

#include "platform/files/windows/wide.h"

namespace platform {

namespace {

// The first word of a command line, quoted or not.
std::wstring programOf(const std::wstring& commandLine) {
  size_t start = commandLine.find_first_not_of(L" \t");
  if (start == std::wstring::npos) return {};
  if (commandLine[start] == L'"') {
    size_t close = commandLine.find(L'"', start + 1);
    return commandLine.substr(start + 1, close == std::wstring::npos ? std::wstring::npos : close - start - 1);
  }
  size_t end = commandLine.find_first_of(L" \t", start);
  return commandLine.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

// Both paths are relative to our working directory, not to the child's, and
// CreateProcess would otherwise search our own folder and the PATH first.
std::wstring fullPath(const std::wstring& path) {
  if (path.empty()) return {};
  DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::wstring result(needed, L'\0');
  DWORD written = GetFullPathNameW(path.c_str(), needed, result.data(), nullptr);
  if (written == 0 || written >= needed) return {};
  result.resize(written);
  return result;
}

// The mutex is named after the window class; it closes the short gap between
// the class lookup and the first copy's window appearing.
HANDLE instanceMutex = nullptr;

}  // namespace

bool startProcess(std::string_view commandLine, std::string_view workingDirectory) {
  const std::wstring line = windows::widen(commandLine);
  const std::wstring program = fullPath(programOf(line));
  const std::wstring directory = fullPath(windows::widen(workingDirectory));
  if (program.empty() || directory.empty()) return false;
  // CreateProcessW may write into the command line.
  std::vector<wchar_t> mutableLine(line.begin(), line.end());
  mutableLine.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      directory.c_str(), &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

InstanceLock::~InstanceLock() {
  if (instanceMutex) {
    CloseHandle(instanceMutex);
    instanceMutex = nullptr;
  }
}

std::unique_ptr<InstanceLock> InstanceLock::acquire(std::string_view name) {
  const std::wstring className = windows::widen(name);
  if (FindWindowW(className.c_str(), nullptr)) return nullptr;
  const std::wstring mutexName = L"Local\\" + className;
  HANDLE mutex = CreateMutexW(nullptr, TRUE, mutexName.c_str());
  if (!mutex) return nullptr;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return nullptr;
  }
  instanceMutex = mutex;
  return std::unique_ptr<InstanceLock>(new InstanceLock(0));
}

}  // namespace platform
