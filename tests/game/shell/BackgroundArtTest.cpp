// The title and result pictures against the screens' own layout: at every visible height from 640
// to 1040, what the top buttons and the promotion banner's band cover of the picture is open sky,
// so no drawn body hides behind a button or under the banner, and an empty band shows the sky.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/media/Image.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Sprite.h"
#include "game/shell/ResultScene.h"
#include "game/shell/TitleScene.h"
#include "tests/game/shell/TitleResultFixture.h"

namespace {

// Visible heights from 640 to 1040: every 8 points, which no cover (64 points high or more) can
// step over, and the first heights of each band by the screens' margin rules, where the top
// buttons reach lowest down the picture.
std::vector<int> visibleHeights() {
    std::vector<int> heights;
    for (int H = 640; H <= 1040; H += 8) heights.push_back(H);
    for (int H : {641, 721, 731}) heights.push_back(H);
    std::sort(heights.begin(), heights.end());
    return heights;
}
// Room kept between a button's edge and anything drawn, in points.
constexpr float kClearancePoints = 4.0f;
// A pixel off its row's sky colour by more than this in a channel is part of a drawing.
constexpr int kSkyTolerance = 40;
// Stars and their sparkles are specks at most this many points across; anything larger that
// shows under a cover (even a sliver of a planet's edge) is a drawing.
constexpr float kLargestSpeckPoints = 12.0f;

// A background picture with the sky colour of each row: the median of the row, since the sky
// changes only from row to row and nothing drawn on it spans half the width.
class Background {
public:
    explicit Background(const std::string& path) : m_image(engine::Image::create()) {
        if (!m_image->initWithImageFile(path)) return;
        const int w = m_image->width();
        std::vector<int> channel(static_cast<std::size_t>(w));
        m_sky.resize(static_cast<std::size_t>(m_image->height()));
        for (int row = 0; row < m_image->height(); ++row) {
            for (int c = 0; c < 3; ++c) {
                for (int x = 0; x < w; ++x) channel[static_cast<std::size_t>(x)] = m_image->pixels()[offset(x, row) + c];
                std::nth_element(channel.begin(), channel.begin() + w / 2, channel.end());
                m_sky[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] = channel[static_cast<std::size_t>(w / 2)];
            }
        }
    }

    bool loaded() const { return !m_image->empty(); }

    // The widest extent, in points, of the drawings (touching off-sky pixels) that show inside
    // a rectangle of the screen, the picture standing at `placed` on it; 0 for open sky.
    float largestDrawingPoints(const engine::Rect& area, const engine::Rect& placed) const {
        const float pixelsPerPoint = static_cast<float>(m_image->width()) / placed.size.width;
        const int x0 = std::max(0, static_cast<int>(std::floor((area.getMinX() - placed.getMinX()) * pixelsPerPoint)));
        const int x1 = std::min(m_image->width(), static_cast<int>(std::ceil((area.getMaxX() - placed.getMinX()) * pixelsPerPoint)));
        const int y0 = std::max(0, static_cast<int>(std::floor((placed.getMaxY() - area.getMaxY()) * pixelsPerPoint)));
        const int y1 = std::min(m_image->height(), static_cast<int>(std::ceil((placed.getMaxY() - area.getMinY()) * pixelsPerPoint)));
        if (x1 <= x0 || y1 <= y0) return 0.0f;
        const int w = x1 - x0;
        const int h = y1 - y0;
        // 0: sky, 1: drawn and not yet grouped, 2: grouped.
        std::vector<std::uint8_t> mark(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) mark[index(x, y, w)] = offSky(x0 + x, y0 + y) ? 1 : 0;
        int widest = 0;
        std::vector<std::pair<int, int>> stack;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (mark[index(x, y, w)] != 1) continue;
                int minX = x, maxX = x, minY = y, maxY = y;
                mark[index(x, y, w)] = 2;
                stack.assign(1, {x, y});
                while (!stack.empty()) {
                    const auto [px, py] = stack.back();
                    stack.pop_back();
                    minX = std::min(minX, px), maxX = std::max(maxX, px);
                    minY = std::min(minY, py), maxY = std::max(maxY, py);
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = px + dx;
                            const int ny = py + dy;
                            if (nx < 0 || ny < 0 || nx >= w || ny >= h || mark[index(nx, ny, w)] != 1) continue;
                            mark[index(nx, ny, w)] = 2;
                            stack.push_back({nx, ny});
                        }
                    }
                }
                widest = std::max({widest, maxX - minX + 1, maxY - minY + 1});
            }
        }
        return static_cast<float>(widest) / pixelsPerPoint;
    }

