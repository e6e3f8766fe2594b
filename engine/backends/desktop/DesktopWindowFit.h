// Chooses the desktop window's surface from the display's usable area (the screen less its
// panels and docks): the asked-for size when the window fits there with its borders, else the
// largest surface of the same shape that does, so the visible height stays the same.
// It holds sizes only and never talks to a window, so it can be checked without a display.
#pragma once

#include <ostream>

namespace engine {

struct DesktopWindowFitDef {
    int surfaceWidthPixels = 540;
    int surfaceHeightPixels = 960;
    // The display's usable area and the borders the window manager puts around the window, in
    // window units.
    int usableWidthUnits = 0;
    int usableHeightUnits = 0;
    int borderTopUnits = 0;
    int borderLeftUnits = 0;
    int borderBottomUnits = 0;
    int borderRightUnits = 0;
    // Drawable pixels per window unit: more than 1 on a HiDPI screen.
    double pixelsPerUnit = 1.0;
};

struct DesktopSurface {
    int widthPixels = 0;
    int heightPixels = 0;
    bool operator==(const DesktopSurface&) const = default;
};
std::ostream& operator<<(std::ostream& os, const DesktopSurface& s);

// Where the view's pixels go in a drawable of another size (a resized or full-screen window):
// scaled by one factor so that the whole surface shows with its shape, centred, with bars on the
// two sides that are left over. The offset is in whole drawable pixels.
struct DesktopLetterbox {
    int offsetXPixels = 0;
    int offsetYPixels = 0;
    float scale = 1.0f;
    bool operator==(const DesktopLetterbox&) const = default;
};
std::ostream& operator<<(std::ostream& os, const DesktopLetterbox& l);
DesktopLetterbox letterboxView(int drawableWidthPixels, int drawableHeightPixels, int viewWidthPixels,
                               int viewHeightPixels);

// The asked-for surface when it fits (or when not even the smallest surface of its shape would),
// else the largest whole multiple of its shape (width and height over their greatest common
// divisor) that fits.
DesktopSurface fitSurfaceToUsableArea(const DesktopWindowFitDef& def);

}  // namespace engine
