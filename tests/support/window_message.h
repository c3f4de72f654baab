// The tests read what reaches a window in the window's own terms: an input
// event as the key or mouse message a system's window carries for it.
#pragma once

#include "platform/platform.h"

namespace zandrix::testing {

inline platform::Message windowMessageOf(const platform::Message& message) {
  using platform::InputEvent;
  using platform::MessageType;
  if (message.type != MessageType::Input) return message;
  const InputEvent& input = message.input;
  const uint32_t point = platform::makePoint(input.x, input.y);
  switch (input.kind) {
    case InputEvent::Kind::KeyDown:
      return {MessageType::KeyDown, input.key, input.repeat ? platform::KeyRepeatBit : 0,
              input.modifiers};
    case InputEvent::Kind::KeyUp: return {MessageType::KeyUp, input.key, 0, input.modifiers};
    case InputEvent::Kind::MouseMove: return {MessageType::MouseMove, 0, point, input.modifiers};
    case InputEvent::Kind::MouseDown:
      return {input.rightButton ? MessageType::RightButtonDown : MessageType::LeftButtonDown, 0,
              point, input.modifiers};
    case InputEvent::Kind::Character:
    case InputEvent::Kind::MouseUp: break;
  }
  return message;
}

}  // namespace zandrix::testing
