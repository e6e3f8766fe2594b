#include "engine/backends/desktop/SdlRenderer.h"

#include <SDL.h>

#include <cmath>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/media/Image.h"
#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"

namespace engine {

namespace {

// Uploaded copies of engine textures, keyed on the texture's never-reused id. A copy that no
// frame has drawn for a while, or whose texture is gone, is dropped, so textures released by the
// game do not pile up.
constexpr std::uint64_t kIdleFramesBeforeEviction = 600;

// Each copy is made when a quad first needs it: the picture at its own size, and the picture
// already scaled to the size it is drawn at when not turned or rescaled (its natural size on this
// surface), which then draws without any scaling.
struct CachedTexture {
    WeakHandle<Texture> source;      // reads null once the engine texture is gone
    SDL_Texture* texture = nullptr;  // the picture's own pixels
    SDL_Texture* natural = nullptr;  // scaled once to naturalWidth x naturalHeight
    int naturalWidth = 0;
    int naturalHeight = 0;
    std::uint64_t lastFrame = 0;
    bool opaque = false;  // every pixel's alpha is 255
};

void destroyCopies(CachedTexture& cached) {
    if (cached.texture) SDL_DestroyTexture(cached.texture);
    if (cached.natural) SDL_DestroyTexture(cached.natural);
    cached.texture = nullptr;
    cached.natural = nullptr;
}

bool allOpaque(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) return false;
    }
    return true;
}

// The quad as an upright rectangle of surface pixels (left, top, width, height), when it is one:
// SDL's software renderer copies rectangles far faster than it fills textured triangles.
bool uprightRect(const SDL_Vertex (&corner)[4], SDL_FRect& rect) {
    // Bottom left, bottom right, top right, top left (surface y grows downwards).
    const bool upright = corner[0].position.y == corner[1].position.y && corner[2].position.y == corner[3].position.y &&
                         corner[0].position.x == corner[3].position.x && corner[1].position.x == corner[2].position.x;
    if (!upright) return false;
    rect = {corner[0].position.x, corner[3].position.y, corner[1].position.x - corner[0].position.x,
            corner[0].position.y - corner[3].position.y};
    return rect.w > 0.0f && rect.h > 0.0f;
}

// An upright quad's edges moved to the pixel boundaries that the pixel-centre rule gives: a pixel
// is covered when its centre lies inside (left and top edges included). The software renderer
// draws upright quads as rectangles with truncated edges, which would shift them by up to a
// pixel; snapped, every renderer covers the same pixels. Turned quads are left as they are.
void snapUprightQuad(SDL_Vertex (&corner)[4]) {
    const bool upright = corner[0].position.y == corner[1].position.y && corner[2].position.y == corner[3].position.y &&
                         corner[0].position.x == corner[3].position.x && corner[1].position.x == corner[2].position.x;
    if (!upright) return;
    for (SDL_Vertex& v : corner) {
        v.position.x = std::ceil(v.position.x - 0.5f);
        v.position.y = std::ceil(v.position.y - 0.5f);
    }
}

}  // namespace

