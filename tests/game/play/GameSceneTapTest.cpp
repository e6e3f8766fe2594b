// What one tap does: which taps count, the side, the fart, the jumps, the puff and the scroll.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "tests/game/play/GameSceneFixture.h"
#include "tests/support/Motion.h"

using testsupport::fadeAt;
using testsupport::jumpAt;
using testsupport::kFadeToleranceSteps;
using testsupport::kMotionTolerancePoints;
using testsupport::motionProgress;

namespace {

// The puffs are the only children at z 7.
std::vector<engine::Sprite*> puffsOf(const GameScene* g) {
    std::vector<engine::Sprite*> puffs;
    for (const auto& child : g->children()) {
        if (child->zOrder() == 7) puffs.push_back(dynamic_cast<engine::Sprite*>(child.get()));
    }
    return puffs;
}

}  // namespace

TEST_F(GameSceneTest, FirstCountedTapScrollsByJumpPowerMinusHalfTheHero) {
    for (int height : {640, 854}) {
        SCOPED_TRACE(height);
        GameScene* g = startGame({.visibleHeight = height});
        waitUntilReady();
        audio().clearCalls();
        const float heroHeight = g->m_hero->contentSize().height;
        float before[3];
        for (int i = 0; i < 3; ++i) before[i] = g->m_backgrounds[i]->positionY();
        const float planetBefore = g->m_planet->positionY();

        engine::Random predicted = engine::Random::shared();
        const unsigned fart = predicted.next() % 5u;
        tap(100.0f, 300.0f);
        ASSERT_TRUE(g->m_isStarted);
        EXPECT_EQ(effects(), std::vector<std::string>{"sound/he" + std::to_string(fart) + ".ogg"});

        const float rise = g->m_baseLineY - (g->m_baseLineY - heroHeight / 2.0f);
        const float scroll = g->m_jumpPower - rise;
        EXPECT_FLOAT_EQ(scroll, g->m_jumpPower - heroHeight / 2.0f);
        runFrames(41);  // the 0.7-second moves end in their 42nd frame
        for (int i = 0; i < 3; ++i) EXPECT_EQ(g->m_backgrounds[i]->positionY(), before[i] - scroll) << i;
        // The planet crosses the screen once over a stage's 19200 points of scroll.
        const float planetShare = scroll * (H() + g->m_planet->contentSize().height) / 19200.0f;
        EXPECT_FLOAT_EQ(g->m_planet->positionY(), planetBefore - planetShare);
        EXPECT_EQ(g->m_planet->positionX(), 0.0f);
    }
}

