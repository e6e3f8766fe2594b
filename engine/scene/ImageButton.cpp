#include "engine/scene/ImageButton.h"

#include "engine/media/Texture.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/DrawList.h"

namespace engine {

ImageButton* ImageButton::create(const std::string& normalPath, const std::string& pressedPath, Callback callback) {
    auto* button = new ImageButton();
    button->autorelease();
    button->m_normal = TextureCache::shared().addImage(normalPath);
    button->m_pressedTexture = TextureCache::shared().addImage(pressedPath);
    button->m_callback = std::move(callback);
    button->setTexture(button->m_normal.get());
    return button;
}

void ImageButton::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) m_pressed = false;
}

bool ImageButton::hitTest(const Vec2& worldPoint) const {
    // A button scaled to nothing covers no point: without this, the singular transform would map
    // every touch onto its corner and the button would take touches anywhere on the screen.
    const AffineTransform toWorld = nodeToWorldTransform();
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0.0f) return false;
    const Vec2 local = toWorld.inverted().apply(worldPoint);
    const Size& size = contentSize();
    return Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local);
}

void ImageButton::setPressed(bool pressed) { m_pressed = pressed; }

void ImageButton::activate() {
    RefPtr<ImageButton> keep(this);
    // A copy: the callback may remove this button and so destroy the stored closure.
    Callback callback = m_callback;
    if (callback) callback(this);
}

void ImageButton::draw(DrawList& list, const AffineTransform& toWorld) {
    Texture* shown = (m_pressed && m_pressedTexture) ? m_pressedTexture.get() : m_normal.get();
    if (!shown) return;
    const Size size = shown->contentSize();
    list.addTexturedQuad(shown, toWorld, Rect(0.0f, 0.0f, size.width, size.height), color(), opacity());
}

}  // namespace engine
