// Maps a desktop window's pointer positions (window units, top left origin, y down) to design
// points: first to the view's drawable pixels (HiDPI: a window unit may hold several pixels),
// then, in a window resized or made full screen, out of the letterbox the view is drawn into
// (DesktopWindowFit), then through the director's view-to-design conversion: the exact inverse of
// the drawing.
// It holds sizes only and never talks to a window, so it can be checked without a display.
#pragma once

#include "engine/backends/desktop/DesktopWindowFit.h"
#include "engine/base/Geometry.h"

namespace engine {

struct DesktopInputMappingDef {
    int windowWidthUnits = 540;
    int windowHeightUnits = 960;
    int viewWidthPixels = 540;
    int viewHeightPixels = 960;
    // The window's drawable pixels; 0 for the view's own size (the window shows the view 1:1).
    int drawableWidthPixels = 0;
    int drawableHeightPixels = 0;
};

class DesktopInputMapping {
public:
    DesktopInputMapping() = default;
    explicit DesktopInputMapping(const DesktopInputMappingDef& def);

    // A mouse position in window units to the view's pixels.
    Vec2 windowToView(float windowX, float windowY) const;
    // A mouse position in window units to design points (origin bottom left, y up).
    Vec2 windowToDesign(float windowX, float windowY) const;
    // A touch-screen position given as fractions of the window (0 to 1) to design points.
    Vec2 fractionToDesign(float fractionX, float fractionY) const;

private:
    Vec2 drawableToView(float x, float y) const;

    DesktopInputMappingDef m_def;
    int m_drawableW = 0;
    int m_drawableH = 0;
    DesktopLetterbox m_box;
};

}  // namespace engine
