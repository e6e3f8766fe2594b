/*
 * Keeps a sprite's content size in step with its texture, as draw() stretches the picture over
 * exactly that size.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/media/Texture.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/DrawList.h"

namespace engine {

// Centred, unlike a plain node, so position, rotation and scale act about the picture's middle.
Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& path) {
    Sprite* sprite = create();
    sprite->setTexture(path);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* sprite = create();
    if (!texture) ENGINE_LOGW("sprite: created with a null texture");
    sprite->setTexture(texture);
    return sprite;
}

void Sprite::setTexture(const std::string& path) {
    // The cache logs a missing picture once, naming the path.
    setTexture(TextureCache::shared().addImage(path));
}

// The path overload ends here too. With null the size drops to Size() and draw() appends nothing,
// so the sprite stays usable until it gets another picture.
void Sprite::setTexture(Texture* texture) {
    m_texture = texture;
    setContentSize(texture ? texture->contentSize() : Size());
}

void Sprite::draw(DrawList& list, const AffineTransform& toWorld) {
    if (!m_texture) return;
    const Size& size = contentSize();
    list.addTexturedQuad(m_texture.get(), toWorld, Rect(0.0f, 0.0f, size.width, size.height), color(), opacity());
}

}  // namespace engine
