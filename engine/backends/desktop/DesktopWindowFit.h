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

// The asked-for surface when it fits (or when not even the smallest surface of its shape would),
// else the largest whole multiple of its shape (width and height over their greatest common
// divisor) that fits.
DesktopSurface fitSurfaceToUsableArea(const DesktopWindowFitDef& def);

}  // namespace engine
