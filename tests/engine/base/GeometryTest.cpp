/*
 * Pins down that a rectangle's edges belong to it, both when two boxes meet and when a point lies
 * on the border.
 */
#include "engine/base/Geometry.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RectTest, BoxesThatOnlyTouchMeet) {
    const Rect a(0, 0, 10, 10);
    struct Case {
        Rect other;
        bool meets;
    };
    const Case cases[] = {
        {Rect(10, 0, 5, 5), true},          // right edge on left edge
        {Rect(10, 10, 5, 5), true},         // corner to corner
        {Rect(10.001f, 0, 5, 5), false},    // strictly right
        {Rect(0, -5.001f, 5, 5), false},    // strictly below
        {Rect(2, 2, 2, 2), true},           // inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.other);
        EXPECT_EQ(a.intersectsRect(c.other), c.meets);
        // Asked the other way round too, since a comparison that is strict on one side only could
        // pass in one direction.
        EXPECT_EQ(c.other.intersectsRect(a), c.meets);
    }
}

TEST(RectTest, ContainmentIncludesAllFourEdges) {
    const Rect r(10, 20, 30, 40);
    // The far corner is origin plus size: 10 + 30 = 40 and 20 + 40 = 60.
    for (const Vec2& p : {Vec2(10, 20), Vec2(40, 60), Vec2(10, 60), Vec2(40, 20), Vec2(25, 40)}) {
        SCOPED_TRACE(::testing::Message() << p);
        EXPECT_TRUE(r.containsPoint(p));
    }
    EXPECT_FALSE(r.containsPoint(Vec2(9.99f, 30)));
    EXPECT_FALSE(r.containsPoint(Vec2(20, 60.01f)));
}

}  // namespace
}  // namespace engine