struct SdlRenderer::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // off-screen target; null for a window
    bool ownsRenderer = false;
    std::uint64_t frames = 0;
    std::unordered_map<std::uint64_t, CachedTexture> textures;
    std::vector<SDL_Vertex> vertices;

    ~Impl() {
        for (auto& entry : textures) destroyCopies(entry.second);
        if (ownsRenderer && renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    CachedTexture* upload(const Texture& texture) {
        auto it = textures.find(texture.id());
        if (it != textures.end()) {
            it->second.lastFrame = frames;
            return &it->second;
        }
        if (texture.pixelWidth() == 0 || texture.pixelHeight() == 0) return nullptr;
        CachedTexture& cached = textures[texture.id()];
        // The weak anchor is bookkeeping, not part of the picture: watching it changes nothing drawn.
        cached.source = WeakHandle<Texture>(const_cast<Texture*>(&texture));
        cached.lastFrame = frames;
        cached.opaque = allOpaque(texture.pixels());
        return &cached;
    }

    SDL_Texture* makeCopy(int width, int height, const void* pixels) {
        SDL_Texture* copy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!copy) {
            ENGINE_LOGW("render: cannot create a texture (%s)", SDL_GetError());
            return nullptr;
        }
        SDL_UpdateTexture(copy, nullptr, pixels, width * 4);
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
        return copy;
    }

    SDL_Texture* ownSize(CachedTexture& cached, const Texture& texture) {
        if (!cached.texture) cached.texture = makeCopy(texture.pixelWidth(), texture.pixelHeight(), texture.pixels().data());
        return cached.texture;
    }

    // The copy scaled to width x height (SDL's own linear filter), or null when it cannot be made.
    SDL_Texture* scaledTo(CachedTexture& cached, const Texture& texture, int width, int height) {
        if (cached.natural && cached.naturalWidth == width && cached.naturalHeight == height) return cached.natural;
        if (cached.natural) return nullptr;  // only one natural size per picture
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(texture.pixels().data()),
                                                                 texture.pixelWidth(), texture.pixelHeight(), 32,
                                                                 texture.pixelWidth() * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (source && scaled && SDL_SoftStretchLinear(source, nullptr, scaled, nullptr) == 0) {
            cached.natural = makeCopy(width, height, scaled->pixels);
            cached.naturalWidth = width;
            cached.naturalHeight = height;
        }
        if (source) SDL_FreeSurface(source);
        if (scaled) SDL_FreeSurface(scaled);
        return cached.natural;
    }

    void evictIdle() {
        for (auto it = textures.begin(); it != textures.end();) {
            // A copy of a texture that is gone can never be drawn again (ids are not reused).
            if (!it->second.source || frames - it->second.lastFrame > kIdleFramesBeforeEviction) {
                destroyCopies(it->second);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    void draw(const DrawList& frame) {
        ++frames;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const float ppp = frame.pixelsPerPoint;
        const float surfaceHeight = static_cast<float>(frame.surfaceHeightPixels);
        for (const DrawQuad& quad : frame.quads()) {
            CachedTexture* cached = quad.texture ? upload(*quad.texture) : nullptr;
            if (quad.texture && !cached) continue;
            const SDL_Color color{quad.color.r, quad.color.g, quad.color.b, quad.opacity};
            // Corners: bottom left, bottom right, top right, top left; uv origin at the top left.
            const SDL_FPoint uv[4] = {{quad.uv.getMinX(), quad.uv.getMaxY()},
                                      {quad.uv.getMaxX(), quad.uv.getMaxY()},
                                      {quad.uv.getMaxX(), quad.uv.getMinY()},
                                      {quad.uv.getMinX(), quad.uv.getMinY()}};
            SDL_Vertex corner[4];
            for (int i = 0; i < 4; ++i) {
                corner[i].position = {quad.corners[i].x * ppp, surfaceHeight - quad.corners[i].y * ppp};
                corner[i].color = color;
                corner[i].tex_coord = uv[i];
            }
            snapUprightQuad(corner);
            SDL_FRect rect;
            if (uprightRect(corner, rect)) {
                if (!cached) {
                    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
                    SDL_RenderFillRectF(renderer, &rect);
                    continue;
                }
                const float pw = static_cast<float>(quad.texture->pixelWidth());
                const float ph = static_cast<float>(quad.texture->pixelHeight());
                const SDL_Rect source{static_cast<int>(std::lround(quad.uv.getMinX() * pw)),
                                      static_cast<int>(std::lround(quad.uv.getMinY() * ph)),
                                      static_cast<int>(std::lround(quad.uv.size.width * pw)),
                                      static_cast<int>(std::lround(quad.uv.size.height * ph))};
                // A whole picture drawn at its natural size on this surface is scaled once, when
                // first drawn, rather than in every frame.
                const int naturalWidth = static_cast<int>(std::lround(pw / contentScaleFactor() * ppp));
                const int naturalHeight = static_cast<int>(std::lround(ph / contentScaleFactor() * ppp));
                const bool whole = source.x == 0 && source.y == 0 && source.w == quad.texture->pixelWidth() &&
                                   source.h == quad.texture->pixelHeight();
                SDL_Texture* texture = nullptr;
                const SDL_Rect* from = &source;
                if (whole && (naturalWidth != source.w || naturalHeight != source.h) &&
                    static_cast<int>(rect.w) == naturalWidth && static_cast<int>(rect.h) == naturalHeight &&
                    rect.w == static_cast<float>(naturalWidth) && rect.h == static_cast<float>(naturalHeight)) {
                    texture = scaledTo(*cached, *quad.texture, naturalWidth, naturalHeight);
                    from = nullptr;
                }
                if (!texture) {
                    texture = ownSize(*cached, *quad.texture);
                    from = &source;
                }
                if (texture && source.w > 0 && source.h > 0) {
                    // An opaque picture drawn fully opaque covers what is under it: a plain copy
                    // gives the same pixels as blending, at a fraction of the cost.
                    const bool cover = cached->opaque && color.a == 255;
                    SDL_SetTextureBlendMode(texture, cover ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
                    SDL_SetTextureAlphaMod(texture, color.a);
                    SDL_RenderCopyF(renderer, texture, from, &rect);
                    continue;
                }
            }
            SDL_Texture* texture = cached ? ownSize(*cached, *quad.texture) : nullptr;
            if (cached && !texture) continue;
            if (texture) {
                // The vertex colours carry colour and opacity here.
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureColorMod(texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(texture, 255);
            }
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer, texture, corner, 4, indices, 6);
        }
        SDL_RenderPresent(renderer);
        if (frames % 60 == 0) evictIdle();
    }
};

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
SdlRenderer::~SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int widthPixels, int heightPixels) {
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, widthPixels, heightPixels, 32, SDL_PIXELFORMAT_RGBA32);
    if (!impl->surface) {
        ENGINE_LOGE("render: cannot create an off-screen surface (%s)", SDL_GetError());
        return nullptr;
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        ENGINE_LOGE("render: cannot create the software renderer (%s)", SDL_GetError());
        return nullptr;
    }
    impl->ownsRenderer = true;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForSdlRenderer(void* sdlRenderer) {
    auto impl = std::make_unique<Impl>();
    impl->renderer = static_cast<SDL_Renderer*>(sdlRenderer);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

void SdlRenderer::drawFrame(const DrawList& frame) { m_impl->draw(frame); }

std::uint64_t SdlRenderer::framesDrawn() const { return m_impl->frames; }

std::size_t SdlRenderer::copyBytes() const {
    std::size_t bytes = 0;
    for (const auto& entry : m_impl->textures) {
        const CachedTexture& cached = entry.second;
        for (SDL_Texture* copy : {cached.texture, cached.natural}) {
            int width = 0;
            int height = 0;
            if (copy && SDL_QueryTexture(copy, nullptr, nullptr, &width, &height) == 0) {
                bytes += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
            }
        }
    }
    return bytes;
}

bool SdlRenderer::readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) const {
    SDL_Surface* surface = m_impl->surface;
    if (!surface || m_impl->frames == 0) return false;
    width = surface->w;
    height = surface->h;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        std::copy(row, row + static_cast<size_t>(width) * 4, rgba.begin() + static_cast<ptrdiff_t>(y) * width * 4);
    }
    SDL_UnlockSurface(surface);
    return true;
}

bool SdlRenderer::saveScreenshot(const std::string& path) const {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    if (!readPixels(width, height, rgba)) {
        ENGINE_LOGW("render: no frame to save to %s", path.c_str());
        return false;
    }
    RefPtr<Image> image(Image::create());
    image->setPixels(width, height, std::move(rgba));
    return image->saveToFile(path, true);
}

}  // namespace engine