TEST_F(GameSceneTest, TapJumpsThePuffAndTheSide) {
    struct Case {
        float x;
        bool left;
    };
    const Case cases[] = {{240.0f, true}, {0.0f, true}, {240.5f, false}, {479.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        GameScene* g = startGame();
        waitUntilReady();
        const engine::Vec2 hero = g->m_hero->position();
        const int childrenBefore = g->childCount();
        tap(c.x, 300.0f);
        EXPECT_EQ(g->m_lastSide, c.left ? 1 : 0);
        EXPECT_TRUE(hasTexture(g->m_hero, c.left ? "back/Right_0.png" : "back/Left_0.png"));
        const engine::Size heroSize = g->m_hero->contentSize();

        // The puff stands against the hero's far side, its top 5 points above his bottom edge, and
        // has taken one frame of its 0.6-second drift.
        const auto puffs = puffsOf(g);
        ASSERT_EQ(puffs.size(), 1u);
        engine::Sprite* puff = puffs[0];
        EXPECT_TRUE(hasTexture(puff, c.left ? "back/Right_Pu.png" : "back/Left_Pu.png"));
        const engine::Size puffSize = puff->contentSize();
        const float side = c.left ? 1.0f : -1.0f;
        const float puffX = hero.x + side * (heroSize.width / 2.0f + puffSize.width / 2.0f - 8.0f);
        const float puffY = hero.y - heroSize.height / 2.0f - puffSize.height / 2.0f + 5.0f;
        EXPECT_NEAR(puff->positionX(), puffX + side * 25.0f / 36.0f, 1e-3);
        EXPECT_NEAR(puff->positionY(), puffY - 30.0f / 36.0f, 1e-3);
        runFrames(34);
        EXPECT_EQ(g->childCount(), childrenBefore + 1);
        runFrames(1);  // the drift and fade end in their 36th frame, and the puff removes itself
        EXPECT_EQ(g->childCount(), childrenBefore);

        // The jump lands one hero height below the bottom edge, 100 points to the tap's side.
        runFrames(48);
        const engine::Vec2 target(hero.x - side * 100.0f, -heroSize.height);
        EXPECT_EQ(g->m_hero->position(), target);
        EXPECT_EQ(g->m_hitBox->position(), target);
    }
}

TEST_F(GameSceneTest, TapMotionIsOneArcForHeroAndHitBoxAndThePuffDriftsAsItFades) {
    // Frames counted from the tap's own frame (1), in which the tap's actions take their first
    // step: the arc's top comes in frame 42, its end in frame 84; the puff's in frame 36.
    const int frames[] = {1, 9, 18, 27, 35, 42, 50, 63, 76, 83, 84};
    struct Case {
        int height;  // the jump is H * 150 / 852 high: 150 and 112.676 points
        float tapX;
    };
    for (const Case c : {Case{852, 100.0f}, Case{640, 400.0f}}) {
        SCOPED_TRACE(testing::Message() << "H = " << c.height << ", tap at x = " << c.tapX);
        GameScene* g = startGame({.visibleHeight = c.height});
        waitUntilReady();
        const bool left = c.tapX <= W() / 2.0f;
        const float side = left ? -1.0f : 1.0f;
        const double jumpHeight = H() * 150.0 / 852.0;
        const engine::Vec2 heroFrom = g->m_hero->position();
        const engine::Vec2 hitBoxFrom = g->m_hitBox->position();
        tap(c.tapX, 300.0f);

        // Both land one height of the hero's flying picture below the bottom edge, 100 points to
        // the tap's side; the puff starts against the hero's far side and drifts away and down.
        const engine::Size hero = g->m_hero->contentSize();
        const engine::Vec2 target(heroFrom.x + side * 100.0f, -hero.height);
        const auto puffs = puffsOf(g);
        ASSERT_EQ(puffs.size(), 1u);
        engine::Sprite* puff = puffs[0];
        const engine::Size puffSize = puff->contentSize();
        const engine::Vec2 puffFrom(heroFrom.x - side * (hero.width / 2.0f + puffSize.width / 2.0f - 8.0f),
                                    heroFrom.y - hero.height / 2.0f - puffSize.height / 2.0f + 5.0f);
        const engine::Vec2 puffTo = puffFrom + engine::Vec2(-side * 25.0f, -30.0f);

        int frame = 1;
        for (const int k : frames) {
            runFrames(k - frame);
            frame = k;
            SCOPED_TRACE(testing::Message() << "frame " << k);
            const double t = motionProgress(k, 1.4);
            const engine::Vec2 heroAt = jumpAt(heroFrom, target, jumpHeight, t);
            const engine::Vec2 hitBoxAt = jumpAt(hitBoxFrom, target, jumpHeight, t);
            EXPECT_NEAR(g->m_hero->positionX(), heroAt.x, kMotionTolerancePoints);
            EXPECT_NEAR(g->m_hero->positionY(), heroAt.y, kMotionTolerancePoints);
            EXPECT_NEAR(g->m_hitBox->positionX(), hitBoxAt.x, kMotionTolerancePoints);
            EXPECT_NEAR(g->m_hitBox->positionY(), hitBoxAt.y, kMotionTolerancePoints);
            if (k >= 36) continue;  // the puff has removed itself (frame 36)
            const double p = motionProgress(k, 0.6);
            const engine::Vec2 puffAt = testsupport::lineAt(puffFrom, puffTo, p);
            EXPECT_NEAR(puff->positionX(), puffAt.x, kMotionTolerancePoints);
            EXPECT_NEAR(puff->positionY(), puffAt.y, kMotionTolerancePoints);
            EXPECT_NEAR(puff->opacity(), fadeAt(255, 0, p), kFadeToleranceSteps);
        }
    }
}

TEST_F(GameSceneTest, WorldScrollMovesEveryPartOfTheWorldInAStraightLineOverSevenTenths) {
    // At H = 852 the jump power is exactly 150; the hero stands where this tap scrolls 300 points.
    GameScene* g = startGame({.visibleHeight = 852});
    startRun();
    runFrames(41);
    const float scroll = 300.0f;
    // Backgrounds that this tap does not recycle, a flame, the seam picture and the planet.
    for (int i = 0; i < 3; ++i) {
        g->m_backgrounds[i]->setPosition(240.0f, -400.0f + 960.0f * static_cast<float>(i));
    }
    const int flameTag = 1000 + g->m_flameCount;
    g->makeHurdleSP(1, 100.0f, 400.0f, 0, 0, "Hono1");
    engine::Node* flame = g->getChildByTag(flameTag);
    ASSERT_NE(flame, nullptr);
    auto* seam = engine::Sprite::create("back/gBack1.png");
    seam->setPosition(240.0f, 100.0f);
    g->addChild(seam, 2, 700);
    g->m_planet->setVisible(true);
    g->m_planet->setPosition(70.0f, 700.0f);
    g->m_hero->setPosition(240.0f, g->m_baseLineY + scroll - 150.0f);
    g->m_hitBox->setPosition(-100000.0f, 0.0f);

    struct Moving {
        const char* name;
        const engine::Node* node;
        engine::Vec2 from;
        float drop;
    };
    // The planet crosses the screen once over a stage's 20 sections of 960 points.
    const float planetDrop = scroll * (H() + g->m_planet->contentSize().height) / 19200.0f;
    std::vector<Moving> moving = {{"flame", flame, flame->position(), scroll},
                                  {"seam picture", seam, seam->position(), scroll},
                                  {"planet", g->m_planet, g->m_planet->position(), planetDrop}};
    for (engine::Sprite* background : g->m_backgrounds) {
        moving.push_back({"background", background, background->position(), scroll});
    }
    const int section = g->m_section;
    tap(100.0f, 300.0f);
    ASSERT_EQ(g->m_section, section) << "no background was recycled";

    // From the tap's own frame (1) to the end of the 0.7-second moves (frame 42) and past it.
    int frame = 1;
    for (const int k : {1, 7, 14, 21, 28, 35, 41, 42, 50}) {
        runFrames(k - frame);
        frame = k;
        const double t = motionProgress(k, 0.7);
        for (const Moving& m : moving) {
            SCOPED_TRACE(testing::Message() << m.name << ", frame " << k);
            EXPECT_EQ(m.node->positionX(), m.from.x);
            EXPECT_NEAR(m.node->positionY(), m.from.y - m.drop * t, kMotionTolerancePoints);
        }
    }
}

TEST_F(GameSceneTest, SideShiftIsDroppedOnlyAtTheScreenEdge) {
    struct Case {
        float heroX;
        float tapX;
        float landsAt;
    };
    const float half = 50.0f;  // half the hero's width, checked below
    const Case cases[] = {
        {half, 100.0f, half},                   // reaches the left edge: no shift
        {half + 1.0f, 100.0f, half + 1.0f - 100.0f},  // one point more: the full 100
        {480.0f - half, 400.0f, 480.0f - half},
        {480.0f - half - 1.0f, 400.0f, 480.0f - half - 1.0f + 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroX);
        GameScene* g = startGame();
        ASSERT_EQ(g->m_hero->contentSize().width / 2.0f, half);
        waitUntilReady();
        g->m_hero->setPosition(c.heroX, g->m_hero->positionY());
        tap(c.tapX, 300.0f);
        runFrames(83);
        EXPECT_EQ(g->m_hero->positionX(), c.landsAt);
        EXPECT_EQ(g->m_hitBox->positionX(), c.landsAt);
    }
}

TEST_F(GameSceneTest, TwoTouchesInOneBatchAreTwoFullTaps) {
    GameScene* g = startGame();
    waitUntilReady();
    audio().clearCalls();
    const float heroY = g->m_hero->positionY();
    float before[3];
    for (int i = 0; i < 3; ++i) before[i] = g->m_backgrounds[i]->positionY();
    touchesBegan({{1, {100.0f, 300.0f}}, {2, {400.0f, 300.0f}}});
    touchesEnded({{1, {100.0f, 300.0f}}, {2, {400.0f, 300.0f}}});
    runFrames(1);

    const auto played = effects();
    ASSERT_EQ(played.size(), 2u);
    for (const auto& path : played) EXPECT_EQ(path.rfind("sound/he", 0), 0u) << path;
    EXPECT_EQ(puffsOf(g).size(), 2u);
    EXPECT_EQ(g->m_lastSide, 0);
    EXPECT_TRUE(hasTexture(g->m_hero, "back/Left_0.png"));
    // The second tap stopped the first tap's jump and moves before they moved anything.
    EXPECT_EQ(g->m_hero->runningActionCount(), 1);
    EXPECT_EQ(g->m_hitBox->runningActionCount(), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g->m_backgrounds[i]->runningActionCount(), 1);

    const float scroll = g->m_jumpPower - (g->m_baseLineY - heroY);
    runFrames(41);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g->m_backgrounds[i]->positionY(), before[i] - scroll) << i;
    runFrames(42);
    EXPECT_EQ(g->m_hero->positionX(), 340.0f);
}

