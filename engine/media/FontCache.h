// Process-wide cache of fonts by (file, size in pixels), so every label of one font and size
// shares one open face. A font path is resolved against the resource folder unless absolute.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/base/Ref.h"

namespace engine {

class Font;

class FontCache {
public:
    static FontCache& shared();

    // The font at sizePoints, rasterised at the director's content scale factor. Opens it on
    // first use; nullptr and one log line naming the path when it cannot be opened (the failure
    // is not cached, so a later call tries again).
    Font* font(const std::string& path, float sizePoints);
    int openCount() const { return m_openCount; }  // faces opened so far
    void clear();

private:
    std::map<std::pair<std::string, long>, RefPtr<Font>> m_fonts;
    int m_openCount = 0;
};

}  // namespace engine
