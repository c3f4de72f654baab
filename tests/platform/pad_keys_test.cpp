#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/keys.h"
#include "platform/gui/pad_keys.h"

namespace platform {
namespace {

using Kind = InputEvent::Kind;
using B = PadButton;
using T = PadTarget;

// The events as "+key" for a press and "-key" for a release.
std::string said(const std::vector<InputEvent>& events) {
  std::string text;
  for (const InputEvent& e : events) {
    if (!text.empty()) text += ' ';
    text += (e.kind == Kind::KeyDown ? "+" : "-") + std::to_string(e.key);
  }
  return text;
}

TEST(PadKeys, EachButtonStandsForTheGamesKeyInPlayAndTheBoxesKeyInAView) {
  struct Case {
    PadButton button;
    uint32_t inPlay;
    uint32_t inView;
    uint32_t modifiersInPlay;
  };
  const Case cases[] = {
      {B::Up, vk::Up, vk::Up, 0},
      {B::Down, vk::Down, vk::Down, 0},
      {B::Left, vk::Left, vk::Left, 0},
      {B::Right, vk::Right, vk::Right, 0},
      {B::South, vk::Return, vk::Return, 0},
      {B::East, vk::Space, vk::Escape, 0},
      {B::West, vk::Space, 0, 0},
      {B::Start, vk::Escape, 0, 0},
      {B::Back, vk::F1, 0, 0},
      {B::North, vk::Back, 0, 0},                       // undo
      {B::RightShoulder, 'Y', 0, modifier::Control},    // redo
      {B::LeftShoulder, 'M', 0, 0},                     // mute
  };
  static_assert(std::size(cases) == PadButtonCount);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.button));
    EXPECT_EQ(padKey(c.button, T::Window), c.inPlay);
    EXPECT_EQ(padKey(c.button, T::View), c.inView);
    EXPECT_EQ(padModifiers(c.button, T::Window), c.modifiersInPlay);
    EXPECT_EQ(padModifiers(c.button, T::View), 0u);
  }
}

TEST(PadKeys, RedoGoesDownAndUpAsCtrlY) {
  PadKeys pad;
  std::vector<InputEvent> down = pad.button(B::RightShoulder, true, T::Window);
  ASSERT_EQ(said(down), "+89");
  EXPECT_EQ(down[0].modifiers, modifier::Control);
  std::vector<InputEvent> up = pad.releaseAll();
  ASSERT_EQ(said(up), "-89");
  EXPECT_EQ(up[0].modifiers, modifier::Control);
}

TEST(PadKeys, PressAndReleaseMakeOneEventEach) {
  PadKeys pad;
  EXPECT_EQ(said(pad.button(B::South, true, T::Window)), "+13");
  EXPECT_EQ(said(pad.button(B::South, true, T::Window)), "");  // reported twice
  EXPECT_TRUE(pad.holds(vk::Return));
  EXPECT_EQ(said(pad.button(B::South, false, T::Window)), "-13");
  EXPECT_EQ(said(pad.button(B::South, false, T::Window)), "");
  EXPECT_EQ(said(pad.button(B::North, true, T::View)), "");
  EXPECT_EQ(said(pad.button(B::North, false, T::View)), "");
}

TEST(PadKeys, AReleaseMatchesItsPressWhenTheTargetChanged) {
  PadKeys pad;
  EXPECT_EQ(said(pad.button(B::East, true, T::Window)), "+32");
  EXPECT_EQ(said(pad.button(B::East, false, T::View)), "-32");
}

