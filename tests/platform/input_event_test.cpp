/*
 * Checks how platform messages turn into input events, using one table of messages and the events
 * expected from them. Each row goes through inputEventOf, and the result is compared with the row
 * field by field. Rows for timer, close and destroy expect no event at all.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/platform.h"

namespace platform {
namespace {

using Kind = InputEvent::Kind;

TEST(InputEventOf, EveryInputMessageIsDecodedOnceAndOthersAreNone) {
  struct Case {
    const char* name;
    Message message;
    // Empty when the message must not produce an event.
    std::optional<InputEvent> event;
  };
  // Both coordinates need more than one byte: cut to eight bits, 643 would come out as 131 and 504
  // as 248.
  const uint32_t farCorner = makePoint(643, 504);
  // The initialisers go by position, so reordering the fields of InputEvent changes what these
  // rows mean.
  const Case cases[] = {
      {"key down", {MessageType::KeyDown, vk::Left, 0, modifier::Shift},
       InputEvent{Kind::KeyDown, vk::Left, 0, 0, 0, false, modifier::Shift}},
      {"key up", {MessageType::KeyUp, vk::F1, 0, 0}, InputEvent{Kind::KeyUp, vk::F1, 0, 0, 0, false, 0}},
      // The auto-repeat mark of a key already down; a release is never one.
      {"key repeated", {MessageType::KeyDown, vk::Down, KeyRepeatBit, 0},
       InputEvent{Kind::KeyDown, vk::Down, 0, 0, 0, false, 0, true}},
      {"key up with the bit", {MessageType::KeyUp, vk::Down, KeyRepeatBit, 0},
       InputEvent{Kind::KeyUp, vk::Down, 0, 0, 0, false, 0, false}},
      {"mouse move", {MessageType::MouseMove, 0, makePoint(12, 34), 0},
       InputEvent{Kind::MouseMove, 0, 0, 12, 34, false, 0}},
      {"left button", {MessageType::LeftButtonDown, 0, farCorner, modifier::Control},
       InputEvent{Kind::MouseDown, 0, 0, 643, 504, false, modifier::Control}},
      {"right button", {MessageType::RightButtonDown, 0, farCorner, 0},
       InputEvent{Kind::MouseDown, 0, 0, 643, 504, true, 0}},
      // Left of and above the client area: the 16-bit halves stay unsigned.
      {"off the area", {MessageType::LeftButtonDown, 0, makePoint(-1, -2), 0},
       InputEvent{Kind::MouseDown, 0, 0, 0xFFFF, 0xFFFE, false, 0}},
      {"timer", {MessageType::Timer, 1, 0, 0}, std::nullopt},
      {"close", {MessageType::SysCommand, ScClose, 0, 0}, std::nullopt},
      {"destroy", {MessageType::Destroy, 0, 0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<InputEvent> event = inputEventOf(c.message);
    // A fatal check, since the comparisons below dereference both optionals; a mismatch ends the
    // whole test, skipping the remaining rows.
    ASSERT_EQ(event.has_value(), c.event.has_value());
    if (!event) continue;
    EXPECT_EQ(event->kind, c.event->kind);
    EXPECT_EQ(event->key, c.event->key);
    EXPECT_EQ(event->x, c.event->x);
    EXPECT_EQ(event->y, c.event->y);
    // Left and right presses share the kind MouseDown, so only this flag tells them apart.
    EXPECT_EQ(event->rightButton, c.event->rightButton);
    EXPECT_EQ(event->modifiers, c.event->modifiers);
    EXPECT_EQ(event->repeat, c.event->repeat);
  }
}

}  // namespace
}  // namespace platform
