// The desktop's stand-ins for the ad network's views, drawn above everything the scene drew:
// once the bottom banner was created, a neutral band over the bottom 75 points; after each
// interstitial show, an overlay over the whole screen that takes every touch and key until it is
// clicked, or closed by Enter, Space or Escape (its close mark then carries the key focus ring).
// It reads engine::AdCallLog and decorates another renderer; it never touches the scene graph.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/FocusRing.h"
#include "engine/scene/KeyInput.h"
#include "engine/services/Renderer.h"

namespace engine {

class Texture;

struct AdPlaceholdersDef {
    Renderer* target = nullptr;  // non-owning; receives each frame with the placeholders added
    // The font of the placeholders' small "広告" mark; without it they are drawn without text.
    std::string fontPath;
};

class AdPlaceholders : public Renderer {
public:
    static constexpr float kBannerHeightPoints = 75.0f;

    explicit AdPlaceholders(AdPlaceholdersDef def);
    ~AdPlaceholders() override;
    AdPlaceholders(const AdPlaceholders&) = delete;
    AdPlaceholders& operator=(const AdPlaceholders&) = delete;

    void drawFrame(const DrawList& frame) override;

    // The part of one input event that reaches the game. A touch that begins while the
    // interstitial shows belongs to it for its whole life; its end closes the interstitial.
    // Touches that began before the interstitial appeared still reach the game to their end.
    std::vector<TouchPoint> filterTouches(TouchPhase phase, const std::vector<TouchPoint>& touches);

    // Whether one key event reaches the game. A press while the interstitial shows belongs to it,
    // and so does its release, which closes the interstitial for Enter, Space and Escape.
    bool filterKey(const KeyEvent& event);

    bool bannerShown();
    bool interstitialShown();

private:
    struct Text {
        RefPtr<Texture> texture;
        Rect rect;  // where it is drawn, relative to the centre of its place
    };
    void followCallLog();
    void appendBanner(DrawList& list);
    void appendInterstitial(DrawList& list);
    // A small centred text, rendered once at the first frame that needs it.
    const Text* text(int index, const char* utf8, float sizePoints);
    void addText(DrawList& list, const Text* text, Vec2 centre, Color3B color) const;

    AdPlaceholdersDef m_def;
    DrawList m_frame;
    std::size_t m_callsSeen = 0;
    bool m_banner = false;
    bool m_interstitial = false;
    std::set<int> m_interstitialTouches;
    std::set<std::uint32_t> m_interstitialKeys;  // origins of presses it took
    bool m_lastInputWasKey = false;
    FocusRing m_ring;
    Text m_texts[3];
    bool m_textTried[3] = {false, false, false};
};

}  // namespace engine
