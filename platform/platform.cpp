/*
 * Turns a window message into the input event it carries: an Input message's event passes through
 * unchanged, key and mouse messages are decoded from wParam and lParam, and the rest give nothing.
 */
#include "platform/platform.h"

namespace platform {

namespace {

using Kind = InputEvent::Kind;

InputEvent keyEvent(Kind kind, const Message& message) {
  InputEvent event;
  event.kind = kind;
  event.key = message.wParam;
  // Windows sets this bit on every key-up too, so only a KeyDown may count as a repeat.
  event.repeat = kind == Kind::KeyDown && (message.lParam & KeyRepeatBit) != 0;
  event.modifiers = message.modifiers;
  return event;
}

// The position is two unsigned 16-bit halves: x low, y high.
InputEvent mouseEvent(Kind kind, const Message& message, bool rightButton = false) {
  InputEvent event;
  event.kind = kind;
  // An lParam of 0x0014000A gives x = 10, y = 20; a -1 packed by makePoint comes back as 65535.
  event.x = static_cast<int>(message.lParam & 0xFFFFu);
  event.y = static_cast<int>(message.lParam >> 16);
  event.rightButton = rightButton;
  event.modifiers = message.modifiers;
  return event;
}

}  // namespace

std::optional<InputEvent> inputEventOf(const Message& message) {
  switch (message.type) {
    case MessageType::Input: return message.input;
    case MessageType::KeyDown: return keyEvent(Kind::KeyDown, message);
    case MessageType::KeyUp: return keyEvent(Kind::KeyUp, message);
    case MessageType::MouseMove: return mouseEvent(Kind::MouseMove, message);
    case MessageType::LeftButtonDown: return mouseEvent(Kind::MouseDown, message);
    case MessageType::RightButtonDown: return mouseEvent(Kind::MouseDown, message, true);
    case MessageType::Destroy:
    case MessageType::SysCommand:
    case MessageType::Timer: return std::nullopt;
  }
  // Reached only for a value outside the enumerators; without a default case, compilers can warn
  // about an unhandled new MessageType.
  return std::nullopt;
}

}  // namespace platform
