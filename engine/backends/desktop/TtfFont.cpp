#include "engine/media/TtfFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/base/Log.h"
#include "engine/services/FileIo.h"

namespace engine {

struct TtfFont::Handle {
    TTF_Font* font = nullptr;
    ~Handle() {
        if (font) TTF_CloseFont(font);
    }
};

namespace {

// TTF_Init starts FreeType only; no SDL subsystem (and so no display) is needed. It stays
// initialised for the life of the process, like the fonts in the font cache.
bool ensureTtfInit() {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        ENGINE_LOGE("font: cannot start the font library (%s)", TTF_GetError());
        return false;
    }
    return true;
}

}  // namespace

TtfFont::TtfFont(std::unique_ptr<Handle> handle, int pixelSize)
    : m_handle(std::move(handle)), m_pixelSize(pixelSize) {}

TtfFont::~TtfFont() = default;

std::unique_ptr<TtfFont> TtfFont::open(const std::string& path, int pixelSize) {
    if (!ensureTtfInit()) return nullptr;
    if (pixelSize <= 0) {
        ENGINE_LOGW("font: size %d refused for %s", pixelSize, path.c_str());
        return nullptr;
    }
    // The font library reads the file itself; the check first keeps it from blocking on a FIFO
    // or reading a folder.
    std::string why;
    if (checkReadableFile(path, why) != FileReadStatus::Ok) {
        ENGINE_LOGW("font: cannot open %s (%s)", path.c_str(), why.c_str());
        return nullptr;
    }
    // With the default 72 dpi a point size passed to SDL_ttf is a size in pixels per em.
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, 0);
    if (font == nullptr) {
        ENGINE_LOGW("font: cannot open %s (%s)", path.c_str(), TTF_GetError());
        return nullptr;
    }
    auto handle = std::make_unique<Handle>();
    handle->font = font;
    return std::unique_ptr<TtfFont>(new TtfFont(std::move(handle), pixelSize));
}

int TtfFont::lineSkipPixels() const { return TTF_FontLineSkip(m_handle->font); }

int TtfFont::heightPixels() const { return TTF_FontHeight(m_handle->font); }

int TtfFont::lineWidthPixels(const std::string& utf8) const {
    if (utf8.empty()) return 0;
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(m_handle->font, utf8.c_str(), &width, &height) != 0) {
        ENGINE_LOGW("font: cannot measure text (%s)", TTF_GetError());
        return 0;
    }
    return width;
}

GlyphCoverage TtfFont::renderLine(const std::string& utf8) const {
    GlyphCoverage out;
    if (utf8.empty()) return out;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(m_handle->font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        ENGINE_LOGW("font: cannot render text (%s)", TTF_GetError());
        return out;
    }
    // Blended output is white with coverage in alpha; a known byte order makes alpha easy to read.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
        ENGINE_LOGW("font: cannot convert rendered text (%s)", SDL_GetError());
        return out;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.alpha.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    SDL_LockSurface(rgba);
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < out.width; ++x) {
            out.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] =
                row[x * 4 + 3];
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace engine
