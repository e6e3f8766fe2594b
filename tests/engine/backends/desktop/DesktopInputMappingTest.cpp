/*
 * Checks how a point in the desktop window is turned into design coordinates. Each case describes
 * a window, its pixels per unit and the surface to a DesktopInputMapping, then compares
 * windowToDesign and fractionToDesign with known points or with the director's designToView, which
 * goes the opposite way. The first two tests restart the host for each surface, because the
 * director's answers depend on the surface in use. The last test keeps one surface and varies the
 * window around it, so the letterbox comes into play.
 */
#include "engine/backends/desktop/DesktopInputMapping.h"

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

class DesktopInputMappingTest : public testsupport::HeadlessTest {};

struct Surface {
    int width;
    int height;
};
// The surfaces the desktop option offers, and a few phone sizes.
const Surface kSurfaces[] = {{540, 960},   {768, 1024},  {640, 960},  {800, 1280}, {1080, 2160},
                             {1080, 2340}, {720, 1280},  {480, 800},  {1536, 2048}, {1440, 2560}};
// Drawable pixels per window unit: a plain screen, and HiDPI screens.
const int kPixelsPerUnit[] = {1, 2, 3};

TEST_F(DesktopInputMappingTest, ClickAtTheMiddleOfTheWindowArrivesAtTheMiddleOfTheDesignWidth) {
    for (const Surface s : kSurfaces) {
        // Has to come before anything asks the director, whose visible height below must belong to
        // this surface.
        restartHost(testsupport::HostOptions{s.width, s.height});
        for (const int perUnit : kPixelsPerUnit) {
            // Keeps only pairs where the window and its half are whole units, since the middle is
            // found by integer division. 540x960 at 3 gives a 180x320 window with its middle at
            // 90; 800 is not divisible by 6, so 800x1280 at 3 is left out.
            if (s.width % (2 * perUnit) != 0 || s.height % (2 * perUnit) != 0) continue;
            SCOPED_TRACE(::testing::Message() << s.width << "x" << s.height << " at " << perUnit << " px per unit");
            const int windowW = s.width / perUnit;
            const int windowH = s.height / perUnit;
            const DesktopInputMapping mapping(DesktopInputMappingDef{windowW, windowH, s.width, s.height});
            const Vec2 middle = mapping.windowToDesign(static_cast<float>(windowW / 2), static_cast<float>(windowH / 2));
            EXPECT_EQ(middle.x, 240.0f) << "exactly, so the tap counts as the left half";
            EXPECT_EQ(mapping.fractionToDesign(0.5f, 0.5f).x, 240.0f);
            // Window y grows downwards and design y upwards, so the window's full height maps to
            // design y 0.
            EXPECT_EQ(mapping.windowToDesign(0.0f, static_cast<float>(windowH)), Vec2(0.0f, 0.0f))
                << "the window's bottom left corner is the design origin";
            // The top edge lies within the visible height: the excess is cut at the top.
            const Vec2 topRight = mapping.windowToDesign(static_cast<float>(windowW), 0.0f);
            EXPECT_EQ(topRight.x, 480.0f);
            // The visible height is a whole number of points, at most one above the true height.
            // For 540x960 the window's top edge is 960 * 480 / 540 = 853.33 points, while the
            // visible height is 854, so the result must lie above 853 and not above 854.
            EXPECT_LE(topRight.y, director().visibleSize().height);
            EXPECT_GT(topRight.y, director().visibleSize().height - 1.0f);
        }
    }
}

