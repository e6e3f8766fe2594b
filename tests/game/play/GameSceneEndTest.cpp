// The ends of a run as the player, the audio player and the director see them: a flame hit, a
// fall, and the clear, with their timelines counted in frames.
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/shell/EndMovie.h"
#include "game/shell/ResultScene.h"
#include "game/state/CommonItem.h"
#include "tests/game/play/GameSceneFixture.h"
#include "tests/support/Motion.h"

using engine::AudioCallKind;
using testsupport::fadeAt;
using testsupport::jumpAt;
using testsupport::kFadeToleranceSteps;
using testsupport::kMotionTolerancePoints;
using testsupport::lineAt;
using testsupport::motionProgress;

namespace {

// A new flame standing on the centre of the hit box.
engine::Node* flameOnHitBox(GameScene* g) {
    const int tag = 1000 + g->m_flameCount;
    g->makeHurdleSP(1, 0.0f, 0.0f, 0, 0, "Hono1");
    engine::Node* flame = g->getChildByTag(tag);
    if (flame != nullptr) flame->setPosition(g->m_hitBox->position());
    return flame;
}

template <class Layer>
bool runningSceneIs() {
    engine::Scene* scene = engine::Director::shared().runningScene();
    return scene != nullptr && scene->childCount() == 1 && dynamic_cast<Layer*>(scene->children().front().get()) != nullptr;
}

}  // namespace

TEST_F(GameSceneTest, FlameHitTimeline) {
    for (bool soundOff : {false, true}) {
        SCOPED_TRACE(soundOff ? "sound off" : "sound on");
        GameScene* g = startGame({.soundOff = soundOff});
        startRun(100.0f);  // left half: the death jump goes right
        runFrames(10);
        const engine::Vec2 tapTarget(240.0f - 100.0f, -g->m_hero->contentSize().height);
        audio().clearCalls();
        ASSERT_NE(flameOnHitBox(g), nullptr);
        runFrames(1);
        ASSERT_TRUE(g->m_isDead);
        const engine::Vec2 hitAt = g->m_hero->position();
        EXPECT_TRUE(hasTexture(g->m_hero, "back/dead1.png"));
        EXPECT_EQ(g->m_hero->runningActionCount(), 2);  // the tap jump goes on beside the death jump
        if (soundOff) {
            EXPECT_TRUE(audio().calls().empty());
        } else {
            ASSERT_EQ(audio().calls().size(), 3u);
            EXPECT_EQ(audio().calls()[0].kind, AudioCallKind::StopMusic);
            EXPECT_EQ(effects(), (std::vector<std::string>{"sound/fire.ogg", "sound/fall.ogg"}));
            const int gameOver = runUntil([this] { return countEffect("sound/gameover.ogg") > 0; }, 200);
            EXPECT_EQ(gameOver, 84);  // 1.4 s
        }
        const int fadeFrames = soundOff ? 234 : 150;
        EXPECT_EQ(runUntil([this] { return director().isFading(); }, 400), fadeFrames);  // 3.9 s after the hit
        EXPECT_EQ(CommonItem::sharedCommonItem()->m_sceneId, SCENE_RESULT);
        EXPECT_TRUE(runningSceneIs<ResultScene>());
        EXPECT_EQ(countEffect("sound/fire.ogg"), soundOff ? 0 : 1);  // lost once
        EXPECT_EQ(countEffect("sound/gameover.ogg"), soundOff ? 0 : 1);
        // Both jumps have ended: the hero stands where the tap jump plus the death jump take him.
        const float deadHeight = g->m_hero->contentSize().height;
        EXPECT_NEAR(g->m_hero->positionX(), tapTarget.x + 100.0f, 1e-3);
        EXPECT_NEAR(g->m_hero->positionY(), tapTarget.y + (-deadHeight - hitAt.y), 1e-3);
        if (soundOff) {
            EXPECT_TRUE(audio().calls().empty());
        }
        // The game scene goes when the fade is over.
        runFrames(42);
        EXPECT_FALSE(gameAlive());
    }
}

