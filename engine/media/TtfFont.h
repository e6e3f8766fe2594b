// One TrueType face at one pixel size, implemented by each platform (SDL2_ttf and FreeType on the
// desktop): metrics and white glyph coverage for one line of UTF-8 text. Needs no video
// subsystem; knows nothing of points or labels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One rendered line: coverage (0 = none, 255 = full) per pixel, row 0 at the top.
struct GlyphCoverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

class TtfFont {
public:
    // Opens face 0 of the file, which may be a TrueType collection (.ttc) or a plain TrueType
    // or OpenType file, at pixelSize pixels per em. nullptr and one log line when it cannot.
    static std::unique_ptr<TtfFont> open(const std::string& path, int pixelSize);
    ~TtfFont();
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    int pixelSize() const { return m_pixelSize; }
    // The font's recommended distance between baselines, in pixels.
    int lineSkipPixels() const;
    // Ascent minus descent, in pixels: the height of a rendered line.
    int heightPixels() const;
    // Width in pixels of one line (no line breaks) with the font's advances and kerning.
    int lineWidthPixels(const std::string& utf8) const;
    // Renders one line; an empty line gives an empty coverage.
    GlyphCoverage renderLine(const std::string& utf8) const;

private:
    struct Handle;
    TtfFont(std::unique_ptr<Handle> handle, int pixelSize);

    std::unique_ptr<Handle> m_handle;
    int m_pixelSize;
};

}  // namespace engine
