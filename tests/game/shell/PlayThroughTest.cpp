// One whole play-through from a first launch, as a player makes it: the logo, the opening, the
// title, five lost runs with the review window on the fifth result visit, giving up, a run left
// through the pause window, a cleared run on a course without flames, the ending, and the title
// again; every change of scene on the way fades through black in 0.7 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/ads/AdCallLog.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Sprite.h"
#include "game/play/GameScene.h"
#include "game/shell/EndMovie.h"
#include "game/shell/GameApplication.h"
#include "game/shell/LogoScene.h"
#include "game/shell/OpningMovie.h"
#include "game/shell/ResultScene.h"
#include "game/shell/TitleScene.h"
#include "tests/game/shell/TitleResultFixture.h"

namespace {

// Keeps, for every frame drawn, the opacity of the black cover that a fade through black lays over
// everything (the last quad of the frame, the only one without a picture), or -1 without one.
class FadeCoverLog : public engine::Renderer {
public:
    void drawFrame(const engine::DrawList& frame) override {
        const auto& quads = frame.quads();
        const bool covered = !quads.empty() && quads.back().texture == nullptr;
        m_covers.push_back(covered ? quads.back().opacity : -1);
    }

    // The cover's opacity frame by frame, one list for each fade.
    std::vector<std::vector<int>> fades() const {
        std::vector<std::vector<int>> found;
        bool inFade = false;
        for (const int cover : m_covers) {
            if (cover >= 0 && !inFade) found.emplace_back();
            if (cover >= 0) found.back().push_back(cover);
            inFade = cover >= 0;
        }
        return found;
    }

private:
    std::vector<int> m_covers;
};

// A fade through black of `seconds`, from the frame that starts it: the cover rises linearly to
// opaque at half time, then falls; the frame at its end is drawn without it.
std::vector<int> coverOfAFade(double seconds) {
    std::vector<int> covers;
    const int frames = static_cast<int>(std::lround(seconds * 60.0));
    for (int i = 0; i < frames; ++i) {
        const double progress = static_cast<double>(i) / frames;
        const double cover = progress < 0.5 ? 2.0 * progress : 2.0 * (1.0 - progress);
        covers.push_back(static_cast<int>(std::lround(std::min(cover, 1.0) * 255.0)));
    }
    return covers;
}

class PlayThroughTest : public TitleResultTest {
protected:
    // Steps frames until `done` holds; false after maxSeconds of frames.
    bool runUntil(const std::function<bool()>& done, double maxSeconds) {
        const int maxFrames = static_cast<int>(maxSeconds * 60);
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            runFrames(1);
        }
        return done();
    }

    // The running scene class once no fade is under way.
    template <class T>
    T* settled() {
        return director().isFading() ? nullptr : running<T>();
    }

    // The image button whose normal picture is `path`, anywhere in the running scene.
    const engine::ImageButton* button(const std::string& path) {
        const engine::Texture* normal = engine::TextureCache::shared().addImage(path);
        std::function<const engine::ImageButton*(const engine::Node*)> find =
            [&](const engine::Node* node) -> const engine::ImageButton* {
            for (const auto& child : node->children()) {
                auto* b = dynamic_cast<const engine::ImageButton*>(child.get());
                if (b && b->texture() == normal) return b;
                if (const engine::ImageButton* below = find(child.get())) return below;
            }
            return nullptr;
        };
        return find(director().runningScene());
    }

    void press(const std::string& normalPicture) {
        const engine::ImageButton* b = button(normalPicture);
        ASSERT_NE(b, nullptr) << normalPicture;
        tapNode(b);
    }

    // From the moment a game scene runs: waits for it to accept taps (dismissing the first-play
    // explanation when it comes), then starts the run with one tap and lets the hero drop.
    void loseARun() {
        GameScene* game = nullptr;
        ASSERT_TRUE(runUntil([&] { return (game = settled<GameScene>()) != nullptr; }, 2.0));
        ASSERT_TRUE(runUntil([&] { return game->m_isReady || game->m_explanation != nullptr; }, 3.0));
        if (!game->m_isReady) {
            runFrames(6);  // the explanation grows for 0.1 s
            tap(240.0f, 400.0f);
            ASSERT_TRUE(game->m_isReady);
        }
        tap(100.0f, 400.0f);
        ASSERT_TRUE(game->m_isStarted);
        ASSERT_TRUE(runUntil([&] { return settled<ResultScene>() != nullptr; }, 10.0));
    }

