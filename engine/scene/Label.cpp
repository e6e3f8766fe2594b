/*
 * Turns a LabelDef into one rendered texture plus the rectangle it is drawn in. Creation and a
 * changed string both go through layout(), which sets the content size and replaces the texture.
 * draw() submits the stored result with the node's current colour and opacity, so a tint needs no
 * new layout.
 */
#include "engine/scene/Label.h"

#include <new>

#include "engine/media/Font.h"
#include "engine/media/FontCache.h"
#include "engine/media/TextLayout.h"
#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"

namespace engine {

// Placed by its centre unless an anchor is named, like sprites and buttons.
Label::Label() : m_def(), m_font(), m_texture(), m_textRect() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Label* Label::create(const LabelDef& def) {
    auto* label = new (std::nothrow) Label();
    if (label == nullptr) return nullptr;
    // Plain delete is right here: the label joins the release pool only after its set-up succeeds.
    if (!label->initWithDef(def)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool Label::initWithDef(const LabelDef& def) {
    if (!Node::init()) return false;
    m_def = def;
    m_font = FontCache::shared().font(def.fontPath, def.fontSize);  // logs the path on failure
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == m_def.text) return;
    m_def.text = text;
    layout();
}

float Label::lineHeightPoints() const { return m_font ? m_font->lineHeightPoints() : 0.0f; }

void Label::layout() {
    // Cleared first, so a missing font or a failed render leaves no stale text behind.
    m_texture.reset();
    m_textRect = Rect();
    if (!m_font) {
        // Both sides must be positive: without a font, a 100 by 0 box gives 0 by 0.
        const bool boxed = m_def.box.width > 0.0f && m_def.box.height > 0.0f;
        setContentSize(boxed ? m_def.box : Size());
        return;
    }
    const TextLayout text = layoutText(*m_font, m_def.text, m_def.box, m_def.hAlign, m_def.vAlign);
    setContentSize(text.contentSize);
    m_texture = renderTextTexture(*m_font, text, m_def.hAlign);
    if (m_texture) {
        const Size size = m_texture->contentSize();
        // The layout gives the top edge but a Rect starts at its bottom: top 40 and height 12 give
        // y = 28.
        m_textRect = Rect(text.textTopLeft.x, text.textTopLeft.y - size.height, size.width, size.height);
    }
}

void Label::draw(DrawList& list, const AffineTransform& toWorld) {
    if (!m_texture) return;
    list.addTexturedQuad(m_texture.get(), toWorld, m_textRect, color(), opacity());
}

}  // namespace engine
