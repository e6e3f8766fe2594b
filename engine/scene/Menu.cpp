#include "engine/scene/Menu.h"

#include "engine/scene/Director.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Touch.h"

namespace engine {

Menu* Menu::create(ImageButton* item) {
    std::vector<ImageButton*> items;
    if (item) items.push_back(item);
    return create(items);
}

Menu* Menu::create(const std::vector<ImageButton*>& items) {
    auto* menu = new Menu();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    for (ImageButton* item : items)
        if (item) menu->addChild(item);
    return menu;
}

bool Menu::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.0f, 0.0f));
    setPosition(0.0f, 0.0f);
    setContentSize(Director::shared().visibleSize());
    return true;
}

bool Menu::canClaim() const {
    if (!isRunning() || isPaused()) return false;
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

ImageButton* Menu::itemAt(const Vec2& worldPoint) const {
    const auto items = children();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* button = dynamic_cast<ImageButton*>(it->get());
        if (button && button->isVisible() && button->isEnabled() && button->hitTest(worldPoint)) return button;
    }
    return nullptr;
}

bool Menu::touchBegan(const Touch& touch) {
    if (!canClaim()) return false;
    ImageButton* item = itemAt(touch.location());
    if (!item) return false;
    // A further touch on a button while one is held is taken too (it must not reach the scene's
    // listeners), but only the first one highlights and fires.
    if (m_tracking) return true;
    m_tracking = true;
    m_trackedTouchId = touch.id();
    m_tracked = item;
    item->setPressed(true);
    return true;
}

void Menu::touchMoved(const Touch& touch) {
    if (!m_tracking || touch.id() != m_trackedTouchId) return;
    if (!canClaim()) {
        touchCancelled();
        return;
    }
    ImageButton* item = itemAt(touch.location());
    // Only the button the touch began on highlights, and only while the touch is over it.
    if (m_tracked) m_tracked->setPressed(item == m_tracked.get());
}

void Menu::touchEnded(const Touch& touch) {
    if (!m_tracking || touch.id() != m_trackedTouchId) return;
    if (!canClaim()) {
        touchCancelled();
        return;
    }
    RefPtr<Menu> keep(this);
    RefPtr<ImageButton> item = std::move(m_tracked);
    m_tracking = false;
    m_trackedTouchId = -1;
    if (!item) return;
    item->setPressed(false);
    // Finished with our own state: the callback may now remove or pause this menu.
    if (item->parent() == this && item->isEnabled() && item->isVisible() && itemAt(touch.location()) == item.get())
        item->activate();
}

void Menu::touchCancelled() {
    if (m_tracked) m_tracked->setPressed(false);
    m_tracked.reset();
    m_tracking = false;
    m_trackedTouchId = -1;
}

}  // namespace engine
