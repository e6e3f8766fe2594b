// The web platform's TrueType faces: the page loads each font of the resource folder as a
// FontFace before the game starts and reads its vertical metrics from the file's own tables
// (WebFonts.js); text is measured and drawn by the browser's canvas. To give the same label sizes
// and line breaks as the desktop's SDL2_ttf, the line metrics follow FreeType's fixed-point
// arithmetic on those tables, and a line's width is the sum of its characters' advances each
// rounded to whole pixels, with no kerning, as the desktop lays glyphs out.
#include "engine/media/TtfFont.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

#include "engine/backends/web/WebFontMetrics.h"
#include "engine/base/Log.h"
#include "engine/services/Files.h"

// The face's family name, or an empty string when the page loaded no font for this path; writes
// unitsPerEm, ascender, descender and line gap (font units) to metrics[0..3].
EM_JS(int, marovane_web_font_metrics, (const char* path, int* metrics), {
    const font = MarovaneWeb.fonts.byPath(UTF8ToString(path));
    if (!font) return 0;
    HEAP32[(metrics >> 2) + 0] = font.unitsPerEm;
    HEAP32[(metrics >> 2) + 1] = font.ascender;
    HEAP32[(metrics >> 2) + 2] = font.descender;
    HEAP32[(metrics >> 2) + 3] = font.lineGap;
    return font.id;
});

EM_JS(int, marovane_web_font_line_width, (int fontId, int pixelSize, const char* utf8), {
    return MarovaneWeb.fonts.lineWidth(fontId, pixelSize, UTF8ToString(utf8));
});

// Coverage of one line into out (width x height bytes), baseline `ascent` pixels below the top.
EM_JS(void, marovane_web_font_render,
      (int fontId, int pixelSize, const char* utf8, int width, int height, int ascent, std::uint8_t* out), {
          MarovaneWeb.fonts.render(fontId, pixelSize, UTF8ToString(utf8), width, height, ascent,
                                   HEAPU8.subarray(out, out + width * height));
      });

namespace engine {

namespace {

std::string resourceRelative(const std::string& path) {
    const std::string& dir = Files::shared().resourceDir();
    if (!dir.empty() && path.compare(0, dir.size(), dir) == 0) return path.substr(dir.size());
    return path;
}

}  // namespace

struct TtfFont::Handle {
    int fontId = 0;
    int ascent = 0;
    int height = 0;
    int lineSkip = 0;
};

TtfFont::TtfFont(std::unique_ptr<Handle> handle, int pixelSize) : m_handle(std::move(handle)), m_pixelSize(pixelSize) {}

TtfFont::~TtfFont() = default;

std::unique_ptr<TtfFont> TtfFont::open(const std::string& path, int pixelSize) {
    if (pixelSize <= 0) {
        ENGINE_LOGW("font: size %d refused for %s", pixelSize, path.c_str());
        return nullptr;
    }
    int metrics[4] = {};
    const std::string relative = resourceRelative(path);
    const int fontId = marovane_web_font_metrics(relative.c_str(), metrics);
    if (fontId == 0 || metrics[0] <= 0) {
        ENGINE_LOGW("font: cannot open %s (the page loaded no such font)", path.c_str());
        return nullptr;
    }
    const WebFontLineMetrics line =
        webFontLineMetrics(WebFontTables{metrics[0], metrics[1], metrics[2], metrics[3]}, pixelSize);
    auto handle = std::make_unique<Handle>();
    handle->fontId = fontId;
    handle->ascent = line.ascent;
    handle->height = line.height;
    handle->lineSkip = line.lineSkip;
    return std::unique_ptr<TtfFont>(new TtfFont(std::move(handle), pixelSize));
}

int TtfFont::lineSkipPixels() const { return m_handle->lineSkip; }

int TtfFont::heightPixels() const { return m_handle->height; }

int TtfFont::lineWidthPixels(const std::string& utf8) const {
    if (utf8.empty()) return 0;
    return marovane_web_font_line_width(m_handle->fontId, m_pixelSize, utf8.c_str());
}

GlyphCoverage TtfFont::renderLine(const std::string& utf8) const {
    GlyphCoverage out;
    if (utf8.empty()) return out;
    out.width = lineWidthPixels(utf8);
    out.height = m_handle->height;
    if (out.width <= 0 || out.height <= 0) return GlyphCoverage{};
    out.alpha.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    marovane_web_font_render(m_handle->fontId, m_pixelSize, utf8.c_str(), out.width, out.height, m_handle->ascent,
                             out.alpha.data());
    return out;
}

}  // namespace engine
