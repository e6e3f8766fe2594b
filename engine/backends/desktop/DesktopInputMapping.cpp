#include "engine/backends/desktop/DesktopInputMapping.h"

#include "engine/scene/Director.h"

namespace engine {

DesktopInputMapping::DesktopInputMapping(const DesktopInputMappingDef& def) : m_def(def) {}

Vec2 DesktopInputMapping::windowToView(float windowX, float windowY) const {
    // When the window and the view have the same size (no HiDPI), positions pass unchanged, so
    // no division can move a click off the pixel it names.
    const float x = m_def.windowWidthUnits == m_def.viewWidthPixels || m_def.windowWidthUnits <= 0
                        ? windowX
                        : windowX * static_cast<float>(m_def.viewWidthPixels) / static_cast<float>(m_def.windowWidthUnits);
    const float y = m_def.windowHeightUnits == m_def.viewHeightPixels || m_def.windowHeightUnits <= 0
                        ? windowY
                        : windowY * static_cast<float>(m_def.viewHeightPixels) /
                              static_cast<float>(m_def.windowHeightUnits);
    return {x, y};
}

Vec2 DesktopInputMapping::windowToDesign(float windowX, float windowY) const {
    return Director::shared().viewToDesign(windowToView(windowX, windowY));
}

Vec2 DesktopInputMapping::fractionToDesign(float fractionX, float fractionY) const {
    // Straight to pixels: going through window units would round twice.
    return Director::shared().viewToDesign(Vec2(fractionX * static_cast<float>(m_def.viewWidthPixels),
                                                fractionY * static_cast<float>(m_def.viewHeightPixels)));
}

}  // namespace engine
