// The page's pads: each reading's differences become the pad mapping's keys,
// the first pad that sends input plays, and one that goes lets go.
#include "platform/web/page_pads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::web {
namespace {

constexpr uint32_t South = 1u << 0, East = 1u << 1, LeftShoulder = 1u << 4, Start = 1u << 9,
                   Up = 1u << 12, Right = 1u << 15;

// The events as "+key" for a press and "-key" for a release.
std::string said(const std::vector<InputEvent>& events) {
  std::string text;
  for (const InputEvent& e : events) {
    if (!text.empty()) text += ' ';
    text += (e.kind == InputEvent::Kind::KeyDown ? "+" : "-") + std::to_string(e.key);
  }
  return text;
}

PadReadings onePad(uint32_t buttons, int x = 0, int y = 0, int slot = 0) {
  PadReadings pads;
  pads[static_cast<size_t>(slot)] = {true, buttons, x, y};
  return pads;
}

TEST(PagePads, EachReadingsChangesAreTheMappingsKeys) {
  struct Step {
    PadReadings pads;
    PadTarget target;
    std::string said;
  };
  const Step steps[] = {
      {onePad(0), PadTarget::Window, ""},
      {onePad(Right), PadTarget::Window, "+39"},
      {onePad(Right), PadTarget::Window, ""},  // held: no new press
      {onePad(Right | South), PadTarget::Window, "+13"},
      {onePad(South, 20000), PadTarget::Window, ""},  // the stick holds Right on
      {onePad(0, 20000, -32768), PadTarget::Window, "+38 -13"},
      {onePad(0, 11999, 0), PadTarget::Window, "-39 -38"},  // inside the dead zone
      {onePad(Start), PadTarget::Window, "+27"},
      {onePad(0), PadTarget::Window, "-27"},
      {onePad(East | Up), PadTarget::View, "+27 +38"},  // a box: East goes back
      {onePad(LeftShoulder), PadTarget::Window, "-27 -38"},  // unused buttons say nothing
  };
  PagePads pads;
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(said(pads.read(steps[i].pads, steps[i].target)), steps[i].said);
  }
}

TEST(PagePads, TheFirstPadThatSendsInputPlaysUntilItIsGone) {
  PagePads pads;
  PadReadings both;
  both[0] = {true, LeftShoulder, 5000, 0};  // connected, nothing of ours
  both[2] = {true, 0, 0, 0};
  EXPECT_EQ(said(pads.read(both, PadTarget::Window)), "");
  EXPECT_TRUE(pads.anyConnected());
  EXPECT_EQ(pads.playing(), -1);

  both[2].buttons = Right;
  EXPECT_EQ(said(pads.read(both, PadTarget::Window)), "+39");
  EXPECT_EQ(pads.playing(), 2);
  both[0].buttons = South;  // the other pad is not heard
  EXPECT_EQ(said(pads.read(both, PadTarget::Window)), "");

  both[2] = {};  // pulled out with Right held: the player stops
  EXPECT_EQ(said(pads.read(both, PadTarget::Window)), "-39 +13");
  EXPECT_EQ(pads.playing(), 0);
  both[0] = {};
  EXPECT_EQ(said(pads.read(both, PadTarget::Window)), "-13");
  EXPECT_FALSE(pads.anyConnected());
}

TEST(PagePads, LettingGoReleasesAndAButtonStillHeldPressesAgain) {
  PagePads pads;
  EXPECT_EQ(said(pads.read(onePad(Right | South, 0, 0, 1), PadTarget::Window)), "+13 +39");
  EXPECT_EQ(said(pads.letGo()), "-13 -39");
  EXPECT_EQ(pads.playing(), -1);
  EXPECT_EQ(said(pads.letGo()), "");
  EXPECT_EQ(said(pads.read(onePad(Right, 0, 0, 1), PadTarget::Window)), "+39");
}

}  // namespace
}  // namespace platform::web