TEST_F(GameSceneTest, DeathJumpGoesAgainstTheLastTapUnlessAtTheEdge) {
    struct Case {
        float tapX;
        float heroX;
        const char* picture;
        float landsAt;
    };
    const Case cases[] = {
        {400.0f, 200.0f, "back/dead0.png", 100.0f},  // last tap right: thrown left
        {400.0f, 50.0f, "back/dead0.png", 50.0f},    // at the left edge: straight down
        {100.0f, 200.0f, "back/dead1.png", 300.0f},
        {100.0f, 430.0f, "back/dead1.png", 430.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroX);
        GameScene* g = startGame();
        startRun(c.tapX);
        g->m_hero->stopAllActions();
        g->m_hero->setPosition(c.heroX, 300.0f);
        g->m_hitBox->pause();
        ASSERT_NE(flameOnHitBox(g), nullptr);
        runFrames(1);
        ASSERT_TRUE(g->m_isDead);
        EXPECT_TRUE(hasTexture(g->m_hero, c.picture));
        runFrames(84);  // 1.4 s
        EXPECT_EQ(g->m_hero->position(), engine::Vec2(c.landsAt, -g->m_hero->contentSize().height));
    }
}

TEST_F(GameSceneTest, DeathJumpMotionIsOneFiftyPointArc) {
    // The hero's tap jump is stopped first, so that the death jump moves him alone. It starts in
    // the frame after the hit (the hit is seen in the per-frame handler): frame k of the jump is
    // k frames after the hit's frame, its top in frame 42, its end in frame 84.
    struct Case {
        float tapX;
        float landsAt;
    };
    for (const Case c : {Case{400.0f, 100.0f}, Case{100.0f, 300.0f}}) {
        SCOPED_TRACE(testing::Message() << "last tap at x = " << c.tapX);
        GameScene* g = startGame();
        startRun(c.tapX);
        g->m_hero->stopAllActions();
        const engine::Vec2 from(200.0f, 300.0f);
        g->m_hero->setPosition(from);
        g->m_hitBox->pause();
        ASSERT_NE(flameOnHitBox(g), nullptr);
        runFrames(1);
        ASSERT_TRUE(g->m_isDead);
        const engine::Vec2 target(c.landsAt, -g->m_hero->contentSize().height);  // the dead picture's
        int frame = 0;
        for (const int k : {0, 1, 14, 28, 42, 56, 70, 83, 84, 90}) {
            runFrames(k - frame);
            frame = k;
            SCOPED_TRACE(testing::Message() << "frame " << k);
            const engine::Vec2 at = jumpAt(from, target, 50.0, motionProgress(k, 1.4));
            EXPECT_NEAR(g->m_hero->positionX(), at.x, kMotionTolerancePoints);
            EXPECT_NEAR(g->m_hero->positionY(), at.y, kMotionTolerancePoints);
        }
    }
}

