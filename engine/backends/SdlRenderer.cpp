/*
 * Draws a DrawList's quads with SDL, either into a window's renderer or into an off-screen surface
 * whose pixels can be read back. Each frame clears to black, uploads textures on their first use,
 * and draws the quads in list order, so later ones cover earlier ones. The texture cache and frame
 * counter live in Impl; the counter dates each cached copy for eviction and tells readPixels
 * whether anything has been drawn.
 */
#include "engine/backends/SdlRenderer.h"

#include <SDL.h>

#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/media/Image.h"
#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"

namespace engine {

namespace {

// Uploaded copies of engine textures, keyed on the texture's never-reused id. A copy that no
// frame has drawn for a while is dropped, so textures released by the game do not pile up.
constexpr std::uint64_t kIdleFramesBeforeEviction = 600;

struct CachedTexture {
    SDL_Texture* texture = nullptr;
    std::uint64_t lastFrame = 0;
};

}  // namespace

struct SdlRenderer::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // off-screen target; null for a window
    // True only for the off-screen renderer; a window's renderer stays its creator's to destroy.
    bool ownsRenderer = false;
    std::uint64_t frames = 0;
    std::unordered_map<std::uint64_t, CachedTexture> textures;
    std::vector<SDL_Vertex> vertices;

    // The order matters: textures belong to the renderer, and the software renderer draws into the
    // surface, so the surface goes last.
    ~Impl() {
        for (auto& entry : textures) SDL_DestroyTexture(entry.second.texture);
        if (ownsRenderer && renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    // Returns the SDL copy of a texture, creating it on first use and marking it as used in this
    // frame. Pixels are read only at that first upload; later draws with the same id reuse the
    // copy. Null means an empty texture or a failed creation, and failures are not cached, so the
    // next draw tries again.
    SDL_Texture* upload(const Texture& texture) {
        auto it = textures.find(texture.id());
        if (it != textures.end()) {
            it->second.lastFrame = frames;
            return it->second.texture;
        }
        if (texture.pixelWidth() == 0 || texture.pixelHeight() == 0) return nullptr;
        SDL_Texture* copy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                              texture.pixelWidth(), texture.pixelHeight());
        if (!copy) {
            ENGINE_LOGW("render: cannot create a texture (%s)", SDL_GetError());
            return nullptr;
        }
        // The last argument is the length of a row in bytes, at four bytes per RGBA pixel.
        SDL_UpdateTexture(copy, nullptr, texture.pixels().data(), texture.pixelWidth() * 4);
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
        textures[texture.id()] = CachedTexture{copy, frames};
        return copy;
    }

    void evictIdle() {
        for (auto it = textures.begin(); it != textures.end();) {
            // Frames since the last draw. A copy last drawn in frame 60 is exactly 600 old at
            // frame 660 and stays; the next check, at frame 720, drops it.
            if (frames - it->second.lastFrame > kIdleFramesBeforeEviction) {
                SDL_DestroyTexture(it->second.texture);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    void draw(const DrawList& frame) {
        // Counted before drawing, so copies used now carry this frame's number and have an age of
        // 0 when evictIdle runs below.
        ++frames;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const float ppp = frame.pixelsPerPoint;
        const float surfaceHeight = static_cast<float>(frame.surfaceHeightPixels);
        for (const DrawQuad& quad : frame.quads()) {
            SDL_Texture* texture = quad.texture ? upload(*quad.texture) : nullptr;
            // A null texture would make SDL draw a solid coloured quad, which is right only for
            // quads that have no texture, so a failed upload skips the quad.
            if (quad.texture && !texture) continue;
            const SDL_Color color{quad.color.r, quad.color.g, quad.color.b, quad.opacity};
            // Corners: bottom left, bottom right, top right, top left; uv origin at the top left.
            const SDL_FPoint uv[4] = {{quad.uv.getMinX(), quad.uv.getMaxY()},
                                      {quad.uv.getMaxX(), quad.uv.getMaxY()},
                                      {quad.uv.getMaxX(), quad.uv.getMinY()},
                                      {quad.uv.getMinX(), quad.uv.getMinY()}};
            SDL_Vertex corner[4];
            for (int i = 0; i < 4; ++i) {
                // Points have their origin at the bottom, SDL at the top. With 2 pixels per point
                // on a surface 960 high, y = 10 lands at 960 - 20 = 940.
                corner[i].position = {quad.corners[i].x * ppp, surfaceHeight - quad.corners[i].y * ppp};
                corner[i].color = color;
                corner[i].tex_coord = uv[i];
            }
            // Two triangles that share the diagonal from bottom left to top right.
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
    // RGBA32 means bytes in the order R, G, B, A on either endianness, so readPixels can copy rows
    // without converting them.
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, widthPixels, heightPixels, 32, SDL_PIXELFORMAT_RGBA32);
    if (!impl->surface) {
        ENGINE_LOGE("render: cannot create an off-screen surface (%s)", SDL_GetError());
        return nullptr;
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        ENGINE_LOGE("render: cannot create the software renderer (%s)", SDL_GetError());
        // The surface already made is freed by Impl's destructor.
        return nullptr;
    }
    impl->ownsRenderer = true;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

// Borrows the SDL_Renderer passed in. The SdlRenderer must be destroyed before it, because its
// cached textures belong to that renderer.
std::unique_ptr<SdlRenderer> SdlRenderer::createForSdlRenderer(void* sdlRenderer) {
    auto impl = std::make_unique<Impl>();
    impl->renderer = static_cast<SDL_Renderer*>(sdlRenderer);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

void SdlRenderer::drawFrame(const DrawList& frame) { m_impl->draw(frame); }

std::uint64_t SdlRenderer::framesDrawn() const { return m_impl->frames; }

// Works only for the off-screen kind, and only after a first frame; otherwise it returns false and
// leaves the outputs untouched.
bool SdlRenderer::readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) const {
    SDL_Surface* surface = m_impl->surface;
    if (!surface || m_impl->frames == 0) return false;
    width = surface->w;
    height = surface->h;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y) {
        // Source rows are pitch bytes apart, which may exceed width * 4, so they are copied one by
        // one into the packed output.
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        std::copy(row, row + static_cast<size_t>(width) * 4, rgba.begin() + static_cast<ptrdiff_t>(y) * width * 4);
    }
    SDL_UnlockSurface(surface);
    return true;
}

// A window renderer has no surface to read, so for it this logs and returns false, just as before
// the first frame.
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