TEST_F(GameSceneTest, TapDuringTheMovesDropsTheRestOfTheEarlierScroll) {
    GameScene* g = startGame();
    waitUntilReady();
    // The highest background: no recycling can re-place it in these two taps.
    int top = 0;
    for (int i = 1; i < 3; ++i) {
        if (g->m_backgrounds[i]->positionY() > g->m_backgrounds[top]->positionY()) top = i;
    }
    engine::Sprite* background = g->m_backgrounds[top];
    const float start = background->positionY();
    const float firstScroll = g->m_jumpPower - (g->m_baseLineY - g->m_hero->positionY());
    tap(100.0f, 300.0f);
    runFrames(9);
    const float atSecond = background->positionY();
    const float secondScroll = std::max(0.0f, g->m_jumpPower - (g->m_baseLineY - g->m_hero->positionY()));
    EXPECT_GT(atSecond, start - firstScroll);
    tap(380.0f, 300.0f);
    runFrames(41);
    EXPECT_EQ(background->positionY(), atSecond - secondScroll);
    EXPECT_GT(background->positionY(), start - firstScroll - secondScroll);
}

TEST_F(GameSceneTest, ALowHeroJumpsButTheWorldStays) {
    GameScene* g = startGame();
    startRun();
    runFrames(60);
    // The hero has fallen so far that his y plus the jump power does not reach the base line.
    g->m_hero->setPosition(240.0f, g->m_baseLineY - g->m_jumpPower - 1.0f);
    g->m_hitBox->setPosition(240.0f, g->m_baseLineY - g->m_jumpPower - 1.0f);
    float before[3];
    for (int i = 0; i < 3; ++i) before[i] = g->m_backgrounds[i]->positionY();
    const engine::Vec2 planet = g->m_planet->position();
    const int flames = g->m_flameCount;
    audio().clearCalls();
    tap(100.0f, 300.0f);
    EXPECT_EQ(effects().size(), 1u);
    runFrames(41);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g->m_backgrounds[i]->positionY(), before[i]);
    EXPECT_EQ(g->m_planet->position(), planet);
    EXPECT_EQ(g->m_flameCount, flames);
}

