/*
 * Two independent calculations on sizes: letterboxView places a fixed view inside a drawable of
 * any size, and fitSurfaceToUsableArea picks a surface that the display can hold. Both hand back a
 * harmless default, the unscaled box or the asked-for surface, when the sizes give nothing to work
 * with.
 */
#include "engine/backends/desktop/DesktopWindowFit.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

std::ostream& operator<<(std::ostream& os, const DesktopSurface& s) {
    return os << s.widthPixels << "x" << s.heightPixels;
}

std::ostream& operator<<(std::ostream& os, const DesktopLetterbox& l) {
    return os << "+" << l.offsetXPixels << "+" << l.offsetYPixels << " x" << l.scale;
}

DesktopLetterbox letterboxView(int drawableWidthPixels, int drawableHeightPixels, int viewWidthPixels,
                               int viewHeightPixels) {
    DesktopLetterbox box;
    if (drawableWidthPixels <= 0 || drawableHeightPixels <= 0 || viewWidthPixels <= 0 || viewHeightPixels <= 0)
        return box;
    // Equal sizes give exactly the default box, which the input mapping tests for to pass
    // positions through without arithmetic.
    if (drawableWidthPixels == viewWidthPixels && drawableHeightPixels == viewHeightPixels) return box;
    const double scaleX = static_cast<double>(drawableWidthPixels) / viewWidthPixels;
    const double scaleY = static_cast<double>(drawableHeightPixels) / viewHeightPixels;
    // The smaller factor lets both sides fit: a 540x960 view in 1920x1080 gets min(3.56, 1.125) =
    // 1.125, is shown 607.5 wide, and has offsets 656 and 0.
    const double scale = std::min(scaleX, scaleY);
    box.scale = static_cast<float>(scale);
    // Uses the scale as stored in float, so the offsets agree with the factor that callers get.
    const double shownW = viewWidthPixels * static_cast<double>(box.scale);
    const double shownH = viewHeightPixels * static_cast<double>(box.scale);
    box.offsetXPixels = static_cast<int>(std::floor((drawableWidthPixels - shownW) / 2.0 + 0.5));
    box.offsetYPixels = static_cast<int>(std::floor((drawableHeightPixels - shownH) / 2.0 + 0.5));
    box.offsetXPixels = std::max(box.offsetXPixels, 0);
    box.offsetYPixels = std::max(box.offsetYPixels, 0);
    return box;
}

DesktopSurface fitSurfaceToUsableArea(const DesktopWindowFitDef& def) {
    const DesktopSurface asked{def.surfaceWidthPixels, def.surfaceHeightPixels};
    // The drawable pixels that the window's client area may take.
    const double roomWidth =
        std::floor((def.usableWidthUnits - def.borderLeftUnits - def.borderRightUnits) * def.pixelsPerUnit);
    const double roomHeight =
        std::floor((def.usableHeightUnits - def.borderTopUnits - def.borderBottomUnits) * def.pixelsPerUnit);
    if (asked.widthPixels <= roomWidth && asked.heightPixels <= roomHeight) return asked;

    // Only whole multiples of the reduced shape keep the width-to-height ratio exactly.
    const int divisor = std::gcd(asked.widthPixels, asked.heightPixels);
    // The divisor is zero when both sides are zero; going on would divide by it.
    if (divisor <= 0) return asked;
    const int stepWidth = asked.widthPixels / divisor;
    const int stepHeight = asked.heightPixels / divisor;
    // For 540x960 the step is 9x16; with room for 1920x770 pixels, 770 / 16 gives 48 whole steps,
    // hence 432x768.
    const double steps = std::floor(std::min(roomWidth / stepWidth, roomHeight / stepHeight));
    // Also catches borders larger than the usable area, where the room is negative.
    if (steps < 1.0) return asked;
    const int n = static_cast<int>(steps);
    return {n * stepWidth, n * stepHeight};
}

}  // namespace engine
