// The key codes the game and the layer's boxes and dialogs see.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Windows virtual-key codes: the key codes the game sees.
namespace vk {
constexpr uint32_t Back = 0x08;
constexpr uint32_t Tab = 0x09;
constexpr uint32_t Return = 0x0D;
constexpr uint32_t Escape = 0x1B;
constexpr uint32_t Space = 0x20;
constexpr uint32_t PageUp = 0x21;
constexpr uint32_t PageDown = 0x22;
constexpr uint32_t End = 0x23;
constexpr uint32_t Home = 0x24;
constexpr uint32_t Left = 0x25;
constexpr uint32_t Up = 0x26;
constexpr uint32_t Right = 0x27;
constexpr uint32_t Down = 0x28;
constexpr uint32_t Delete = 0x2E;
constexpr uint32_t F1 = 0x70;
constexpr uint32_t Add = 0x6B;        // the number pad's +
constexpr uint32_t Subtract = 0x6D;   // the number pad's -
constexpr uint32_t OemPlus = 0xBB;    // the main keyboard's = and +
constexpr uint32_t OemMinus = 0xBD;   // the main keyboard's - and _
constexpr uint32_t OemOpenBracket = 0xDB;   // [ and {
constexpr uint32_t OemCloseBracket = 0xDD;  // ] and }
constexpr uint32_t F2 = 0x71;
constexpr uint32_t F3 = 0x72;
constexpr uint32_t F5 = 0x74;
// Letters 'A'..'Z' are 0x41..0x5A, digits '0'..'9' are 0x30..0x39.
}  // namespace vk

// The keys' names as scripts and settings files write them: "Left", "Enter",
// "Esc", "F1".."F12", "Minus", letters and digits as themselves (any case),
// and any other key as "0xNN". keyOfName gives 0 for a word that names no
// key; keyName is empty for a code beyond 0xFF, which no keyboard sends.
uint32_t keyOfName(std::string_view name);
std::string keyName(uint32_t key);

}  // namespace platform
