/*
 * Creates touches already handed to the autorelease pool; code that needs one for longer holds it
 * in a RefPtr.
 */
#include "engine/scene/Touch.h"

namespace engine {

Touch::Touch(int id, const Vec2& location, float designHeight)
    : m_id(id), m_location(location), m_designHeight(designHeight) {}

Touch* Touch::create(int id, const Vec2& location, float designHeight) {
    auto* touch = new Touch(id, location, designHeight);
    touch->autorelease();
    return touch;
}

}  // namespace engine