TEST(PadKeys, TheStickMovesBeyondItsDeadZoneAndSharesKeysWithTheDpad) {
  PadKeys pad;
  EXPECT_EQ(said(pad.stick(false, StickDeadZone - 1)), "");
  EXPECT_EQ(said(pad.stick(false, -StickDeadZone + 1)), "");
  EXPECT_EQ(said(pad.stick(false, StickDeadZone)), "+39");
  EXPECT_EQ(said(pad.stick(false, 32767)), "");
  EXPECT_EQ(said(pad.stick(false, -32768)), "-39 +37");
  EXPECT_EQ(said(pad.stick(true, 20000)), "+40");
  // The d-pad's Left while the stick holds it: one key, up when both let go.
  EXPECT_EQ(said(pad.button(B::Left, true, T::Window)), "");
  EXPECT_EQ(said(pad.stick(false, 0)), "");
  EXPECT_EQ(said(pad.button(B::Left, false, T::Window)), "-37");
  EXPECT_EQ(said(pad.stick(true, 0)), "-40");
}

TEST(PadKeys, APadPulledOutReleasesEveryKeyItHeld) {
  PadKeys pad;
  pad.button(B::South, true, T::Window);
  pad.stick(false, 30000);
  pad.button(B::Right, true, T::Window);
  EXPECT_EQ(said(pad.releaseAll()), "-13 -39");
  EXPECT_FALSE(pad.holds(vk::Right));
  EXPECT_EQ(said(pad.releaseAll()), "");
  // Nothing is left over: the next press is a fresh one.
  EXPECT_EQ(said(pad.button(B::South, true, T::Window)), "+13");
  EXPECT_EQ(said(pad.button(B::Right, false, T::Window)), "");
}

TEST(PadKeys, AReadingGivesTheChangesSinceTheLastOne) {
  PadKeys pad;
  PadState state;
  EXPECT_EQ(said(pad.follow(state, T::Window)), "");
  state.buttons = padBit(B::South) | padBit(B::Right);
  EXPECT_EQ(said(pad.follow(state, T::Window)), "+13 +39");
  EXPECT_EQ(said(pad.follow(state, T::Window)), "");  // the same reading again
  state.stickX = 30000;  // the stick holds Right as well
  state.buttons = padBit(B::Right);
  EXPECT_EQ(said(pad.follow(state, T::Window)), "-13");
  state.buttons = 0;
  EXPECT_EQ(said(pad.follow(state, T::Window)), "");
  state.stickX = 0;
  state.stickY = -30000;
  EXPECT_EQ(said(pad.follow(state, T::Window)), "-39 +38");
  // In a box East goes back; let go of after the box closed, it is still Esc.
  state.buttons = padBit(B::East);
  EXPECT_EQ(said(pad.follow(state, T::View)), "+27");
  state = PadState{};
  EXPECT_EQ(said(pad.follow(state, T::Window)), "-27 -38");
}

TEST(PadKeys, XInputsReadingInOurTerms) {
  struct Case {
    uint16_t xinput;
    PadButton button;
  };
  const Case cases[] = {
      {0x0001, B::Up},    {0x0002, B::Down},   {0x0004, B::Left},         {0x0008, B::Right},
      {0x0010, B::Start}, {0x0020, B::Back},   {0x0100, B::LeftShoulder}, {0x0200, B::RightShoulder},
      {0x1000, B::South}, {0x2000, B::East},   {0x4000, B::West},         {0x8000, B::North},
  };
  uint16_t all = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xinput);
    EXPECT_EQ(padStateOfXInput(c.xinput, 0, 0).buttons, padBit(c.button));
    all = static_cast<uint16_t>(all | c.xinput);
  }
  // The sticks' presses and the guide-less rest are not ours.
  EXPECT_EQ(padStateOfXInput(0x0040 | 0x0080 | 0x0400 | 0x0800, 0, 0).buttons, 0u);
  EXPECT_EQ(padStateOfXInput(all, 0, 0).buttons, (1u << PadButtonCount) - 1);
  // XInput's y grows upwards, ours downwards; its extremes stay in range.
  struct Stick {
    int16_t x, y;
    int stickX, stickY;
  };
  const Stick sticks[] = {{0, 0, 0, 0},
                          {-32768, 32767, -32768, -32767},
                          {32767, -32768, 32767, 32767},
                          {100, -20000, 100, 20000}};
  for (const Stick& s : sticks) {
    const PadState state = padStateOfXInput(0, s.x, s.y);
    EXPECT_EQ(state.stickX, s.stickX);
    EXPECT_EQ(state.stickY, s.stickY);
  }
}