TEST_F(GameSceneTest, BoxesThatOnlyTouchMeet) {
    // Where the flame's box lies against the hit box: -1 left of / below it, 1 right of / above it,
    // 0 overlapping on that axis; `gap` opens the touching edges.
    struct Case {
        const char* what;
        int side_x;
        int side_y;
        float gap;
        bool hit;
    };
    const Case cases[] = {
        {"right edge", 1, 0, 0.0f, true},      {"top edge", 0, 1, 0.0f, true},
        {"corner", -1, -1, 0.0f, true},        {"a hair right", 1, 0, 0.25f, false},
        {"a hair below", 0, -1, 0.25f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameScene* g = startGame();
        startRun();
        engine::Node* flame = flameOnHitBox(g);
        ASSERT_NE(flame, nullptr);
        // Away from the hit box, and with the box's edges and the hit box's centres in one binade
        // of floats, so that the placement below is exact.
        flame->setPosition(160.0f, 180.0f);
        g->m_hitBox->pause();
        g->m_hitBox->setPosition(400.0f, 600.0f);
        runFrames(2);  // the flame shows its first pose, which pausing it keeps
        ASSERT_FALSE(g->m_isDead);
        flame->pause();
        g->m_hero->stopAllActions();
        g->m_hero->setPosition(240.0f, 300.0f);
        const engine::Rect box = flame->boundingBox();
        ASSERT_GT(box.size.width, 0.0f);
        // The hit box is placed against the flame's box; its half sizes are whole numbers.
        const engine::Size half(g->m_hitBox->contentSize().width / 2.0f, g->m_hitBox->contentSize().height / 2.0f);
        float x = box.getMidX();
        float y = box.getMidY();
        if (c.side_x > 0) x = box.getMinX() - half.width - c.gap;
        if (c.side_x < 0) x = box.getMaxX() + half.width + c.gap;
        if (c.side_y > 0) y = box.getMinY() - half.height - c.gap;
        if (c.side_y < 0) y = box.getMaxY() + half.height + c.gap;
        g->m_hitBox->setPosition(x, y);
        const engine::Rect hit = g->m_hitBox->boundingBox();
        SCOPED_TRACE(testing::Message() << "hit box " << hit << ", flame box " << box);
        if (c.gap == 0.0f) {
            if (c.side_x > 0) {
                ASSERT_EQ(box.getMinX(), hit.getMaxX());
            }
            if (c.side_x < 0) {
                ASSERT_EQ(box.getMaxX(), hit.getMinX());
            }
            if (c.side_y > 0) {
                ASSERT_EQ(box.getMinY(), hit.getMaxY());
            }
            if (c.side_y < 0) {
                ASSERT_EQ(box.getMaxY(), hit.getMinY());
            }
        }
        runFrames(1);
        EXPECT_EQ(g->m_isDead, c.hit);
    }
}

TEST_F(GameSceneTest, OnlyFlameTagsAreHitTestedAndTwoFlamesLoseOnce) {
    GameScene* g = startGame();
    startRun();
    g->m_hero->stopAllActions();
    g->m_hero->setPosition(240.0f, 300.0f);
    g->m_hitBox->pause();
    // Planets and the seam picture over the hit box are never tested.
    g->m_planet->setPosition(g->m_hitBox->position());
    auto* finalPlanet = engine::Sprite::create("back/planet/7.png");
    finalPlanet->setPosition(g->m_hitBox->position());
    g->addChild(finalPlanet, 3, 10001);
    auto* seam = engine::Sprite::create("back/gBack1.png");
    seam->setPosition(g->m_hitBox->position());
    g->addChild(seam, 2, 700);
    runFrames(3);
    EXPECT_FALSE(g->m_isDead);

    audio().clearCalls();
    ASSERT_NE(flameOnHitBox(g), nullptr);
    ASSERT_NE(flameOnHitBox(g), nullptr);
    runFrames(1);
    EXPECT_TRUE(g->m_isDead);
    runFrames(120);
    EXPECT_EQ(countEffect("sound/fire.ogg"), 1);
    EXPECT_EQ(countEffect("sound/gameover.ogg"), 1);
    EXPECT_EQ(countCalls(AudioCallKind::StopMusic), 1);
}

TEST_F(GameSceneTest, AHitAndAFallInOneFrameLoseByTheFlame) {
    GameScene* g = startGame();
    startRun();
    g->m_hero->stopAllActions();
    g->m_hero->setPosition(240.0f, -g->m_hero->contentSize().height / 2.0f);
    g->m_hitBox->pause();
    ASSERT_NE(flameOnHitBox(g), nullptr);
    audio().clearCalls();
    runFrames(1);
    ASSERT_TRUE(g->m_isDead);
    EXPECT_EQ(effects(), (std::vector<std::string>{"sound/fire.ogg", "sound/fall.ogg"}));
    EXPECT_TRUE(hasTexture(g->m_hero, "back/dead1.png"));
    EXPECT_EQ(runUntil([this] { return countEffect("sound/gameover.ogg") > 0; }, 200), 84);
}

TEST_F(GameSceneTest, FallTimeline) {
    for (bool soundOff : {false, true}) {
        SCOPED_TRACE(soundOff ? "sound off" : "sound on");
        GameScene* g = startGame({.soundOff = soundOff});
        startRun();
        audio().clearCalls();
        float lastY = g->m_hero->positionY();
        const int fell = runUntil(
            [&] {
                if (!g->m_isDead) lastY = g->m_hero->positionY();
                return g->m_isDead;
            },
            200);
        ASSERT_GT(fell, 0);
        const float half = g->m_hero->contentSize().height / 2.0f;
        EXPECT_LE(g->m_hero->positionY(), -half);
        EXPECT_GT(lastY, -half);
        EXPECT_TRUE(hasTexture(g->m_hero, "back/Right_0.png"));  // no dead picture on a fall
        if (soundOff) {
            EXPECT_TRUE(audio().calls().empty());
        } else {
            ASSERT_EQ(audio().calls().size(), 2u);
            EXPECT_EQ(audio().calls()[0].kind, AudioCallKind::StopMusic);
            EXPECT_EQ(effects(), std::vector<std::string>{"sound/gameover.ogg"});
        }
        EXPECT_EQ(runUntil([this] { return director().isFading(); }, 400), 150);  // 2.5 s
        EXPECT_EQ(CommonItem::sharedCommonItem()->m_sceneId, SCENE_RESULT);
        EXPECT_TRUE(runningSceneIs<ResultScene>());
        EXPECT_FALSE(g->m_isCleared);
        EXPECT_EQ(countEffect("sound/gameover.ogg"), soundOff ? 0 : 1);
    }
}

TEST_F(GameSceneTest, AHeroExactlyHalfHisHeightBelowTheEdgeHasFallen) {
    GameScene* g = startGame();
    startRun();
    g->m_hero->stopAllActions();
    const float half = g->m_hero->contentSize().height / 2.0f;
    g->m_hero->setPosition(240.0f, -half + 0.01f);
    runFrames(1);
    EXPECT_FALSE(g->m_isDead);
    g->m_hero->setPosition(240.0f, -half);
    runFrames(1);
    EXPECT_TRUE(g->m_isDead);
}

TEST_F(GameSceneTest, ClearTimeline) {
    for (bool soundOff : {false, true}) {
        SCOPED_TRACE(soundOff ? "sound off" : "sound on");
        GameScene* g = startGame({.soundOff = soundOff});
        ASSERT_GT(climbToGoal(), 0);
        EXPECT_TRUE(g->m_isClearScheduled);
        // Keep the hero from falling: stopped, above the top edge.
        runFrames(41);
        g->m_hero->stopAllActions();
        g->m_hero->setPosition(100.0f, H() + 100.0f);
        audio().clearCalls();
        // Many frames with the goal flag queue the clear once.
        EXPECT_EQ(runUntil([g] { return g->m_isCleared; }, 400), 180 - 41);  // 3.0 s after the goal
        if (soundOff) {
            EXPECT_TRUE(audio().calls().empty());
        } else {
            ASSERT_EQ(audio().calls().size(), 2u);
            EXPECT_EQ(audio().calls()[0].kind, AudioCallKind::PlayEffect);
            EXPECT_EQ(audio().calls()[0].path, "sound/gameclear.ogg");
            EXPECT_EQ(audio().calls()[1].kind, AudioCallKind::StopMusic);
        }
        engine::Sprite* light = nullptr;
        for (const auto& child : g->children()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            if (sprite != nullptr && child->zOrder() == 6 && hasTexture(sprite, "back/Hikari.png")) light = sprite;
        }
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->position(), engine::Vec2(240.0f, H() / 2.0f));
        EXPECT_EQ(light->opacity(), 0);
        engine::Node* finalPlanet = g->getChildByTag(10001);
        ASSERT_NE(finalPlanet, nullptr);

        runFrames(30);  // 3.5 s
        EXPECT_EQ(g->m_storyPicture->opacity(), 0);
        EXPECT_EQ(g->m_sentenceLabel->opacity(), 0);
        runFrames(30);  // 4.0 s: the hero is back in a straight line
        EXPECT_EQ(g->m_hero->position(), engine::Vec2(240.0f, g->m_baseLineY));
        runFrames(60);  // 5.0 s
        EXPECT_EQ(finalPlanet->position(), engine::Vec2(240.0f, g->m_baseLineY));
        EXPECT_EQ(light->opacity(), 255);
        // The run is over: the stop button does nothing.
        press(stopButton());
        EXPECT_FALSE(g->m_isStopWindowOpen);
        EXPECT_FALSE(director().isFading());
        EXPECT_EQ(runUntil([this] { return director().isFading(); }, 400), 240 - 121);  // 7.0 s
        EXPECT_EQ(CommonItem::sharedCommonItem()->m_sceneId, SCENE_ENDING);
        EXPECT_TRUE(runningSceneIs<EndMovie>());
        EXPECT_EQ(countEffect("sound/gameclear.ogg"), soundOff ? 0 : 1);
        if (soundOff) {
            EXPECT_TRUE(audio().calls().empty());
        }
    }
}

