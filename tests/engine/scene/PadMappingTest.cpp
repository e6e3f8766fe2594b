// Pads as keys: each control presses once until released, the stick with hysteresis, several
// pads on their own origins, and a removed pad releasing what it held.
#include "engine/scene/PadMapping.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(PadMappingTest, ControlsPressOnceAndTheStickHasHysteresis) {
    std::vector<KeyEvent> out;
    PadMapping pads([&](const KeyEvent& e) { out.push_back(e); });
    const struct {
        PadButton button;
        Key key;
    } buttons[] = {{PadButton::A, Key::Enter},          {PadButton::B, Key::Escape},
                   {PadButton::Start, Key::P},          {PadButton::DpadLeft, Key::Left},
                   {PadButton::LeftShoulder, Key::Left}, {PadButton::DpadRight, Key::Right},
                   {PadButton::RightShoulder, Key::Right}, {PadButton::DpadUp, Key::Up},
                   {PadButton::DpadDown, Key::Down}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(keyName(b.key));
        out.clear();
        pads.button(0, b.button, true);
        pads.button(0, b.button, true);
        pads.button(0, b.button, false);
        pads.button(0, b.button, false);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].key, b.key);
        EXPECT_TRUE(out[0].down);
        EXPECT_FALSE(out[1].down);
        EXPECT_EQ(out[0].origin, out[1].origin);
    }
    out.clear();
    // Up the stick's travel and back: pressed at 0.5, held down to 0.3, a flick across is a
    // release then a press.
    const struct {
        float y;
        std::size_t events;
    } stick[] = {{-0.4f, 0}, {-0.5f, 1}, {-0.35f, 1}, {-0.9f, 1}, {-0.29f, 2}, {-0.6f, 3}, {0.7f, 5}};
    for (const auto& s : stick) {
        SCOPED_TRACE(s.y);
        pads.axis(0, PadAxis::LeftY, s.y);
        EXPECT_EQ(out.size(), s.events);
    }
    EXPECT_EQ(out[3].key, Key::Up);
    EXPECT_FALSE(out[3].down);
    EXPECT_EQ(out[4].key, Key::Down);
    EXPECT_TRUE(out[4].down);
}

TEST(PadMappingTest, PadsPressOnTheirOwnAndARemovedPadReleasesWhatItHeld) {
    std::vector<KeyEvent> out;
    PadMapping pads([&](const KeyEvent& e) { out.push_back(e); });
    pads.button(0, PadButton::DpadLeft, true);
    pads.button(1, PadButton::DpadLeft, true);
    pads.button(0, PadButton::LeftShoulder, true);
    pads.axis(1, PadAxis::LeftX, 1.0f);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_NE(out[0].origin, out[1].origin);  // two pads: two presses of Left
    EXPECT_NE(out[0].origin, out[2].origin);  // the d-pad and a shoulder of one pad: two presses
    out.clear();
    pads.removed(1);
    ASSERT_EQ(out.size(), 2u);
    for (const KeyEvent& e : out) EXPECT_FALSE(e.down);
    out.clear();
    pads.removed(1);
    pads.button(0, PadButton::DpadLeft, false);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].key, Key::Left);
}

}  // namespace
}  // namespace engine
