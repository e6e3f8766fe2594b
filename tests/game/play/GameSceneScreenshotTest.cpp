// A look at a frame of stage 3, drawn off screen by the real renderer: the shaft, the hero, the
// sentence and the story picture behind him are all on it. Set MAROVANE_SHOT_DIR to keep the PNG.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backends/desktop/SdlRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Counts the pixels that differ between two frames inside a rectangle in design points.
int differingPixels(const Frame& a, const Frame& b, const engine::Rect& r, float designHeight) {
    const float scale = static_cast<float>(a.width) / 480.0f;
    const int x0 = std::max(0, static_cast<int>(r.getMinX() * scale));
    const int x1 = std::min(a.width, static_cast<int>(r.getMaxX() * scale));
    const int y0 = std::max(0, static_cast<int>((designHeight - r.getMaxY()) * scale));
    const int y1 = std::min(a.height, static_cast<int>((designHeight - r.getMinY()) * scale));
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + static_cast<std::size_t>(x)) * 4u;
            for (int c = 0; c < 3; ++c) {
                if (a.rgba[at + static_cast<std::size_t>(c)] != b.rgba[at + static_cast<std::size_t>(c)]) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

}  // namespace

TEST_F(GameSceneTest, StageThreeFrameShowsTheShaftTheHeroTheSentenceAndTheStoryPicture) {
    GameScene* g = startGame({.pixelsPerPoint = 2});
    waitUntilReady();
    // Climb at a pace that lets every sentence and picture come, until a story picture of stage 3
    // has faded in behind the hero.
    ASSERT_GT(climbUntil([g] { return g->m_pictureFolder == 3 && g->m_pictureNumber >= 5; }, 300.0f, 400), 0);
    ASSERT_EQ(g->m_stage, 3);
    runFrames(41);
    // Keep the hero in the middle for the picture; let the sentence and the picture finish fading.
    g->m_hero->stopAllActions();
    g->m_hero->setPosition(240.0f, g->m_baseLineY);
    runFrames(60);
    ASSERT_FALSE(g->m_isDead);
    ASSERT_EQ(g->m_storyPicture->opacity(), 128);
    ASSERT_EQ(g->m_sentenceLabel->opacity(), 255);

    auto renderer = engine::SdlRenderer::createOffscreen(960, static_cast<int>(H() * 2.0f));
    ASSERT_NE(renderer, nullptr);
    director().setRenderer(renderer.get());
    auto draw = [&] {
        runFrames(1);
        Frame f;
        EXPECT_TRUE(renderer->readPixels(f.width, f.height, f.rgba));
        return f;
    };
    const Frame full = draw();
    ASSERT_EQ(full.width, 960);
    if (const char* dir = std::getenv("MAROVANE_SHOT_DIR")) {
        EXPECT_TRUE(renderer->saveScreenshot(std::string(dir) + "/game_stage3.png"));
    }

    // Each of them is really drawn: hiding it changes the pixels where it stands.
    struct Part {
        const char* what;
        engine::Node* node;
    };
    const Part parts[] = {{"hero", g->m_hero}, {"sentence", g->m_sentenceLabel}, {"story picture", g->m_storyPicture}};
    for (const Part& p : parts) {
        SCOPED_TRACE(p.what);
        const engine::Rect box = p.node->boundingBox();
        p.node->setVisible(false);
        const Frame without = draw();
        p.node->setVisible(true);
        EXPECT_GT(differingPixels(full, without, box, H()), static_cast<int>(box.size.width * box.size.height) / 10);
    }
    // The shaft: the stage's own background picture fills the frame behind them.
    for (int i = 0; i < 3; ++i) {
        if (g->m_bgStage[i] == 3) {
            EXPECT_TRUE(hasTexture(g->m_backgrounds[i], "back/gBack2.png"));
        }
    }
    director().setRenderer(nullptr);
}