TEST_F(GameSceneTest, ClearMotionBringsHeroAndPlanetHomeAndFadesTheStory) {
    // The state a goal alignment leaves, steered: the final planet above the middle, the hero
    // stopped above the top edge, the story picture at half and the sentence label fully shown.
    GameScene* g = startGame({.visibleHeight = 852});
    startRun();
    runFrames(41);
    g->m_hitBox->pause();
    g->m_hitBox->setPosition(-100000.0f, 0.0f);
    g->m_hero->stopAllActions();
    const engine::Vec2 heroFrom(100.0f, H() + 100.0f);
    g->m_hero->setPosition(heroFrom);
    auto* finalPlanet = engine::Sprite::create("back/planet/7.png");
    const engine::Vec2 planetFrom(240.0f, H() / 2.0f + 780.0f);
    finalPlanet->setPosition(planetFrom);
    g->addChild(finalPlanet, 3, 10001);
    g->m_storyPicture->setOpacity(128);
    g->m_sentenceLabel->setOpacity(255);
    g->m_isGoalReached = true;
    ASSERT_GT(runUntil([g] { return g->m_isCleared; }, 200), 0);
    engine::Sprite* light = nullptr;
    for (const auto& child : g->children()) {
        if (child->zOrder() == 6) light = dynamic_cast<engine::Sprite*>(child.get());
    }
    ASSERT_NE(light, nullptr);

    // Frame 0 is that of the clear step; its actions first move in the next frame.
    const engine::Vec2 home(240.0f, g->m_baseLineY);
    int frame = 0;
    for (const int k : {0, 1, 10, 20, 29, 30, 45, 59, 60, 90, 119, 120, 130}) {
        runFrames(k - frame);
        frame = k;
        SCOPED_TRACE(testing::Message() << "frame " << k);
        EXPECT_NEAR(light->opacity(), fadeAt(0, 255, motionProgress(k, 2.0)), kFadeToleranceSteps);
        const double fadeOut = motionProgress(k, 0.5);
        EXPECT_NEAR(g->m_storyPicture->opacity(), fadeAt(128, 0, fadeOut), kFadeToleranceSteps);
        EXPECT_NEAR(g->m_sentenceLabel->opacity(), fadeAt(255, 0, fadeOut), kFadeToleranceSteps);
        const engine::Vec2 heroAt = lineAt(heroFrom, home, motionProgress(k, 1.0));
        EXPECT_NEAR(g->m_hero->positionX(), heroAt.x, kMotionTolerancePoints);
        EXPECT_NEAR(g->m_hero->positionY(), heroAt.y, kMotionTolerancePoints);
        const engine::Vec2 planetAt = lineAt(planetFrom, home, motionProgress(k, 2.0));
        EXPECT_NEAR(finalPlanet->positionX(), planetAt.x, kMotionTolerancePoints);
        EXPECT_NEAR(finalPlanet->positionY(), planetAt.y, kMotionTolerancePoints);
    }
}

TEST_F(GameSceneTest, AFallWhileTheClearIsPendingEndsAsALostRun) {
    GameScene* g = startGame();
    ASSERT_GT(climbToGoal(), 0);
    const int fell = runUntil([g] { return g->m_isDead; }, 179);
    ASSERT_GT(fell, 0);
    EXPECT_GT(fell + 150, 180);  // the pending clear comes due while the scene still runs
    runFrames(180 - fell);
    EXPECT_FALSE(g->m_isCleared);
    EXPECT_EQ(countEffect("sound/gameclear.ogg"), 0);
    EXPECT_EQ(g->getChildByTag(10001)->position().x, 240.0f);
    EXPECT_EQ(runUntil([this] { return director().isFading(); }, 400), fell + 150 - 180);
    EXPECT_EQ(CommonItem::sharedCommonItem()->m_sceneId, SCENE_RESULT);
    EXPECT_TRUE(runningSceneIs<ResultScene>());
    EXPECT_FALSE(g->m_isCleared);
}
