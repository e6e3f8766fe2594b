#include "engine/backends/web/WebCanvasFit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Director.h"

namespace engine {
namespace {

struct FitCase {
    const char* what;
    WebCanvasFitDef def;
    int visibleHeight;
};

TEST(WebCanvasFitTest, KeepsThePortraitShapeAndFillsTheViewportWithDevicePixels) {
    const std::vector<FitCase> cases = {
        {"a 16:9 window", {480, 854, 1, 0}, 854},
        {"a 16:9 phone at 3 device pixels", {360, 640, 3, 0}, 854},
        {"a 19.5:9 phone", {390, 844, 3, 0}, 1039},
        {"a 4:3 tablet", {768, 1024, 2, 0}, 640},
        {"a landscape desktop window: the 4:3 shape, pillarboxed", {1280, 720, 1, 0}, 640},
        {"a taller screen than 19.5:9: letterboxed", {360, 900, 2, 0}, 1040},
        {"a phone turned to landscape keeps the height laid out", {844, 390, 3, 1039}, 1039},
        {"a fractional device pixel ratio", {412, 915, 2.625, 0}, 1040},
        {"a tiny window", {50, 60, 1, 0}, 640},
    };
    for (const FitCase& c : cases) {
        const WebCanvasFit fit = fitCanvasToViewport(c.def);
        EXPECT_EQ(fit.visibleHeight, c.visibleHeight) << c.what;
        // The director's own rounding gives that height on this surface.
        EXPECT_EQ(Director::fixedWidthDesignHeight(fit.surfaceWidthPixels, fit.surfaceHeightPixels, 480.0f),
                  static_cast<float>(c.visibleHeight))
            << c.what;
        // Inside the viewport, one device pixel per surface pixel.
        EXPECT_LE(fit.cssWidth, c.def.viewportWidthCss + 1e-9) << c.what;
        EXPECT_LE(fit.cssHeight, c.def.viewportHeightCss + 1e-9) << c.what;
        EXPECT_NEAR(fit.cssWidth * c.def.devicePixelRatio, fit.surfaceWidthPixels, 1e-6) << c.what;
        EXPECT_NEAR(fit.cssHeight * c.def.devicePixelRatio, fit.surfaceHeightPixels, 1e-6) << c.what;
        // And it takes the viewport's limiting side, less a few device pixels of rounding.
        const double shape = c.visibleHeight / 480.0;
        const double roomWidth = std::min(c.def.viewportWidthCss, c.def.viewportHeightCss / shape);
        EXPECT_GE(fit.cssWidth * c.def.devicePixelRatio, roomWidth * c.def.devicePixelRatio - 4) << c.what;
    }
}

TEST(WebCanvasFitTest, FindsASurfaceHeightForEveryWidthAndVisibleHeight) {
    for (int width = 200; width <= 1600; width += 7) {
        for (int visible : {640, 720, 768, 800, 854, 960, 1039, 1040}) {
            const int height = surfaceHeightForVisibleHeight(width, visible);
            if (height == 0) continue;  // some widths have none; the fit then takes the next width
            EXPECT_EQ(Director::fixedWidthDesignHeight(width, height, 480.0f), static_cast<float>(visible))
                << width << " wide, " << visible << " visible";
            // The lowest such height: nothing of the picture is cut at the top.
            EXPECT_LT(Director::fixedWidthDesignHeight(width, height - 1, 480.0f), static_cast<float>(visible));
        }
    }
}

}  // namespace
}  // namespace engine
