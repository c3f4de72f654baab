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
  };
  const Case cases[] = {
      {B::Up, vk::Up, vk::Up},           {B::Down, vk::Down, vk::Down},
      {B::Left, vk::Left, vk::Left},     {B::Right, vk::Right, vk::Right},
      {B::South, vk::Return, vk::Return}, {B::East, vk::Space, vk::Escape},
      {B::West, vk::Space, 0},           {B::Start, vk::Escape, 0},
      {B::Back, vk::F1, 0},              {B::North, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.button));
    EXPECT_EQ(padKey(c.button, T::Window), c.inPlay);
    EXPECT_EQ(padKey(c.button, T::View), c.inView);
  }
}

TEST(PadKeys, PressAndReleaseMakeOneEventEach) {
  PadKeys pad;
  EXPECT_EQ(said(pad.button(B::South, true, T::Window)), "+13");
  EXPECT_EQ(said(pad.button(B::South, true, T::Window)), "");  // reported twice
  EXPECT_TRUE(pad.holds(vk::Return));
  EXPECT_EQ(said(pad.button(B::South, false, T::Window)), "-13");
  EXPECT_EQ(said(pad.button(B::South, false, T::Window)), "");
  EXPECT_EQ(said(pad.button(B::North, true, T::Window)), "");
  EXPECT_EQ(said(pad.button(B::North, false, T::Window)), "");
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

// The browsers' standard layout: 0-3 the face buttons (bottom, right, left,
// top), 8 and 9 Back and Start, 12-15 the d-pad; the rest unused.
TEST(PadKeys, TheStandardLayoutsButtonsAreOurs) {
  const std::optional<PadButton> expected[] = {
      B::South, B::East, B::West, B::North, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
      B::Back,  B::Start, std::nullopt, std::nullopt, B::Up, B::Down, B::Left, B::Right,
      std::nullopt};
  for (int index = 0; index < static_cast<int>(std::size(expected)); ++index) {
    EXPECT_EQ(standardPadButton(index), expected[index]) << index;
  }
  EXPECT_EQ(standardPadButton(-1), std::nullopt);
  EXPECT_EQ(standardPadButton(1000), std::nullopt);
}

}  // namespace
}  // namespace platform
