/*
 * Sits between the host and the game, and derives from the shared ad call log whether a banner
 * band or an interstitial card is showing. The queries, input filters and drawing read new log
 * entries before they decide anything. While the card is up, new presses are captured here, and a
 * captured press stays captured until its release, which may close the card. Frames go straight to
 * the target when nothing is showing; otherwise a copy with the placeholders' quads appended is
 * drawn.
 */
#include "engine/ads/AdPlaceholders.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/AdCallLog.h"
#include "engine/base/Log.h"
#include "engine/media/Font.h"
#include "engine/media/FontCache.h"
#include "engine/media/TextLayout.h"
#include "engine/media/Texture.h"

namespace engine {

namespace {

// A quiet grey scheme that no scene uses, so the placeholders read as "not the game".
constexpr Color3B kBandColor{62, 64, 70};
constexpr Color3B kBandEdgeColor{120, 123, 132};
constexpr Color3B kMarkColor{200, 202, 208};
constexpr Color3B kCardColor{236, 237, 240};
constexpr Color3B kCardEdgeColor{62, 64, 70};
constexpr Color3B kStripeColor{222, 224, 229};
constexpr std::uint8_t kDimOpacity = 170;

constexpr float kCardWidthPoints = 360.0f;
constexpr float kCardHeightPoints = 480.0f;
constexpr float kCardEdgePoints = 3.0f;
constexpr float kCloseSizePoints = 40.0f;

constexpr const char* kAdMark = "\xE5\xBA\x83\xE5\x91\x8A";  // 広告
constexpr const char* kCloseMark = "\xC3\x97";               // ×

// Slots in m_texts and m_textTried. Each slot keeps the first text made for it, so one index must
// go with one string and one size.
enum TextIndex { kBannerMark = 0, kCardMark = 1, kClose = 2 };

void addRect(DrawList& list, float x, float y, float w, float h, Color3B color, std::uint8_t opacity = 255) {
    list.addSolidQuad(AffineTransform(), Rect(x, y, w, h), color, opacity);
}

}  // namespace

AdPlaceholders::AdPlaceholders(AdPlaceholdersDef def) : m_def(std::move(def)) {
    // Calls made before this host existed (an earlier run in the same process) still count.
    followCallLog();
}

AdPlaceholders::~AdPlaceholders() = default;

void AdPlaceholders::followCallLog() {
    const std::vector<AdCall>& calls = AdCallLog::shared().calls();
    if (calls.size() < m_callsSeen) {
        // The log was cleared (a new run in the same process): start again from nothing shown.
        m_callsSeen = 0;
        m_banner = false;
        m_interstitial = false;
        m_interstitialTouches.clear();
        m_interstitialKeys.clear();
    }
    // m_callsSeen is the index of the first unread call: with 3 seen and 5 logged, entries 3 and 4
    // are read. Because no entry is read twice, a card the player closed is not reopened by its
    // old call.
    for (; m_callsSeen < calls.size(); ++m_callsSeen) {
        switch (calls[m_callsSeen].kind) {
            case AdCallKind::CreateBannerBottom: m_banner = true; break;
            case AdCallKind::ShowInterstitial: m_interstitial = true; break;
            // Creating an interstitial shows nothing; the show call does.
            case AdCallKind::CreateInterstitial: break;
        }
    }
}

bool AdPlaceholders::bannerShown() {
    followCallLog();
    return m_banner;
}

bool AdPlaceholders::interstitialShown() {
    followCallLog();
    return m_interstitial;
}

// Returns true if the event may go on to the game.
bool AdPlaceholders::filterKey(const KeyEvent& event) {
    followCallLog();
    if (event.down) {
        // Set by every press, card or no card, so that an interstitial opened later knows from its
        // first frame whether to draw the focus ring.
        m_lastInputWasKey = true;
        if (!m_interstitial) return true;
        m_interstitialKeys.insert(event.origin);
        // The player uses keys: once the interstitial closes, the screen's focus shows at once.
        Director::shared().noteKeyUsed();
        return false;
    }
    // Nothing to erase means the press was not captured, as with a key held since before the card
    // appeared. Its release must pass, or the game would see a press without an end.
    if (m_interstitialKeys.erase(event.origin) == 0) return true;
    // Closing on the release keeps the whole press and release away from the game.
    if (m_interstitial && (event.key == Key::Enter || event.key == Key::Space || event.key == Key::Escape))
        m_interstitial = false;
    return false;
}

// Returns the touches the game may see. If finger 1 goes down before the card appears and finger 2
// after, the moves and end of 1 pass while those of 2 are dropped.
std::vector<TouchPoint> AdPlaceholders::filterTouches(TouchPhase phase, const std::vector<TouchPoint>& touches) {
    followCallLog();
    if (!touches.empty() && phase == TouchPhase::Began) m_lastInputWasKey = false;
    std::vector<TouchPoint> passed;
    passed.reserve(touches.size());
    bool clicked = false;
    for (const TouchPoint& touch : touches) {
        // Ownership is settled when a touch begins and looked up by id afterwards, so a captured
        // finger stays captured even after another one has closed the card.
        const bool ours = m_interstitialTouches.count(touch.id) != 0;
        switch (phase) {
            case TouchPhase::Began:
                if (m_interstitial) {
                    m_interstitialTouches.insert(touch.id);
                } else {
                    passed.push_back(touch);
                }
                break;
            case TouchPhase::Moved:
                if (!ours) passed.push_back(touch);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                if (ours) {
                    m_interstitialTouches.erase(touch.id);
                    // A cancelled touch gives up its id but does not close the card.
                    clicked = clicked || phase == TouchPhase::Ended;
                } else {
                    passed.push_back(touch);
                }
                break;
        }
    }
    // Positions are not compared with the close button: a captured touch that ends anywhere closes
    // the card.
    if (clicked) m_interstitial = false;
    return passed;
}

void AdPlaceholders::drawFrame(const DrawList& frame) {
    if (!m_def.target) return;
    followCallLog();
    if (!m_banner && !m_interstitial) {
        m_def.target->drawFrame(frame);
        return;
    }
    // The caller's list is const, so the quads are added to a copy.
    m_frame = frame;
    if (m_banner) appendBanner(m_frame);
    // Appended after the banner so that the dimming covers it too.
    if (m_interstitial) appendInterstitial(m_frame);
    m_def.target->drawFrame(m_frame);
}

const AdPlaceholders::Text* AdPlaceholders::text(int index, const char* utf8, float sizePoints) {
    Text& slot = m_texts[index];
    // Each slot is tried once, even if that fails, so a missing font is neither looked up nor
    // logged again every frame.
    if (!m_textTried[index]) {
        m_textTried[index] = true;
        Font* font = m_def.fontPath.empty() ? nullptr : FontCache::shared().font(m_def.fontPath, sizePoints);
        if (font) {
            const TextLayout layout = layoutText(*font, utf8, Size(), TextHAlign::Center, TextVAlign::Center);
            slot.texture = renderTextTexture(*font, layout, TextHAlign::Center);
            if (slot.texture) {
                const Size size = slot.texture->contentSize();
                // Centred on its place by the text's own extent, as a centred label would be.
                slot.rect = Rect(layout.textTopLeft.x - layout.contentSize.width / 2.0f,
                                 layout.textTopLeft.y - size.height - layout.contentSize.height / 2.0f, size.width,
                                 size.height);
            }
        } else if (!m_def.fontPath.empty()) {
            ENGINE_LOGW("ads: no font for the placeholders' text (%s)", m_def.fontPath.c_str());
        }
    }
    // Null when there is no font or texture; addText() then draws nothing.
    return slot.texture ? &slot : nullptr;
}

void AdPlaceholders::addText(DrawList& list, const Text* label, Vec2 centre, Color3B color) const {
    if (!label) return;
    AffineTransform at;
    // Whole points, with halves rounded away from zero: the middle of a 375 point band, 187.5,
    // becomes 188.
    at.tx = std::round(centre.x);
    at.ty = std::round(centre.y);
    list.addTexturedQuad(label->texture.get(), at, label->rect, color, 255);
}

void AdPlaceholders::appendBanner(DrawList& list) {
    const float width = list.designSize.width;
    addRect(list, 0.0f, 0.0f, width, kBannerHeightPoints, kBandColor);
    addRect(list, 0.0f, kBannerHeightPoints - 1.0f, width, 1.0f, kBandEdgeColor);
    // A clean pattern of short ticks along the band says "placeholder" at a glance.
    for (float x = 8.0f; x + 4.0f <= width; x += 16.0f) addRect(list, x, 6.0f, 4.0f, 2.0f, kBandEdgeColor);
    addText(list, text(kBannerMark, kAdMark, 14.0f), Vec2(width / 2.0f, kBannerHeightPoints / 2.0f), kMarkColor);
}

void AdPlaceholders::appendInterstitial(DrawList& list) {
    const Size design = list.designSize;
    addRect(list, 0.0f, 0.0f, design.width, design.height, Color3B::BLACK, kDimOpacity);
    // Leaves at least 20 points free at each side and 40 above and below: a 320 x 480 design gets
    // a 280 x 400 card.
    const float cardW = std::min(kCardWidthPoints, design.width - 40.0f);
    const float cardH = std::min(kCardHeightPoints, design.height - 80.0f);
    const float left = std::round((design.width - cardW) / 2.0f);
    const float bottom = std::round((design.height - cardH) / 2.0f);
    // The border is a larger rectangle that the card then covers except for 3 points all round, so
    // it has to be added first.
    addRect(list, left - kCardEdgePoints, bottom - kCardEdgePoints, cardW + 2 * kCardEdgePoints,
            cardH + 2 * kCardEdgePoints, kCardEdgeColor);
    addRect(list, left, bottom, cardW, cardH, kCardColor);
    // A stripe is drawn only if it fits whole below the 24 point top margin: a 480 point card gets
    // 18, the last one 432 points above its bottom.
    for (float y = bottom + 24.0f; y + 6.0f <= bottom + cardH - 24.0f; y += 24.0f)
        addRect(list, left + 24.0f, y, cardW - 48.0f, 6.0f, kStripeColor);
    const Vec2 centre(left + cardW / 2.0f, bottom + cardH / 2.0f);
    // A patch in the card's colour clears the stripes behind the mark, so it belongs between the
    // two.
    addRect(list, centre.x - 70.0f, centre.y - 30.0f, 140.0f, 60.0f, kCardColor);
    addText(list, text(kCardMark, kAdMark, 32.0f), centre, kCardEdgeColor);
    // The button fills the card's top right corner.
    const float closeLeft = left + cardW - kCloseSizePoints;
    const float closeBottom = bottom + cardH - kCloseSizePoints;
    addRect(list, closeLeft, closeBottom, kCloseSizePoints, kCloseSizePoints, kCardEdgeColor);
    addText(list, text(kClose, kCloseMark, 28.0f),
            Vec2(closeLeft + kCloseSizePoints / 2.0f, closeBottom + kCloseSizePoints / 2.0f), kCardColor);
    // Its only button: Enter, Space and Escape close it, so the keys' focus stands on it.
    if (m_lastInputWasKey) m_ring.append(list, Rect(closeLeft, closeBottom, kCloseSizePoints, kCloseSizePoints));
}

}  // namespace engine
