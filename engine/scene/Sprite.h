// A node that draws one picture at its content size (the picture's pixels / the content scale).
// Pictures by path come from the texture cache; a missing picture gives a valid 0 by 0 sprite.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Texture;

class Sprite : public Node {
public:
    // Never null for a missing picture: a 0 by 0 sprite (the cache logs the path once).
    static Sprite* create(const std::string& path);
    // A null texture gives a 0 by 0 sprite and a log line.
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* create();  // no picture, 0 by 0

    // Changes the picture; the content size follows the new picture. Position, anchor, scale,
    // opacity, visibility, tag, z, parent and running actions stay. A missing picture leaves
    // a 0 by 0 sprite.
    void setTexture(const std::string& path);
    void setTexture(Texture* texture);
    Texture* texture() const { return m_texture.get(); }

    void draw(DrawList& list, const AffineTransform& toWorld) override;

protected:
    Sprite();

private:
    RefPtr<Texture> m_texture;
};

}  // namespace engine
