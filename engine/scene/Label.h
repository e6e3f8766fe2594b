// A node that shows UTF-8 text in one TrueType font, sized to its text or laid out in a fixed
// box, with horizontal and vertical alignment; drawn as one texture of white glyphs tinted by the
// node's colour and opacity. Text is never wrapped and never clipped.
#pragma once

#include <string>

#include "engine/media/TextAlign.h"
#include "engine/scene/Node.h"

namespace engine {

class Font;
class Texture;

struct LabelDef {
    std::string text;      // UTF-8; each '\n' starts a new line, so runs of breaks give empty lines
    std::string fontPath;  // relative to the resource folder unless absolute; face 0 of a collection
    float fontSize = 12.0f;  // points; glyphs are rasterised at the content scale (2 pixels a point)
    Size box;                // zero = sized to the text
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
};

// Content size:
// - without a box: the widest line's width by (lines x line height), from the font's real
//   metrics at the rasterised size, divided by the content scale; empty text is 0 by 0;
// - with a box: the box, whatever the text. Lines are aligned in it; text taller or wider than
//   the box extends past it (centred text on both sides) and is still drawn.
// The line height is the font's line skip, capped at Font::kMaxLineHeightEm of the size (the
// game's font is 1 em, so 52 lines of 25 points take 1300 of a 1402-point box).
// Colour (default white) and opacity tint the glyphs at draw time; setString keeps colour,
// opacity, anchor, position, scale and running actions. A font that cannot be opened gives a
// label that draws nothing (0 by 0 unless boxed), with one log line naming the path.
class Label : public Node {
public:
    static Label* create(const LabelDef& def);

    // Lays the text out again; an unboxed label's content size follows the new text.
    void setString(const std::string& text);
    const std::string& string() const { return m_def.text; }

    // The rendered text (nullptr for empty text or no font) and where it is drawn, in the
    // label's content coordinates (points, y up).
    Texture* texture() const { return m_texture.get(); }
    const Rect& textRect() const { return m_textRect; }
    float lineHeightPoints() const;

    void draw(DrawList& list, const AffineTransform& toWorld) override;

protected:
    Label();
    bool initWithDef(const LabelDef& def);

private:
    void layout();

    LabelDef m_def;
    RefPtr<Font> m_font;
    RefPtr<Texture> m_texture;
    Rect m_textRect;
};

}  // namespace engine
