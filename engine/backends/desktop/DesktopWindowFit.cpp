#include "engine/backends/desktop/DesktopWindowFit.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

std::ostream& operator<<(std::ostream& os, const DesktopSurface& s) {
    return os << s.widthPixels << "x" << s.heightPixels;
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
    if (divisor <= 0) return asked;
    const int stepWidth = asked.widthPixels / divisor;
    const int stepHeight = asked.heightPixels / divisor;
    const double steps = std::floor(std::min(roomWidth / stepWidth, roomHeight / stepHeight));
    if (steps < 1.0) return asked;
    const int n = static_cast<int>(steps);
    return {n * stepWidth, n * stepHeight};
}

}  // namespace engine
