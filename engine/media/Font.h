// A TrueType face at one size in points, rasterised at the content scale (2 pixels per point on
// phones): line metrics in points and pixels, and white coverage for one line. Does no layout.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/TtfFont.h"
#include "engine/base/Ref.h"

namespace engine {

class Font : public Ref {
public:
    // The largest line height, as a fraction of the size, that the layout uses. The font's own
    // line skip is used when it is smaller (it is exactly 1 em for the game's font); a font with
    // a looser line skip is brought down to this, so that 52 lines of 25 points still fit a
    // 1402-point box (26.96 points a line).
    static constexpr float kMaxLineHeightEm = 1.075f;

    // Opens face 0 of the file (a collection or a plain font) at sizePoints * pixelsPerPoint
    // pixels per em. nullptr and one log line when the file cannot be opened.
    static Font* create(const std::string& path, float sizePoints, float pixelsPerPoint);

    const std::string& path() const { return m_path; }
    float sizePoints() const { return m_sizePoints; }
    float pixelsPerPoint() const { return m_pixelsPerPoint; }
    int pixelSize() const { return m_face->pixelSize(); }

    // Distance between baselines: the font's line skip, capped at kMaxLineHeightEm.
    int lineHeightPixels() const { return m_lineHeightPixels; }
    float lineHeightPoints() const { return static_cast<float>(m_lineHeightPixels) / m_pixelsPerPoint; }
    // Height of one rendered line (ascent minus descent), in pixels.
    int glyphHeightPixels() const { return m_face->heightPixels(); }
    // Width of one line without line breaks.
    int lineWidthPixels(const std::string& utf8) const { return m_face->lineWidthPixels(utf8); }
    float lineWidthPoints(const std::string& utf8) const {
        return static_cast<float>(lineWidthPixels(utf8)) / m_pixelsPerPoint;
    }
    GlyphCoverage renderLine(const std::string& utf8) const { return m_face->renderLine(utf8); }

private:
    Font(std::string path, float sizePoints, float pixelsPerPoint, std::unique_ptr<TtfFont> face);

    std::string m_path;
    float m_sizePoints;
    float m_pixelsPerPoint;
    std::unique_ptr<TtfFont> m_face;
    int m_lineHeightPixels;
};

}  // namespace engine
