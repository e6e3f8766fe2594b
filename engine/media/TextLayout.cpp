/*
 * Turns text into a texture in two steps that share a TextLayout. layoutText splits the string,
 * measures the lines with the font and places their block in the box; renderTextTexture then draws
 * those lines into one pixel buffer. Give both the same font and horizontal alignment, since the
 * second step reuses the first one's line widths and line height. Positions are worked out in
 * whole pixels and divided by the font's pixels per point at the end.
 */
#include "engine/media/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/media/Font.h"
#include "engine/media/Texture.h"

namespace engine {
namespace {

// Empty text gives no line at all, but a trailing break gives a last empty one: "a\r\nb\n" becomes
// "a", "b" and "".
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Offset of something of `inner` pixels inside `outer` pixels; negative when it does not fit.
int alignOffset(int outer, int inner, int mode /* 0 start, 1 centre, 2 end */) {
    switch (mode) {
        case 0: return 0;
        // Integer division would round toward zero; floor rounds the same way whether or not the
        // text fits. 13 pixels inside 10 start at -2, where -3 / 2 would give -1.
        case 1: return static_cast<int>(std::floor(static_cast<double>(outer - inner) / 2.0));
        default: return outer - inner;
    }
}

int hMode(TextHAlign a) { return a == TextHAlign::Left ? 0 : a == TextHAlign::Center ? 1 : 2; }
int vMode(TextVAlign a) { return a == TextVAlign::Top ? 0 : a == TextVAlign::Center ? 1 : 2; }

}  // namespace

TextLayout layoutText(const Font& font, const std::string& utf8, Size box, TextHAlign hAlign, TextVAlign vAlign) {
    TextLayout layout;
    const float scale = font.pixelsPerPoint();
    layout.lines = splitLines(utf8);
    layout.lineHeightPixels = font.lineHeightPixels();
    int widest = 0;
    for (const std::string& line : layout.lines) {
        const int width = font.lineWidthPixels(line);
        layout.lineWidthsPixels.push_back(width);
        widest = std::max(widest, width);
    }
    const int blockHeight = static_cast<int>(layout.lines.size()) * layout.lineHeightPixels;
    layout.textSize = Size(static_cast<float>(widest) / scale, static_cast<float>(blockHeight) / scale);

    // One missing side drops the whole box: 100 x 0 is laid out as unboxed, and neither alignment
    // matters in this function then.
    const bool boxed = box.width > 0.0f && box.height > 0.0f;
    if (!boxed) {
        layout.contentSize = layout.textSize;
        layout.textTopLeft = Vec2(0.0f, layout.textSize.height);
        return layout;
    }
    layout.contentSize = box;
    // Work in whole pixels of the box, measured from its top-left corner (y down).
    const int boxWidth = static_cast<int>(std::lround(box.width * scale));
    const int boxHeight = static_cast<int>(std::lround(box.height * scale));
    // At 2 pixels per point a box 100 points wide is 200 pixels; centred text 61 pixels wide
    // starts at floor(139 / 2) = 69, which is 34.5 points.
    const int left = alignOffset(boxWidth, widest, hMode(hAlign));
    const int top = alignOffset(boxHeight, blockHeight, vMode(vAlign));
    // `top` counts down from the box's upper edge while y goes up, hence the subtraction. A
    // negative `top`, from text taller than the box, puts the block's top above the box.
    layout.textTopLeft = Vec2(static_cast<float>(left) / scale, box.height - static_cast<float>(top) / scale);
    return layout;
}

Texture* renderTextTexture(const Font& font, const TextLayout& layout, TextHAlign hAlign) {
    if (layout.lines.empty()) return nullptr;
    std::vector<GlyphCoverage> rendered;
    rendered.reserve(layout.lines.size());
    int blockWidth = 0;
    int textureHeight = 0;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        rendered.push_back(font.renderLine(layout.lines[i]));
        blockWidth = std::max({blockWidth, layout.lineWidthsPixels[i], rendered.back().width});
        if (rendered.back().height > 0) {
            // With a line height of 20 and a 24-pixel bitmap on the second of two lines, this
            // gives 20 + 24 = 44 rows instead of 40.
            textureHeight = std::max(textureHeight,
                                     static_cast<int>(i) * layout.lineHeightPixels + rendered.back().height);
        }
    }
    textureHeight = std::max(textureHeight, static_cast<int>(layout.lines.size()) * layout.lineHeightPixels);
    if (blockWidth == 0 || textureHeight == 0) return nullptr;

    const auto width = static_cast<std::size_t>(blockWidth);
    // Transparent pixels are white too, so that filtering at the glyph edges never pulls in a
    // dark fringe.
    std::vector<std::uint8_t> rgba(width * static_cast<std::size_t>(textureHeight) * 4, 255);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        const GlyphCoverage& line = rendered[i];
        // Aligned by the measured width, as in the layout, not by the bitmap's width.
        const int left = std::max(0, alignOffset(blockWidth, layout.lineWidthsPixels[i], hMode(hAlign)));
        const int top = static_cast<int>(i) * layout.lineHeightPixels;
        for (int y = 0; y < line.height && top + y < textureHeight; ++y) {
            // Without the bound on left + x, a column past the right edge would land in the next
            // row.
            for (int x = 0; x < line.width && left + x < blockWidth; ++x) {
                const std::uint8_t coverage =
                    line.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(line.width) +
                               static_cast<std::size_t>(x)];
                if (coverage == 0) continue;
                std::uint8_t& alpha =
                    rgba[(static_cast<std::size_t>(top + y) * width + static_cast<std::size_t>(left + x)) * 4 + 3];
                alpha = std::max(alpha, coverage);  // overlapping lines keep the stronger ink
            }
        }
    }
    return Texture::createWithPixels(blockWidth, textureHeight, std::move(rgba));
}

}  // namespace engine
