// The game's strings are UTF-8; the system's wide calls take UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace platform::windows {

std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

}  // namespace platform::windows
