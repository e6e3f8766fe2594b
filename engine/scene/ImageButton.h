// A button drawn from a normal and a pressed picture; its content size is the normal picture's.
// It only reacts through its Menu: the callback fires when a touch that began on the button ends
// on it, the pressed picture shows while that touch is over it, and the hit area is the button's
// own content rectangle, so it follows the button's scale.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Sprite.h"

namespace engine {

class ImageButton : public Sprite {
public:
    using Callback = std::function<void(ImageButton*)>;

    static ImageButton* create(const std::string& normalPath, const std::string& pressedPath, Callback callback);

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool isPressed() const { return m_pressed; }
    // Inclusive on all four edges, in the button's own coordinates.
    bool hitTest(const Vec2& worldPoint) const;

    // Menu bookkeeping.
    void setPressed(bool pressed);
    // Runs the callback (the menu has finished its own bookkeeping and keeps both alive).
    void activate();

    void draw(DrawList& list, const AffineTransform& toWorld) override;

protected:
    ImageButton() = default;

private:
    RefPtr<Texture> m_normal;
    RefPtr<Texture> m_pressedTexture;
    Callback m_callback;
    bool m_enabled = true;
    bool m_pressed = false;
};

}  // namespace engine