    // A course without flames, climbed by steered taps (the hero put where a tap scrolls 900
    // points) until the goal is in place; then the clear plays out.
    void clearARun() {
        GameScene* game = nullptr;
        ASSERT_TRUE(runUntil([&] { return (game = settled<GameScene>()) != nullptr; }, 2.0));
        std::memset(game->m_hurdleCopy, 0, sizeof game->m_hurdleCopy);
        ASSERT_TRUE(runUntil([&] { return game->m_isReady; }, 3.0));
        for (int taps = 0; taps < 300 && !game->m_isGoalReached; ++taps) {
            ASSERT_FALSE(game->m_isDead);
            game->m_hero->setPosition(240.0f, game->m_baseLineY + 900.0f - game->m_jumpPower);
            tap(120.0f, 400.0f);
            runFrames(41);
        }
        ASSERT_TRUE(game->m_isGoalReached);
        // Keep him up until the clear sequence takes him (a fall now would still lose the run).
        for (int taps = 0; taps < 20 && !game->m_isCleared; ++taps) {
            ASSERT_FALSE(game->m_isDead);
            game->m_hero->setPosition(240.0f, game->m_baseLineY);
            tap(120.0f, 400.0f);
            runFrames(14);
        }
        ASSERT_TRUE(game->m_isCleared);
    }

    // Draws in place of the fixture's recorder once a test installs it; it outlives the test body.
    FadeCoverLog m_covers;
};

TEST_F(PlayThroughTest, FirstLaunchToTheEndingAndBackToTheTitle) {
    testsupport::HostOptions options;
    options.configureDirector = false;
    options.attachView = false;
    restartHost(options);
    director().setRenderer(&m_covers);
    GameApplication application;
    ASSERT_TRUE(host().start());

    // First launch: the logo, then the opening, which stores "FIRSTFLG" only at its end.
    ASSERT_TRUE(runUntil([&] { return running<LogoScene>() != nullptr; }, 0.1));
    ASSERT_TRUE(runUntil([&] { return running<OpningMovie>() != nullptr; }, 4.0));
    EXPECT_EQ(storedSetting("FIRSTFLG"), -1000);
    ASSERT_TRUE(runUntil([&] { return settled<TitleScene>() != nullptr; }, 60.0));
    EXPECT_EQ(storedSetting("FIRSTFLG"), 1);
    EXPECT_EQ(engine::AdCallLog::shared().count(engine::AdCallKind::CreateInterstitial), 1);
    EXPECT_EQ(audio().currentMusic(), "sound/title.ogg");

    // Five lost runs; the result screen shows the interstitial on four visits and the review
    // window on the fifth.
    press("back/Title/Start.png");
    for (int visit = 1; visit <= 5; ++visit) {
        SCOPED_TRACE(::testing::Message() << "visit " << visit);
        loseARun();
        ResultScene* result = settled<ResultScene>();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(audio().currentMusic(), "sound/result.ogg");
        if (visit < 5) {
            EXPECT_FALSE(result->m_isReviewOpen);
            EXPECT_EQ(engine::AdCallLog::shared().count(engine::AdCallKind::ShowInterstitial), visit);
            press("back/Retry/Button_Tobu.png");
        } else {
            EXPECT_TRUE(result->m_isReviewOpen);
            EXPECT_EQ(engine::AdCallLog::shared().count(engine::AdCallKind::ShowInterstitial), 4);
            press("back/Retry/Review_Kondo.png");  // later
            EXPECT_FALSE(result->m_isReviewOpen);
            press("back/Retry/Button_Akirame.png");  // give up
        }
    }

    // Back at the title (no second set of ads); a run left through the pause window.
    ASSERT_TRUE(runUntil([&] { return settled<TitleScene>() != nullptr; }, 2.0));
    EXPECT_EQ(engine::AdCallLog::shared().count(engine::AdCallKind::CreateInterstitial), 1);
    press("back/Title/Start.png");
    GameScene* paused = nullptr;
    ASSERT_TRUE(runUntil([&] { return (paused = settled<GameScene>()) && paused->m_isReady; }, 3.0));
    tap(100.0f, 400.0f);
    ASSERT_TRUE(paused->m_isStarted);
    press("back/Button_Kyuukei.png");
    ASSERT_TRUE(paused->m_isStopWindowOpen);
    press("button/stop_taitoruhemodorubotan.png");

    // A cleared run leads to the ending.
    ASSERT_TRUE(runUntil([&] { return settled<TitleScene>() != nullptr; }, 2.0));
    press("back/Title/Start.png");
    clearARun();
    ASSERT_TRUE(runUntil([&] { return settled<EndMovie>() != nullptr; }, 10.0));
    EXPECT_EQ(audio().currentMusic(), "sound/end.ogg");

    // The ending lasts about 65 seconds, then the title again.
    ASSERT_TRUE(runUntil([&] { return running<TitleScene>() != nullptr; }, 70.0));
    ASSERT_TRUE(runUntil([&] { return settled<TitleScene>() != nullptr; }, 1.0));
    EXPECT_EQ(audio().currentMusic(), "sound/title.ogg");

    // The opening to the title, the title to a game (three times), a game to the result screen
    // (five times) and back (four), the result screen and the pause window to the title, a game to
    // the ending and the ending to the title.
    const auto fades = m_covers.fades();
    EXPECT_EQ(fades.size(), 17u);
    for (std::size_t n = 0; n < fades.size(); ++n) {
        EXPECT_EQ(fades[n], coverOfAFade(0.7)) << "fade " << n;
    }
    engine::Director::shared().reset();
}

}  // namespace
