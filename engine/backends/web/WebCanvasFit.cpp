#include "engine/backends/web/WebCanvasFit.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"

namespace engine {

namespace {
constexpr float kDesignWidth = 480.0f;
}

int surfaceHeightForVisibleHeight(int widthPixels, int visibleHeight) {
    if (widthPixels <= 0 || visibleHeight <= 0) return 0;
    const int guess = static_cast<int>(std::lround(static_cast<double>(widthPixels) * visibleHeight / kDesignWidth));
    // The director rounds up in single precision: look around the exact ratio for a height that
    // gives this visible height, the lowest first, so that nothing is cut at the top.
    for (int height = std::max(1, guess - 3); height <= guess + 3; ++height) {
        if (Director::fixedWidthDesignHeight(widthPixels, height, kDesignWidth) == static_cast<float>(visibleHeight))
            return height;
    }
    return 0;
}

WebCanvasFit fitCanvasToViewport(const WebCanvasFitDef& def) {
    WebCanvasFit fit;
    const double viewportWidth = std::max(1.0, def.viewportWidthCss);
    const double viewportHeight = std::max(1.0, def.viewportHeightCss);
    const double ratio = def.devicePixelRatio > 0 && std::isfinite(def.devicePixelRatio) ? def.devicePixelRatio : 1.0;
    if (def.keepVisibleHeight > 0) {
        fit.visibleHeight = def.keepVisibleHeight;
    } else {
        const double shaped = std::ceil(viewportHeight * kDesignWidth / viewportWidth);
        fit.visibleHeight = static_cast<int>(std::clamp(shaped, double{kWebMinVisibleHeight}, double{kWebMaxVisibleHeight}));
    }
    // The largest canvas of that shape inside the viewport.
    const double shape = fit.visibleHeight / double{kDesignWidth};
    fit.cssWidth = std::min(viewportWidth, viewportHeight / shape);
    fit.surfaceWidthPixels = std::max(1, static_cast<int>(std::floor(fit.cssWidth * ratio)));
    for (;;) {
        fit.surfaceHeightPixels = surfaceHeightForVisibleHeight(fit.surfaceWidthPixels, fit.visibleHeight);
        if (fit.surfaceHeightPixels > 0 || fit.surfaceWidthPixels <= 1) break;
        --fit.surfaceWidthPixels;  // a width whose rounding misses the height: the next one does not
    }
    if (fit.surfaceHeightPixels <= 0) fit.surfaceHeightPixels = 1;
    fit.cssWidth = fit.surfaceWidthPixels / ratio;
    fit.cssHeight = fit.surfaceHeightPixels / ratio;
    return fit;
}

}  // namespace engine
