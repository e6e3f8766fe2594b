/*
 * Checks the two size calculations behind the desktop window. fitSurfaceToUsableArea picks a
 * surface that fits the screen with its borders, and letterboxView places a fixed view inside a
 * drawable of another shape. Both tests are tables of input and expected result, with the
 * arithmetic done by hand, so a change in rounding shows up as a changed row.
 */
#include "engine/backends/desktop/DesktopWindowFit.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Case {
    const char* what;
    DesktopWindowFitDef def;
    DesktopSurface expected;
};

// Borders of a usual title bar: 37 units on top, a unit elsewhere.
DesktopWindowFitDef onScreen(int surfaceW, int surfaceH, int usableW, int usableH, int top = 37, int side = 1,
                             double pixelsPerUnit = 1.0) {
    return DesktopWindowFitDef{surfaceW, surfaceH, usableW, usableH, top, side, side, side, pixelsPerUnit};
}

// Sizes are whole multiples of the reduced shape, which keeps the ratio exact. 540x960 reduces to
// 9:16; with 698 rows of room the largest multiple is 43, giving 387x688, since 44 would need 704
// rows. On a HiDPI screen the room is converted first: (400 - 38) * 2 = 724 rows, so 45 * 16 =
// 720. 541 and 960 share no divisor, so that shape has no smaller multiple.
TEST(DesktopWindowFitTest, TheLargestSurfaceOfTheSameShapeThatFitsWithItsBorders) {
    const Case cases[] = {
        {"a full HD screen holds the default window", onScreen(540, 960, 1920, 1050), {540, 960}},
        {"a laptop's 768 rows less a 32-row panel: 698 rows of room", onScreen(540, 960, 1366, 736), {387, 688}},
        {"900 rows less a dock: 847 rows of room", onScreen(540, 960, 1440, 875, 28, 0), {468, 832}},
        {"room for exactly the asked-for height", onScreen(540, 960, 800, 995, 30, 5), {540, 960}},
        {"one row short", onScreen(540, 960, 800, 994, 30, 5), {531, 944}},
        {"a HiDPI screen has two pixels per unit of room", onScreen(540, 960, 1280, 720, 37, 1, 2.0), {540, 960}},
        {"a HiDPI screen too small even so", onScreen(540, 960, 1280, 400, 37, 1, 2.0), {405, 720}},
        {"the width is what limits", onScreen(540, 960, 400, 1200, 0, 0), {396, 704}},
        {"a tall phone's shape, 6 by 13", onScreen(1080, 2340, 1920, 1080), {480, 1040}},
        {"an undecorated window on a bare X screen", onScreen(540, 960, 1024, 700, 0, 0), {387, 688}},
        {"no usable area known", DesktopWindowFitDef{540, 960, 0, 0, 0, 0, 0, 0, 1.0}, {540, 960}},
        {"a shape with no smaller multiple keeps its size", onScreen(541, 960, 800, 700), {541, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DesktopSurface fit = fitSurfaceToUsableArea(c.def);
        EXPECT_EQ(fit, c.expected);
        // The same width-to-height ratio exactly, so the same visible height.
        EXPECT_EQ(static_cast<long>(fit.widthPixels) * c.def.surfaceHeightPixels,
                  static_cast<long>(fit.heightPixels) * c.def.surfaceWidthPixels);
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The scale is the smaller of width / 540 and height / 960, and half of the leftover is the
// offset, rounded to a whole pixel. 1600x1200 leaves 1600 - 675 = 925, so 462.5 becomes 463;
// 800x700 leaves 406.25, so 203.125 becomes 203.
TEST(DesktopWindowFitTest, TheLetterboxKeepsTheViewsShapeCentredWithBarsOnTheSidesLeftOver) {
    const struct {
        int drawableW, drawableH;
        DesktopLetterbox box;
    } cases[] = {
        {540, 960, {0, 0, 1.0f}},          // the window's own size: drawn 1:1
        {1600, 1200, {463, 0, 1.25f}},     // full screen on a 4:3 display: bars left and right
        {800, 700, {203, 0, 700.0f / 960.0f}},
        {1080, 1920, {0, 0, 2.0f}},        // the same shape, larger: no bars
        {1080, 2400, {0, 240, 2.0f}},      // taller: bars above and below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.drawableW << "x" << c.drawableH);
        const DesktopLetterbox box = letterboxView(c.drawableW, c.drawableH, 540, 960);
        EXPECT_EQ(box.offsetXPixels, c.box.offsetXPixels);
        EXPECT_EQ(box.offsetYPixels, c.box.offsetYPixels);
        // 700 / 960 has no exact float value, so the scale is compared within a few units of
        // rounding, while the offsets must match exactly.
        EXPECT_FLOAT_EQ(box.scale, c.box.scale);
    }
}

}  // namespace
}  // namespace engine
