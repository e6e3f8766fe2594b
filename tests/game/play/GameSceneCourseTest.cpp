// The course advance: recycling, stages and planets, flames, story pictures and sentences, goal.
#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/state/CommonItem.h"
#include "tests/game/play/GameSceneFixture.h"
#include "tests/support/Motion.h"

using testsupport::fadeAt;
using testsupport::kFadeToleranceSteps;
using testsupport::motionProgress;

namespace {

constexpr int kAbove[3] = {2, 0, 1};

std::string movementOf(const engine::Node* node) {
    const auto* flame = dynamic_cast<const engine::SkeletonNode*>(node);
    if (flame == nullptr || flame->playback().movement() == nullptr) return {};
    return flame->playback().movement()->name;
}

int flamesIn(int stage, int section) {
    int count = 0;
    for (int r = 0; r < kHurdleRowCount; ++r) {
        for (int c = 0; c < kHurdleColumnCount; ++c) {
            count += CommonItem::sharedCommonItem()->m_hurdleTable[stage][section][r][c] == 1 ? 1 : 0;
        }
    }
    return count;
}

}  // namespace

TEST_F(GameSceneTest, FirstRecyclingGivesSectionsOneAndTwo) {
    GameScene* g = startGame();
    waitUntilReady();
    ASSERT_GT(climbUntil([g] { return !g->m_isFirstRecycle; }, 200.0f, 40), 0);
    runFrames(41);

    int i = -1;
    for (int k = 0; k < 3; ++k) {
        if (g->m_bgSection[k] == 2) i = k;
    }
    ASSERT_GE(i, 0);
    const int j = kAbove[i];
    const int third = 3 - i - j;
    EXPECT_EQ(g->m_bgSection[j], 1);
    EXPECT_EQ(g->m_bgSection[third], 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(g->m_bgStage[k], 0);
    EXPECT_EQ(g->m_stage, 0);
    EXPECT_EQ(g->m_section, 1);
    EXPECT_FLOAT_EQ(g->m_backgrounds[i]->positionY() - g->m_backgrounds[j]->positionY(), 960.0f);
    EXPECT_TRUE(hasTexture(g->m_backgrounds[i], "back/gBack0.png"));

    // The flames of stage 0, table section 1, row by row from the bottom, left to right.
    const int expected = flamesIn(0, 1);
    ASSERT_GT(expected, 0);
    EXPECT_EQ(g->m_flameCount, expected);
    int tag = 1000;
    const float bottom = g->m_backgrounds[i]->positionY() - 480.0f;
    for (int r = 0; r < kHurdleRowCount; ++r) {
        for (int c = 0; c < kHurdleColumnCount; ++c) {
            if (g->m_hurdleCopy[0][1][r][c] != 1) continue;
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            engine::Node* flame = g->getChildByTag(tag++);
            ASSERT_NE(flame, nullptr);
            EXPECT_EQ(flame->zOrder(), 5);
            EXPECT_EQ(flame->positionX(), 40.0f * static_cast<float>(c) + 20.0f);
            EXPECT_NEAR(flame->positionY(), bottom + 20.0f + 40.0f * static_cast<float>(r), 1e-3);
            EXPECT_EQ(movementOf(flame), "Hono1");
        }
    }
}

TEST_F(GameSceneTest, TwentiethRecyclingEntersStageOne) {
    GameScene* g = startGame();
    waitUntilReady();
    int flamesBefore = 0;
    ASSERT_GT(climbUntil([g] { return g->m_stage == 1; }, 600.0f, 80, [g, &flamesBefore] {
                  if (g->m_stage == 0) flamesBefore = g->m_flameCount;
              }),
              0);
    // Stage 1, table section 0 holds no flames.
    EXPECT_EQ(flamesIn(1, 0), 0);
    EXPECT_EQ(g->m_flameCount, flamesBefore);
    EXPECT_EQ(g->m_section, 0);
    EXPECT_EQ(g->m_flameStyle, 2);
    const float scroll = 600.0f;
    runFrames(41);

    int i = -1;
    for (int k = 0; k < 3; ++k) {
        if (g->m_bgStage[k] == 1) i = k;
    }
    ASSERT_GE(i, 0);
    EXPECT_EQ(g->m_bgSection[i], 1);
    EXPECT_TRUE(hasTexture(g->m_backgrounds[i], "back/gBack2.png"));
    EXPECT_TRUE(hasTexture(g->m_planet, "back/planet/1.png"));
    EXPECT_TRUE(g->m_planet->isVisible());
    EXPECT_EQ(g->m_planet->positionX(), 70.0f);
    const float planetHeight = g->m_planet->contentSize().height;
    EXPECT_FLOAT_EQ(g->m_planet->positionY(), H() + planetHeight / 2.0f - scroll * (H() + planetHeight) / 19200.0f);

    // The seam picture lies on the seam below the first background of stage 1 and moves with it.
    auto* seam = dynamic_cast<engine::Sprite*>(g->getChildByTag(700));
    ASSERT_NE(seam, nullptr);
    EXPECT_EQ(seam->zOrder(), 2);
    EXPECT_TRUE(hasTexture(seam, "back/gBack1.png"));
    EXPECT_FLOAT_EQ(seam->positionY(), g->m_backgrounds[i]->positionY() - 480.0f);

    // The next section's flames play the second movement.
    ASSERT_GT(climbUntil([g] { return g->m_section == 1; }, 600.0f, 5), 0);
    EXPECT_GT(g->m_flameCount, flamesBefore);
    engine::Node* flame = g->getChildByTag(1000 + flamesBefore);
    ASSERT_NE(flame, nullptr);
    EXPECT_EQ(movementOf(flame), "Hono2");
    // The seam picture goes once its centre is more than 480 points below the bottom edge.
    ASSERT_GT(climbUntil([g] { return g->getChildByTag(700) == nullptr; }, 600.0f, 10), 0);
}

TEST_F(GameSceneTest, StorySentenceZeroAndTheFirstStoryPictureComeAtTheRightTap) {
    GameScene* g = startGame();
    waitUntilReady();
    int sentenceTap = -1;
    int pictureTap = -1;
    for (int t = 1; t <= 60 && (sentenceTap < 0 || pictureTap < 0); ++t) {
        // Predicted from the positions the tap will read.
        bool sentenceDue = false;
        bool pictureDue = false;
        for (int k = 0; k < 3; ++k) {
            const float y = g->m_backgrounds[k]->positionY();
            if (g->m_bgStage[k] == 0 && g->m_bgSection[k] == 2 && y - 480.0f < g->m_baseLineY) sentenceDue = true;
            if (g->m_bgStage[k] == 0 && g->m_bgSection[k] == 1 && y < H() * 0.75f) pictureDue = true;
        }
        const int sentenceBefore = g->m_nextSentence;
        const int pictureBefore = g->m_pictureNumber;
        steeredTap(120.0f);
        if (sentenceBefore == 0) {
            EXPECT_EQ(g->m_nextSentence, sentenceDue ? 1 : 0) << "tap " << t;
            if (sentenceDue) sentenceTap = t;
        }
        if (pictureBefore == 1 && g->m_pictureFolder == 0) {
            EXPECT_EQ(g->m_pictureNumber, pictureDue ? 3 : 1) << "tap " << t;
            if (pictureDue) pictureTap = t;
        }
    }
    ASSERT_GT(sentenceTap, 0);
    ASSERT_GT(pictureTap, 0);
    // The label fades in sentence 0 (nothing to fade out first), the story picture to half.
    runFrames(84);
    EXPECT_EQ(g->m_sentenceLabel->string(), g->m_sentenceTexts[g->m_nextSentence - 1]);
    EXPECT_EQ(g->m_sentenceLabel->opacity(), 255);
    EXPECT_EQ(g->m_storyPicture->opacity(), 128);
}

TEST_F(GameSceneTest, StoryPictureAndSentenceFadeOutThenInWithTheirNewContent) {
    GameScene* g = startGame({.visibleHeight = 852});
    startRun();
    g->m_hero->stopAllActions();  // kept from falling out
    g->m_hero->setPosition(240.0f, g->m_baseLineY - g->m_jumpPower - 1.0f);
    g->m_hitBox->pause();
    g->m_hitBox->setPosition(-100000.0f, 0.0f);
    runFrames(84);  // whatever else the first tap started is over
    // Mid-run, as a player sees it: a story picture at half, a sentence fully shown. Background 0
    // carries the next story picture (stage 0, section 5, which has no sentence) below three
    // quarters of the height; the others carry nothing. The hero is so low that the tap scrolls 0.
    g->m_storyPicture->setOpacity(128);
    g->m_sentenceLabel->setOpacity(255);
    g->m_pictureFolder = 0;
    g->m_pictureNumber = 5;
    g->m_bgStage[0] = 0;
    g->m_bgSection[0] = 5;
    g->m_backgrounds[0]->setPosition(240.0f, 0.0f);
    for (int i = 1; i < 3; ++i) g->m_bgSection[i] = 0;
    const std::string oldText = g->m_sentenceLabel->string();
    g->m_nextSentence = 40;
    const std::string newText = g->m_sentenceTexts[40];
    ASSERT_NE(oldText, newText);

    // Both sequences take their first step in the tap's frame (1): the fade-outs end in frame 24,
    // where the new picture and text come; the fade-ins take their first step in frame 25.
    g->dispSent();
    tap(100.0f, 300.0f);
    ASSERT_EQ(g->m_pictureNumber, 7);
    int frame = 1;
    for (const int k : {1, 6, 12, 18, 23, 24, 25, 36, 48, 60, 71, 72, 84, 90}) {
        runFrames(k - frame);
        frame = k;
        SCOPED_TRACE(testing::Message() << "frame " << k);
        const bool changed = k >= 24;
        const int picture =
            changed ? fadeAt(0, 128, motionProgress(k - 24, 0.8)) : fadeAt(128, 0, motionProgress(k, 0.4));
        const int label =
            changed ? fadeAt(0, 255, motionProgress(k - 24, 1.0)) : fadeAt(255, 0, motionProgress(k, 0.4));
        EXPECT_NEAR(g->m_storyPicture->opacity(), picture, kFadeToleranceSteps);
        EXPECT_EQ(hasTexture(g->m_storyPicture, "back/anime/0/5.png"), changed);
        EXPECT_NEAR(g->m_sentenceLabel->opacity(), label, kFadeToleranceSteps);
        EXPECT_EQ(g->m_sentenceLabel->string(), changed ? newText : oldText);
    }
}

TEST_F(GameSceneTest, FullRunSpawnsEveryFlameOnceAndStopsWithTheGoalCentred) {
    GameScene* g = startGame();
    std::vector<int> seen(5046 + 1000, 0);
    std::set<int> badTags;
    struct StageEntry {
        int stage;
        float planetX;
        bool pictureOk;
    };
    std::vector<StageEntry> stages;
    int lastStage = 0;
    int lastSentence = 0;
    bool twoOfOneBackground = false;
    const int taps = climbToGoal([&] {
        for (const auto& child : g->children()) {
            const int tag = child->tag();
            if (tag < 1000 || tag > 9999) continue;
            if (tag - 1000 < static_cast<int>(seen.size())) {
                seen[static_cast<std::size_t>(tag - 1000)] = 1;
            } else {
                badTags.insert(tag);
            }
        }
        if (g->m_stage != lastStage) {
            lastStage = g->m_stage;
            stages.push_back({g->m_stage, g->m_planet->positionX(),
                              hasTexture(g->m_planet, "back/planet/" + std::to_string(g->m_stage) + ".png")});
        }
        std::set<std::pair<float, float>> places;
        for (int n = lastSentence; n < g->m_nextSentence; ++n) {
            if (!places.insert({g->m_sentStage[n], g->m_sentSection[n]}).second) twoOfOneBackground = true;
        }
        lastSentence = g->m_nextSentence;
    });
    ASSERT_GT(taps, 0);
    EXPECT_FALSE(twoOfOneBackground);

    // Every flame of the course exactly once: 5,046 tags from 1000 to 6045.
    EXPECT_EQ(g->m_flameCount, 5046);
    EXPECT_TRUE(badTags.empty());
    int seenCount = 0;
    for (std::size_t k = 0; k < seen.size(); ++k) {
        if (k < 5046) {
            EXPECT_EQ(seen[k], 1) << "tag " << 1000 + k;
        }
        seenCount += seen[k];
    }
    EXPECT_EQ(seenCount, 5046);

    // The planet of each new stage, on alternating sides.
    ASSERT_EQ(stages.size(), 6u);
    for (const StageEntry& s : stages) {
        SCOPED_TRACE(s.stage);
        EXPECT_EQ(s.planetX, s.stage % 2 == 1 ? 70.0f : 410.0f);
        EXPECT_TRUE(s.pictureOk);
    }

    // The goal: the last background centred exactly, the final planet on its top edge, no
    // further scroll and no recycling after the last section.
    EXPECT_EQ(g->m_stage, 6);
    EXPECT_EQ(g->m_section, 19);
    EXPECT_TRUE(g->m_isClearScheduled);  // seen by the per-frame handler of the tap's frame
    runFrames(41);
    int last = -1;
    for (int k = 0; k < 3; ++k) {
        if (g->m_bgSection[k] == 20) last = k;
    }
    ASSERT_GE(last, 0);
    EXPECT_EQ(g->m_bgStage[last], 6);
    EXPECT_FLOAT_EQ(g->m_backgrounds[last]->positionY(), H() / 2.0f);
    auto* finalPlanet = dynamic_cast<engine::Sprite*>(g->getChildByTag(10001));
    ASSERT_NE(finalPlanet, nullptr);
    EXPECT_EQ(finalPlanet->zOrder(), 3);
    EXPECT_TRUE(hasTexture(finalPlanet, "back/planet/7.png"));
    EXPECT_FLOAT_EQ(finalPlanet->positionY(), H() / 2.0f + 480.0f);
    EXPECT_EQ(finalPlanet->positionX(), 240.0f);

    // A tap after the goal: sound, jump and puff, but nothing of the world moves.
    const float lastY = g->m_backgrounds[last]->positionY();
    const int flames = g->m_flameCount;
    audio().clearCalls();
    g->m_hero->setPosition(240.0f, g->m_baseLineY + 500.0f);
    tap(100.0f, 300.0f);
    EXPECT_EQ(effects().size(), 1u);
    EXPECT_TRUE(hasTexture(g->m_hero, "back/Right_0.png"));
    runFrames(41);
    EXPECT_EQ(g->m_backgrounds[last]->positionY(), lastY);
    EXPECT_EQ(g->m_flameCount, flames);
}

TEST_F(GameSceneTest, RecyclingBoundIsInclusive) {
    struct Case {
        float lowestY;
        bool recycles;
    };
    for (const Case c : {Case{-810.0f, true}, Case{-809.5f, false}}) {
        SCOPED_TRACE(c.lowestY);
        // At H = 852 the jump power is exactly 150, so a hero on the base line scrolls exactly 150.
        GameScene* g = startGame({.visibleHeight = 852});
        startRun();
        runFrames(41);
        ASSERT_EQ(g->m_jumpPower, 150.0f);
        for (int i = 0; i < 3; ++i) g->m_backgrounds[i]->setPosition(240.0f, c.lowestY + 960.0f * static_cast<float>(i));
        g->m_hero->setPosition(240.0f, g->m_baseLineY);
        const int section = g->m_section;
        tap(100.0f, 300.0f);
        EXPECT_EQ(g->m_section, c.recycles ? section + 1 : section);
    }
}

TEST_F(GameSceneTest, GoalAlignmentLowersTheScrollOfItsTap) {
    // At H = 852 a hero on the base line scrolls exactly 150; the last background stands 100 above
    // the middle, so this tap scrolls only 100, for everything that moves with the world.
    GameScene* g = startGame({.visibleHeight = 852});
    startRun();
    runFrames(41);
    const float mid = H() / 2.0f;
    g->m_stage = 6;
    g->m_section = 19;
    const int sections[3] = {18, 19, 20};
    for (int i = 0; i < 3; ++i) {
        g->m_bgStage[i] = 6;
        g->m_bgSection[i] = sections[i];
        g->m_backgrounds[i]->setPosition(240.0f, mid + 100.0f - 960.0f * static_cast<float>(2 - i));
    }
    auto* finalPlanet = engine::Sprite::create("back/planet/7.png");
    finalPlanet->setPosition(240.0f, mid + 100.0f + 480.0f);
    g->addChild(finalPlanet, 3, 10001);
    const int flameTag = 1000 + g->m_flameCount;
    g->makeHurdleSP(1, 20.0f, 600.0f, 0, 0, "Hono2");
    g->m_planet->setPosition(410.0f, 700.0f);
    g->m_hitBox->setPosition(-100000.0f, 0.0f);
    g->m_hero->setPosition(240.0f, g->m_baseLineY);
    const int nextSentence = g->m_nextSentence;

    tap(100.0f, 300.0f);
    EXPECT_TRUE(g->m_isGoalReached);
    EXPECT_TRUE(g->m_isClearScheduled);
    runFrames(41);
    EXPECT_EQ(g->m_backgrounds[2]->positionY(), mid);
    EXPECT_EQ(g->m_backgrounds[1]->positionY(), mid - 960.0f);
    EXPECT_EQ(g->m_backgrounds[0]->positionY(), mid - 1920.0f);
    EXPECT_EQ(finalPlanet->positionY(), mid + 480.0f);
    ASSERT_NE(g->getChildByTag(flameTag), nullptr);
    EXPECT_EQ(g->getChildByTag(flameTag)->positionY(), 600.0f - 100.0f);
    EXPECT_FLOAT_EQ(g->m_planet->positionY(), 700.0f - 100.0f * (H() + g->m_planet->contentSize().height) / 19200.0f);
    EXPECT_EQ(g->m_section, 19);  // no recycling after the last section
    EXPECT_GE(g->m_nextSentence, nextSentence);

    // From then on no tap scrolls.
    g->m_hero->setPosition(240.0f, g->m_baseLineY + 300.0f);
    g->m_hitBox->setPosition(-100000.0f, 0.0f);
    tap(380.0f, 300.0f);
    runFrames(41);
    EXPECT_EQ(g->m_backgrounds[2]->positionY(), mid);
    EXPECT_EQ(finalPlanet->positionY(), mid + 480.0f);
}

TEST_F(GameSceneTest, SentencesComeInOrderAndNeverTwoOfOneBackgroundInATap) {
    GameScene* g = startGame();
    waitUntilReady();
    bool twoOfOneBackground = false;
    int mostInATap = 0;
    int last = 0;
    // 400 points a tap: several sentences of one background pass the base line in the same tap.
    ASSERT_GT(climbUntil([g] { return g->m_nextSentence >= 40 || g->m_isGoalReached; }, 400.0f, 400, [&] {
                  std::set<std::pair<float, float>> places;
                  for (int n = last; n < g->m_nextSentence; ++n) {
                      if (!places.insert({g->m_sentStage[n], g->m_sentSection[n]}).second) twoOfOneBackground = true;
                  }
                  mostInATap = std::max(mostInATap, g->m_nextSentence - last);
                  last = g->m_nextSentence;
              }),
              0);
    EXPECT_GE(g->m_nextSentence, 40) << "the sentences stalled";
    EXPECT_FALSE(twoOfOneBackground);
    EXPECT_LE(mostInATap, 3);  // one pass per background
    // The label ends showing the last one, its fades having run over the earlier ones.
    runFrames(84);
    EXPECT_EQ(g->m_sentenceLabel->string(), g->m_sentenceTexts[g->m_nextSentence - 1]);
    EXPECT_EQ(g->m_sentenceLabel->opacity(), 255);
}