// The browsers' standard layout: 0-3 the face buttons (bottom, right, left,
// top), 4 and 5 the shoulders, 8 and 9 Back and Start, 12-15 the d-pad.
TEST(PadKeys, TheStandardLayoutsReadingInOurTerms) {
  struct Case {
    int index;
    PadButton button;
  };
  const Case cases[] = {
      {0, B::South}, {1, B::East},         {2, B::West},  {3, B::North},  {4, B::LeftShoulder},
      {5, B::RightShoulder}, {8, B::Back}, {9, B::Start}, {12, B::Up},    {13, B::Down},
      {14, B::Left}, {15, B::Right},
  };
  uint32_t all = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(padStateOfStandardLayout(1u << c.index, 0, 0).buttons, padBit(c.button));
    all |= 1u << c.index;
  }
  // The triggers, the sticks' presses, the home button and beyond are not ours.
  EXPECT_EQ(padStateOfStandardLayout(~all, 0, 0).buttons, 0u);
  EXPECT_EQ(padStateOfStandardLayout(all, 0, 0).buttons, (1u << PadButtonCount) - 1);
  const PadState stick = padStateOfStandardLayout(0, -40000, 99999);
  EXPECT_EQ(stick.stickX, -32768);
  EXPECT_EQ(stick.stickY, 32767);
  EXPECT_EQ(padStateOfStandardLayout(0, 100, -20000).stickY, -20000);
}

TEST(PadKeys, APadSendsInputByAButtonOrAStickBeyondTheDeadZone) {
  EXPECT_FALSE(sendsInput(PadState{}));
  EXPECT_FALSE(sendsInput(PadState{0, StickDeadZone - 1, -StickDeadZone + 1}));
  EXPECT_TRUE(sendsInput(PadState{0, 0, -StickDeadZone}));
  EXPECT_TRUE(sendsInput(PadState{0, StickDeadZone, 0}));
  EXPECT_TRUE(sendsInput(PadState{padBit(B::Back), 0, 0}));
}

TEST(PolledPads, TheFirstPadThatSendsInputPlaysUntilItIsGone) {
  PolledPads pads;
  const PadState rest;
  const PadState right{padBit(B::Right), 0, 0};
  const PadState fire{padBit(B::South), 0, 0};
  // Connected pads at rest choose none.
  EXPECT_EQ(said(pads.reading(0, rest, T::Window)), "");
  EXPECT_EQ(said(pads.reading(1, rest, T::Window)), "");
  EXPECT_EQ(pads.playing(), -1);
  // The second one sends first: it plays, the first is ignored.
  EXPECT_EQ(said(pads.reading(1, right, T::Window)), "+39");
  EXPECT_EQ(said(pads.reading(0, fire, T::Window)), "");
  EXPECT_EQ(said(pads.reading(3, std::nullopt, T::Window)), "");  // an empty slot
  EXPECT_EQ(pads.playing(), 1);
  // Pulled out while Right is held: the key goes up, nobody plays.
  EXPECT_EQ(said(pads.reading(1, std::nullopt, T::Window)), "-39");
  EXPECT_EQ(pads.playing(), -1);
  // The first one, still holding South, now plays, and its press counts.
  EXPECT_EQ(said(pads.reading(0, fire, T::Window)), "+13");
  EXPECT_EQ(pads.playing(), 0);
  // The pad that went comes back: it waits.
  EXPECT_EQ(said(pads.reading(1, right, T::Window)), "");
  EXPECT_EQ(said(pads.reading(0, rest, T::Window)), "-13");
}

}  // namespace
}  // namespace platform