private:
    static std::size_t index(int x, int y, int w) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
    }
    std::size_t offset(int x, int row) const { return index(x, row, m_image->width()) * 4; }
    bool offSky(int x, int row) const {
        const auto& sky = m_sky[static_cast<std::size_t>(row)];
        for (int c = 0; c < 3; ++c)
            if (std::abs(m_image->pixels()[offset(x, row) + c] - sky[static_cast<std::size_t>(c)]) > kSkyTolerance) return true;
        return false;
    }

    engine::RefPtr<engine::Image> m_image;
    std::vector<std::array<int, 3>> m_sky;
};

engine::Rect grown(const engine::Rect& r, float by) {
    return {r.getMinX() - by, r.getMinY() - by, r.size.width + 2 * by, r.size.height + 2 * by};
}

// The picture the screen stands on: its one sprite at z order 1.
const engine::Node* backgroundOf(const engine::Node& screen) {
    for (const auto& child : screen.children())
        if (dynamic_cast<const engine::Sprite*>(child.get()) && child->zOrder() == 1) return child.get();
    return nullptr;
}

struct Cover {
    std::string what;
    engine::Rect area;
};

// The visible heights at which a cover lies over a drawing, and the worst of them.
struct Overlaps {
    std::vector<int> heights;
    int worstHeight = 0;
    float worstPoints = 0.0f;
    engine::Rect worstArea;
};

std::ostream& operator<<(std::ostream& os, const Overlaps& o) {
    os << o.heights.size() << " visible heights from " << o.heights.front() << " to " << o.heights.back()
       << "; worst at " << o.worstHeight << ": a drawing " << o.worstPoints << " points across under " << o.worstArea;
    return os;
}

class BackgroundArtTest : public TitleResultTest {
protected:
    // At every visible height, the covers that the screen run by `runScreen` puts over its
    // picture (and the promotion band, where it keeps one) must leave open sky beneath them.
    template <class Screen, class RunScreen, class CoversOf>
    void expectOpenSkyUnderCovers(const std::string& picturePath, RunScreen runScreen, CoversOf coversOf) {
        const Background picture(picturePath);
        ASSERT_TRUE(picture.loaded()) << picturePath;
        std::map<std::string, Overlaps> overlaps;
        for (const int H : visibleHeights()) {
            SCOPED_TRACE(testing::Message() << "visible height " << H);
            useVisibleHeight(H);
            Screen* screen = runScreen();
            ASSERT_NE(screen, nullptr);
            const engine::Node* background = backgroundOf(*screen);
            ASSERT_NE(background, nullptr);
            std::vector<Cover> covers = coversOf(*screen);
            if (screen->m_topMargin > 0.0f)
                covers.push_back({"the promotion band", {0.0f, H - screen->m_topMargin, 480.0f, screen->m_topMargin}});
            for (const Cover& cover : covers) {
                const float drawing = picture.largestDrawingPoints(cover.area, background->boundingBox());
                if (drawing <= kLargestSpeckPoints) continue;
                Overlaps& o = overlaps[cover.what];
                o.heights.push_back(H);
                if (drawing > o.worstPoints) o = Overlaps{o.heights, H, drawing, cover.area};
            }
            settleHttp();
            director().reset();
        }
        for (const auto& [what, o] : overlaps) ADD_FAILURE() << "drawn under " << what << " at " << o;
    }
};

TEST_F(BackgroundArtTest, TitleTopButtonsAndBandStandOnOpenSky) {
    expectOpenSkyUnderCovers<TitleScene>(
        "back/Title/Title_Back.png", [this] { return runTitle(); },
        [](const TitleScene& title) {
            std::vector<Cover> covers;
            const std::vector<MenuButton> buttons = menuButtons(title);
            EXPECT_EQ(buttons.size(), 3u);
            // Start stands on the town at the bottom; the Game and share buttons are the top row.
            for (std::size_t i = 1; i < buttons.size(); ++i)
                covers.push_back({i == 1 ? "the Game button" : "the share button",
                                  grown(buttons[i].button->boundingBox(), kClearancePoints)});
            covers.push_back({"the sound switch", grown(title.m_soundSprite->boundingBox(), kClearancePoints)});
            return covers;
        });
}

TEST_F(BackgroundArtTest, ResultShareButtonAndBandStandOnOpenSky) {
    expectOpenSkyUnderCovers<ResultScene>(
        "back/Retry/Retry.png", [this] { return runResult(); },
        [](const ResultScene& result) {
            std::vector<Cover> covers;
            const std::vector<MenuButton> buttons = menuButtons(result);
            // Fly again and give up stand on the pavement; share is alone at the top. (Menus at
            // other z orders are the review window's, every fifth visit.)
            std::vector<const engine::ImageButton*> screenButtons;
            for (const MenuButton& b : menuButtons(result))
                if (b.menuZOrder == 4) screenButtons.push_back(b.button);
            EXPECT_EQ(screenButtons.size(), 3u);
            if (screenButtons.size() == 3u)
                covers.push_back({"the share button", grown(screenButtons[2]->boundingBox(), kClearancePoints)});
            return covers;
        });
}

}  // namespace