TEST_F(GameSceneTest, WhatLiesBelowTheBottomEdgeAtATap) {
    GameScene* g = startGame();
    startRun();
    runFrames(41);

    // Two flames, frozen in one pose so that their heights stay put: one wholly below the bottom
    // edge by half a point, one whose top edge lies exactly on it.
    const int firstTag = 1000 + g->m_flameCount;
    g->makeHurdleSP(1, 100.0f, 0.0f, 0, 0, "Hono1");
    g->makeHurdleSP(1, 300.0f, 0.0f, 0, 0, "Hono1");
    g->makeHurdleSP(0, 100.0f, 0.0f, 0, 0, "Hono1");  // a free cell spawns nothing
    ASSERT_EQ(g->m_flameCount, firstTag - 1000 + 2);
    runFrames(2);
    engine::Node* below = g->getChildByTag(firstTag);
    engine::Node* onEdge = g->getChildByTag(firstTag + 1);
    ASSERT_NE(below, nullptr);
    ASSERT_NE(onEdge, nullptr);
    EXPECT_EQ(below->zOrder(), 5);
    below->pause();
    onEdge->pause();
    const float halfHeight = below->contentSize().height / 2.0f;
    ASSERT_GT(halfHeight, 0.0f);
    below->setPosition(100.0f, -halfHeight - 0.5f);
    onEdge->setPosition(300.0f, -halfHeight);
    // The planet below the edge stays unmoved; the seam picture is removed once its centre is more
    // than 480 points below the bottom edge.
    g->m_planet->setPosition(70.0f, -g->m_planet->contentSize().height / 2.0f - 1.0f);
    auto* seam = engine::Sprite::create("back/gBack1.png");
    seam->setPosition(240.0f, -480.5f);
    g->addChild(seam, 2, 700);

    g->m_hero->setPosition(240.0f, g->m_baseLineY);
    const float scroll = g->m_jumpPower;
    tap(100.0f, 300.0f);
    EXPECT_EQ(g->getChildByTag(firstTag), nullptr);
    EXPECT_EQ(g->getChildByTag(firstTag + 1), onEdge);
    EXPECT_EQ(g->getChildByTag(700), nullptr);
    runFrames(41);
    EXPECT_EQ(onEdge->positionY(), -halfHeight - scroll);
    EXPECT_EQ(g->m_planet->position(), engine::Vec2(70.0f, -g->m_planet->contentSize().height / 2.0f - 1.0f));

    // A seam picture exactly 480 below stays and moves with the world.
    auto* seam2 = engine::Sprite::create("back/gBack1.png");
    seam2->setPosition(240.0f, -480.0f);
    g->addChild(seam2, 2, 700);
    g->m_hero->setPosition(240.0f, g->m_baseLineY);
    tap(100.0f, 300.0f);
    EXPECT_EQ(g->getChildByTag(700), seam2);
    runFrames(41);
    EXPECT_EQ(seam2->positionY(), -480.0f - scroll);
}
