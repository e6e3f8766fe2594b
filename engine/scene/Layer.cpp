/*
 * Builds a node sized to the director's visible area, with touch handlers that do nothing unless a
 * subclass overrides them.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create() {
    auto* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.0f, 0.0f));
    setPosition(0.0f, 0.0f);
    // Read once, when the layer is initialised.
    setContentSize(Director::shared().visibleSize());
    return true;
}

void Layer::onTouchesBegan(const std::vector<Touch*>&, Event*) {}

void Layer::onTouchesEnded(const std::vector<Touch*>&, Event*) {}

}  // namespace engine
