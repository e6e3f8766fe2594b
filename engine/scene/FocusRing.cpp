#include "engine/scene/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"

namespace engine {

namespace {

// The ring's picture is made at 2 pixels per point, whatever the content scale: it is drawn by
// explicit rectangles in points and sliced into nine, so only its corners' shape matters.
constexpr int kPixelsPerPoint = 2;
constexpr float kCornerPoints = 16.0f;  // one slice: the glow, the line and the rounding
constexpr float kRadiusPoints = 12.0f;  // of the line's centre
constexpr float kLinePoints = 3.0f;
constexpr float kGlowPoints = 5.0f;     // soft light outside the line
constexpr float kOutsetPoints = 4.0f;   // between the rectangle and the line's inner edge
constexpr int kCornerPixels = static_cast<int>(kCornerPoints) * kPixelsPerPoint;
constexpr int kMiddlePixels = 2;
constexpr int kSidePixels = 2 * kCornerPixels + kMiddlePixels;
// The sun over the title's town, deepened so that it stands out on cream; the ink of the outlines.
constexpr Color3B kLineColor{240, 158, 52};
constexpr Color3B kGlowColor{255, 222, 140};
constexpr Color3B kInnerEdgeColor{50, 44, 78};

// The ring line's centre runs at kRadiusPoints from the corner centre, which stands
// kCornerPoints from the slice's outer edges.
Texture* makeRingTexture() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSidePixels) * kSidePixels * 4, 0);
    const float centre = kCornerPoints;  // corner circle centre, in points from the outer edge
    const float middle = static_cast<float>(kMiddlePixels) / kPixelsPerPoint;
    for (int py = 0; py < kSidePixels; ++py) {
        for (int px = 0; px < kSidePixels; ++px) {
            // Fold onto the top-left corner; the middle strip is straight.
            auto fold = [&](int p) {
                float v = (static_cast<float>(p) + 0.5f) / kPixelsPerPoint;
                const float side = static_cast<float>(kSidePixels) / kPixelsPerPoint;
                if (v > side / 2.0f) v = side - v;
                return std::min(v, centre + middle / 2.0f);
            };
            const float x = fold(px);
            const float y = fold(py);
            const float dx = std::max(0.0f, centre - x);
            const float dy = std::max(0.0f, centre - y);
            const float fromCentre = std::sqrt(dx * dx + dy * dy);
            // Signed distance from the line's centre, positive outward.
            const float d = fromCentre - kRadiusPoints;
            const float inside = d + kLinePoints / 2.0f;
            float alpha = 0.0f;
            Color3B colour = kLineColor;
            if (std::fabs(d) <= kLinePoints / 2.0f) {
                alpha = 1.0f;
            } else if (d > 0.0f) {
                const float t = (d - kLinePoints / 2.0f) / kGlowPoints;
                alpha = t < 1.0f ? 0.7f * (1.0f - t) * (1.0f - t) : 0.0f;
                colour = kGlowColor;
            } else if (inside > -1.5f) {
                alpha = 0.75f * std::min(1.0f, 1.5f + inside);
                colour = kInnerEdgeColor;
            }
            // Smooth the line's own edges over half a point.
            const float edge = kLinePoints / 2.0f - std::fabs(d);
            if (edge >= 0.0f && edge < 0.5f) alpha = std::max(alpha * (0.5f + edge), 0.55f);
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(py) * kSidePixels + px) * 4];
            out[0] = colour.r;
            out[1] = colour.g;
            out[2] = colour.b;
            out[3] = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
        }
    }
    return Texture::createWithPixels(kSidePixels, kSidePixels, std::move(rgba));
}

}  // namespace

FocusRing::FocusRing() = default;
FocusRing::~FocusRing() = default;

void FocusRing::releasePicture() { m_texture.reset(); }

void FocusRing::append(DrawList& list, const Rect& around, std::uint8_t opacity) {
    if (!m_texture) m_texture = makeRingTexture();
    // The slice's line centre lies kCornerPoints - kRadiusPoints inside its outer edge.
    const float grow = kOutsetPoints + kLinePoints / 2.0f + (kCornerPoints - kRadiusPoints);
    const float left = std::round(around.origin.x - grow);
    const float bottom = std::round(around.origin.y - grow);
    const float right = std::round(around.origin.x + around.size.width + grow);
    const float top = std::round(around.origin.y + around.size.height + grow);
    const float c = kCornerPoints;
    if (right - left < 2.0f * c || top - bottom < 2.0f * c) return;
    const float xs[4] = {left, left + c, right - c, right};
    const float ys[4] = {top, top - c, bottom + c, bottom};  // from the top, as the picture's rows
    const float side = static_cast<float>(kSidePixels);
    const float us[4] = {0.0f, kCornerPixels / side, (kCornerPixels + kMiddlePixels) / side, 1.0f};
    const AffineTransform identity;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1) continue;  // the middle is empty
            const Rect where(xs[col], ys[row + 1], xs[col + 1] - xs[col], ys[row] - ys[row + 1]);
            const Rect uv(us[col], us[row], us[col + 1] - us[col], us[row + 1] - us[row]);
            list.addTexturedQuad(m_texture.get(), identity, where, Color3B::WHITE, opacity, uv);
        }
    }
}

}  // namespace engine
