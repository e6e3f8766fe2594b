#include "engine/backends/desktop/DesktopInputMapping.h"

#include "engine/scene/Director.h"

namespace engine {

DesktopInputMapping::DesktopInputMapping(const DesktopInputMappingDef& def)
    : m_def(def),
      m_drawableW(def.drawableWidthPixels > 0 ? def.drawableWidthPixels : def.viewWidthPixels),
      m_drawableH(def.drawableHeightPixels > 0 ? def.drawableHeightPixels : def.viewHeightPixels),
      m_box(letterboxView(m_drawableW, m_drawableH, def.viewWidthPixels, def.viewHeightPixels)) {}

Vec2 DesktopInputMapping::drawableToView(float x, float y) const {
    if (m_box == DesktopLetterbox{}) return {x, y};
    return {(x - static_cast<float>(m_box.offsetXPixels)) / m_box.scale,
            (y - static_cast<float>(m_box.offsetYPixels)) / m_box.scale};
}

Vec2 DesktopInputMapping::windowToView(float windowX, float windowY) const {
    // When the window and its drawable have the same size (no HiDPI), positions pass unchanged,
    // so no division can move a click off the pixel it names.
    const float x = m_def.windowWidthUnits == m_drawableW || m_def.windowWidthUnits <= 0
                        ? windowX
                        : windowX * static_cast<float>(m_drawableW) / static_cast<float>(m_def.windowWidthUnits);
    const float y = m_def.windowHeightUnits == m_drawableH || m_def.windowHeightUnits <= 0
                        ? windowY
                        : windowY * static_cast<float>(m_drawableH) / static_cast<float>(m_def.windowHeightUnits);
    return drawableToView(x, y);
}

Vec2 DesktopInputMapping::windowToDesign(float windowX, float windowY) const {
    return Director::shared().viewToDesign(windowToView(windowX, windowY));
}

Vec2 DesktopInputMapping::fractionToDesign(float fractionX, float fractionY) const {
    // Straight to pixels: going through window units would round twice.
    return Director::shared().viewToDesign(
        drawableToView(fractionX * static_cast<float>(m_drawableW), fractionY * static_cast<float>(m_drawableH)));
}

}  // namespace engine