TEST_F(DesktopInputMappingTest, InvertsTheDrawingsMapping) {
    for (const Surface s : kSurfaces) {
        restartHost(testsupport::HostOptions{s.width, s.height});
        // Read after the restart, so the points near the top edge below follow the height of this
        // surface.
        const float H = director().visibleSize().height;
        for (const int perUnit : kPixelsPerUnit) {
            SCOPED_TRACE(::testing::Message() << s.width << "x" << s.height << " at " << perUnit << " px per unit");
            // Only the window size must be whole here; no half of it is taken, so the check is
            // looser than in the test above.
            if (s.width % perUnit != 0 || s.height % perUnit != 0) continue;
            const DesktopInputMapping mapping(
                DesktopInputMappingDef{s.width / perUnit, s.height / perUnit, s.width, s.height});
            for (const Vec2 p : {Vec2(0, 0), Vec2(240, H / 2), Vec2(479, 1), Vec2(13.5f, H - 1), Vec2(400, 75)}) {
                // Where the drawing puts p, in pixels, then in window units; and back.
                const Vec2 pixel = director().designToView(p);
                // designToView answers in surface pixels, and the mapping expects window units,
                // hence the division. At 2 pixels per unit, pixel 270 is unit 135.
                const Vec2 back = mapping.windowToDesign(pixel.x / static_cast<float>(perUnit),
                                                         pixel.y / static_cast<float>(perUnit));
                EXPECT_NEAR(back.x, p.x, 1e-3f) << p;
                EXPECT_NEAR(back.y, p.y, 1e-3f) << p;
                const Vec2 fromFraction = mapping.fractionToDesign(pixel.x / static_cast<float>(s.width),
                                                                   pixel.y / static_cast<float>(s.height));
                EXPECT_NEAR(fromFraction.x, p.x, 1e-3f) << p;
                EXPECT_NEAR(fromFraction.y, p.y, 1e-3f) << p;
            }
        }
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A resized or full-screen window: the view drawn scaled into its letterbox; a click on the
// point where a design point is drawn maps back to it, and the bars map outside the design.
TEST_F(DesktopInputMappingTest, ALetterboxedWindowMapsClicksBackToTheDesignPointsDrawnThere) {
    const struct {
        int windowW, windowH, perUnit;
    } windows[] = {{1600, 1200, 1}, {800, 700, 1}, {540, 1200, 1}, {1920, 1080, 2}, {300, 400, 1}};
    // The host is not restarted here, so this height belongs to the surface the fixture started
    // with. It has to agree with the 540x960 view handed to the letterbox and the mapping below.
    const float H = director().visibleSize().height;
    for (const auto& w : windows) {
        SCOPED_TRACE(::testing::Message() << w.windowW << "x" << w.windowH << " at " << w.perUnit);
        const int drawableW = w.windowW * w.perUnit;
        const int drawableH = w.windowH * w.perUnit;
        // The smaller of the two ratios sets the scale. For 1600x1200 they are 2.96 and 1.25, so
        // the view is drawn 675 pixels wide and the 925 left over are split between two side bars.
        const DesktopLetterbox box = letterboxView(drawableW, drawableH, 540, 960);
        const DesktopInputMapping mapping(DesktopInputMappingDef{w.windowW, w.windowH, 540, 960, drawableW, drawableH});
        for (const Vec2 p : {Vec2(0, 0), Vec2(240, H / 2), Vec2(455, 830), Vec2(120, 400), Vec2(480, H)}) {
            const Vec2 view = director().designToView(p);
            // Follows a view pixel to the window: scale it, add the bar, then change pixels to
            // units. In the 1600x1200 window view x 270 becomes 463 + 270 * 1.25 = 800.5.
            const float unitX = (static_cast<float>(box.offsetXPixels) + view.x * box.scale) / static_cast<float>(w.perUnit);
            const float unitY = (static_cast<float>(box.offsetYPixels) + view.y * box.scale) / static_cast<float>(w.perUnit);
            const Vec2 back = mapping.windowToDesign(unitX, unitY);
            EXPECT_NEAR(back.x, p.x, 1e-2f) << p;
            EXPECT_NEAR(back.y, p.y, 1e-2f) << p;
            const Vec2 touch = mapping.fractionToDesign(unitX / static_cast<float>(w.windowW),
                                                        unitY / static_cast<float>(w.windowH));
            EXPECT_NEAR(touch.x, p.x, 1e-2f) << p;
        }
        // The 540x1200 window has its bars above and below, so it has no left bar to probe. With
        // the 463-pixel bar of 1600x1200, window x 0 maps to about -329, which shows that clicks
        // on a bar are not clamped to the design's edge.
        if (box.offsetXPixels > 0) {
            EXPECT_LT(mapping.windowToDesign(0.0f, static_cast<float>(w.windowH) / 2).x, 0.0f) << "the left bar";
        }
    }
}

}  // namespace
}  // namespace engine
