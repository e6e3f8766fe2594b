// Chooses the page's drawing surface from the browser's viewport: the canvas keeps the portrait
// shape the game was laid out for (design width 480 points, the visible height following the
// viewport's shape between a 4:3 and a 19.5:9 phone), fills as much of the viewport as that
// shape allows, and has device pixels behind every CSS pixel. Sizes only, no browser calls, so
// it can be checked anywhere.
#pragma once

namespace engine {

struct WebCanvasFitDef {
    double viewportWidthCss = 480;
    double viewportHeightCss = 854;
    double devicePixelRatio = 1;
    // Once the game has laid out its scenes the visible height must not change: 0 lets the
    // viewport choose it (the first fit), otherwise this height is kept and only the size follows.
    int keepVisibleHeight = 0;
};

struct WebCanvasFit {
    int visibleHeight = 0;    // design points
    double cssWidth = 0;      // the canvas's size on the page
    double cssHeight = 0;
    int surfaceWidthPixels = 0;  // its drawing buffer
    int surfaceHeightPixels = 0;
};

// The shapes the page accepts, as visible heights for the design width of 480 points.
constexpr int kWebMinVisibleHeight = 640;   // 4:3
constexpr int kWebMaxVisibleHeight = 1040;  // 19.5:9

WebCanvasFit fitCanvasToViewport(const WebCanvasFitDef& def);

// The surface height, for a surface widthPixels wide, whose visible height is exactly
// visibleHeight (the director's rounding), or 0 when none is.
int surfaceHeightForVisibleHeight(int widthPixels, int visibleHeight);

}  // namespace engine
