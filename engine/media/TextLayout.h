// Lays out multi-line UTF-8 text in one font: lines split at '\n' (each break starts a new line,
// so runs of breaks give empty lines), sized by the font's real metrics, aligned in a box, and
// rendered into one white RGBA texture. No wrapping and no clipping: text wider or taller than its
// box extends past it on the sides its alignment gives.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/media/TextAlign.h"

namespace engine {

class Font;
class Texture;

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<int> lineWidthsPixels;
    int lineHeightPixels = 0;
    // The text's own extent: widest line by (lines x line height). Zero for empty text.
    Size textSize;
    // The box when one is given, whatever the text; otherwise textSize.
    Size contentSize;
    // Top-left corner of the text block in the label's space (points, y up, origin bottom left);
    // snapped to whole pixels so the glyphs stay sharp.
    Vec2 textTopLeft;
};

// box with a zero width or height means "sized to the text".
TextLayout layoutText(const Font& font, const std::string& utf8, Size box, TextHAlign hAlign, TextVAlign vAlign);

// White glyphs (straight RGBA 255,255,255,coverage), each line aligned inside the text block,
// line i's top at i x the line height. The texture may be taller than textSize when the glyphs
// are taller than the line height; it is drawn with its top at textTopLeft. nullptr when there is
// nothing to draw.
Texture* renderTextTexture(const Font& font, const TextLayout& layout, TextHAlign hAlign);

}  // namespace engine
