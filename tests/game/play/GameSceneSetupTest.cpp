// The game scene's set-up, entry and first-play explanation, as a player and its peers see them.
#include <cstring>

#include <gtest/gtest.h>

#include "engine/media/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "game/state/CommonItem.h"
#include "tests/game/play/GameSceneFixture.h"

using engine::AudioCallKind;

TEST_F(GameSceneTest, SetUpValuesFollowTheVisibleHeight) {
    struct Case {
        int height;
        float bottomMargin;
        float baseLine;
        float jumpPower;
    };
    const Case cases[] = {
        {640, 0.0f, 320.0f, 112.676056f},
        {641, 75.0f, 358.0f, 112.852112f},
        {720, 75.0f, 397.5f, 126.760563f},
        {852, 75.0f, 463.5f, 150.0f},
        {854, 75.0f, 464.5f, 150.352112f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        GameScene* g = startGame({.visibleHeight = c.height});
        const float h = static_cast<float>(c.height);
        EXPECT_EQ(g->m_visibleSize, engine::Size(480.0f, h));
        EXPECT_EQ(g->m_bottomMargin, c.bottomMargin);
        EXPECT_EQ(g->m_baseLineY, c.baseLine);
        EXPECT_FLOAT_EQ(g->m_jumpPower, c.jumpPower);
        EXPECT_EQ(g->m_jumpPower, h * 150.0f / 852.0f);

        // The tops of the hero and the hit box lie on the base line, whatever their heights.
        ASSERT_GT(g->m_hero->contentSize().height, 0.0f);
        EXPECT_FLOAT_EQ(g->m_hero->positionY() + g->m_hero->contentSize().height / 2.0f, c.baseLine);
        EXPECT_FLOAT_EQ(g->m_hitBox->positionY() + g->m_hitBox->contentSize().height / 2.0f, c.baseLine);
        EXPECT_EQ(g->m_hero->positionX(), 240.0f);
        EXPECT_EQ(g->m_hitBox->positionX(), 240.0f);

        // The pre-start scroll has not moved yet in the entry frame.
        EXPECT_EQ(g->m_backgrounds[0]->position(), engine::Vec2(240.0f, h / 2.0f - 960.0f));
        EXPECT_EQ(g->m_backgrounds[1]->position(), engine::Vec2(240.0f, h / 2.0f));
        EXPECT_EQ(g->m_backgrounds[2]->position(), engine::Vec2(240.0f, h / 2.0f + 960.0f));
        EXPECT_EQ(g->m_storyPicture->position(), engine::Vec2(240.0f, c.baseLine));
        EXPECT_EQ(g->m_sentenceLabel->position(), engine::Vec2(15.0f, h - 40.0f));
        EXPECT_EQ(g->m_planet->position(), engine::Vec2(0.0f, h + g->m_planet->contentSize().height / 2.0f));
        const engine::Node* stop = stopButton();
        ASSERT_NE(stop, nullptr);
        EXPECT_EQ(stop->position(), engine::Vec2(480.0f - stop->contentSize().width / 2.0f,
                                                 h - stop->contentSize().height / 2.0f));
    }
}

namespace {

// The values of the member table right after the set-up, whatever ran before in the process.
void expectFreshRun(const GameScene* g) {
    EXPECT_FALSE(g->m_isStarted);
    EXPECT_FALSE(g->m_isReady);
    EXPECT_FALSE(g->m_isCleared);
    EXPECT_FALSE(g->m_isDead);
    EXPECT_FALSE(g->m_isGoalReached);
    EXPECT_FALSE(g->m_isClearScheduled);
    EXPECT_FALSE(g->m_isStopWindowOpen);
    EXPECT_TRUE(g->m_isFirstRecycle);
    EXPECT_EQ(g->m_stage, 0);
    EXPECT_EQ(g->m_section, 0);
    EXPECT_EQ(g->m_flameCount, 0);
    EXPECT_EQ(g->m_flameStyle, 1);
    EXPECT_EQ(g->m_nextSentence, 0);
    EXPECT_EQ(g->m_lastSide, 0);
    EXPECT_EQ(g->m_pictureFolder, 0);
    EXPECT_EQ(g->m_pictureNumber, 1);
    EXPECT_EQ(g->m_syokaiFlag, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g->m_bgStage[i], 0);
        EXPECT_EQ(g->m_bgSection[i], 0);
    }
    EXPECT_EQ(g->m_explanation, nullptr);
    EXPECT_EQ(g->m_explanationMask, nullptr);
    EXPECT_EQ(g->m_pauseWindow, nullptr);
    EXPECT_EQ(g->m_backGameMenu, nullptr);
    EXPECT_EQ(g->m_backTitleMenu, nullptr);
    EXPECT_EQ(g->m_sentenceLabel->opacity(), 0);
    EXPECT_EQ(g->m_storyPicture->opacity(), 0);
    EXPECT_FALSE(g->m_planet->isVisible());
}

}  // namespace

TEST_F(GameSceneTest, SetUpBuildsTheMemberTableAndTheLayering) {
    GameScene* g = startGame();
    expectFreshRun(g);

    // Own copies of the content.
    EXPECT_EQ(std::memcmp(g->m_hurdleCopy, CommonItem::sharedCommonItem()->m_hurdleTable, sizeof(g->m_hurdleCopy)), 0);
    for (int i = 0; i < kSentenceCount; ++i) {
        ASSERT_EQ(g->m_sentenceTexts[i], CommonItem::sharedCommonItem()->m_sentences[i]) << i;
    }

    // The label holds sentence 0, invisible; the story picture shows its first picture, invisible;
    // the planet exists, hidden, above the top edge.
    EXPECT_EQ(g->m_sentenceLabel->string(), g->m_sentenceTexts[0]);
    EXPECT_EQ(g->m_sentenceLabel->opacity(), 0);
    EXPECT_EQ(g->m_sentenceLabel->color(), engine::Color3B::BLACK);
    EXPECT_EQ(g->m_sentenceLabel->anchorPoint(), engine::Vec2(0.0f, 0.5f));
    EXPECT_TRUE(hasTexture(g->m_storyPicture, "back/anime/0/1.png"));
    EXPECT_EQ(g->m_storyPicture->opacity(), 0);
    EXPECT_FALSE(g->m_planet->isVisible());
    EXPECT_EQ(g->m_planet->tag(), 10000);
    EXPECT_TRUE(hasTexture(g->m_planet, "back/planet/1.png"));
    EXPECT_TRUE(hasTexture(g->m_hero, "back/Fall.png"));
    EXPECT_TRUE(hasTexture(g->m_hitBox, "back/Hantei.png"));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(hasTexture(g->m_backgrounds[i], "back/gBack0.png"));

    // All 70 story pictures are in the texture cache before play.
    for (int folder = 0; folder <= 6; ++folder) {
        for (int number = 1; number <= 19; number += 2) {
            const std::string path = "back/anime/" + std::to_string(folder) + "/" + std::to_string(number) + ".png";
            EXPECT_TRUE(engine::TextureCache::shared().contains(path)) << path;
        }
    }

    // z order and tags: only the planet carries a tag.
    auto zOf = [](const engine::Node* n) { return n->zOrder(); };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(zOf(g->m_backgrounds[i]), 1);
    EXPECT_EQ(zOf(g->m_planet), 3);
    EXPECT_EQ(zOf(g->m_storyPicture), 4);
    EXPECT_EQ(zOf(g->m_hero), 8);
    EXPECT_EQ(zOf(g->m_hitBox), 9);
    EXPECT_EQ(zOf(g->m_sentenceLabel), 11);
    ASSERT_NE(stopButton(), nullptr);
    EXPECT_EQ(zOf(stopButton()->parent()), 12);
    EXPECT_EQ(stopButton()->parent()->position(), engine::Vec2(0.0f, 0.0f));
    int bars = 0;
    for (const auto& child : g->children()) {
        if (child.get() != g->m_planet) {
            EXPECT_EQ(child->tag(), engine::Node::kNoTag);
        }
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get()); sprite && hasTexture(sprite, "back/Bar.png")) {
            ++bars;
            EXPECT_EQ(child->zOrder(), 10);
            EXPECT_EQ(child->position(), engine::Vec2(240.0f, H() - child->contentSize().height / 2.0f));
        }
    }
    EXPECT_EQ(bars, 1);
    EXPECT_EQ(g->childCount(), 10);
}

TEST_F(GameSceneTest, SentencePlacementTable) {
    GameScene* g = startGame();
    struct Case {
        int n;
        float stage, section, offset;
    };
    const Case cases[] = {
        {0, 0, 2, 0},     {1, 0, 2, 320},   {2, 0, 2, 640},   {3, 0, 3, 0},    {6, 0, 4, 0},
        {9, 0, 4, 959},   {10, 0, 6, 0},    {49, 0, 20, 959}, {50, 1, 2, 0},   {340, 6, 18, 0},
        {342, 6, 18, 640}, {343, 6, 19, 0}, {345, 6, 19, 640}, {346, 6, 20, 0}, {347, 6, 20, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(g->m_sentStage[c.n], c.stage);
        EXPECT_EQ(g->m_sentSection[c.n], c.section);
        EXPECT_EQ(g->m_sentOffset[c.n], c.offset);
    }
    // No sentence stands on the flameless first section of a group of four.
    for (int n = 0; n < kSentenceCount; ++n) {
        const int section = static_cast<int>(g->m_sentSection[n]);
        EXPECT_NE(section % 4, 1) << n;
    }
}

TEST_F(GameSceneTest, SetUpStartsTheMusicOnlyWithSoundOn) {
    startGame();
    const auto& calls = audio().calls();
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(calls[0].kind, AudioCallKind::SetMusicVolume);
    EXPECT_EQ(calls[0].volume, 1.0f);
    EXPECT_EQ(calls[1].kind, AudioCallKind::PreloadMusic);
    EXPECT_EQ(calls[1].path, "sound/game.ogg");
    EXPECT_EQ(calls[2].kind, AudioCallKind::PlayMusic);
    EXPECT_EQ(calls[2].path, "sound/game.ogg");
    EXPECT_TRUE(calls[2].loop);
    EXPECT_EQ(calls[3].kind, AudioCallKind::SetEffectsVolume);
    EXPECT_EQ(calls[3].volume, 1.0f);
    EXPECT_EQ(calls[4].kind, AudioCallKind::PreloadEffect);
    EXPECT_EQ(calls[4].path, "sound/button.ogg");
    // Entry: the falling sound, once, played plainly.
    EXPECT_EQ(calls[5].kind, AudioCallKind::PlayEffect);
    EXPECT_EQ(calls[5].path, "sound/fall.ogg");
    EXPECT_FALSE(calls[5].loop);
    EXPECT_EQ(calls[5].pitch, 1.0f);
    EXPECT_EQ(calls[5].pan, 0.0f);
    EXPECT_EQ(calls[5].gain, 1.0f);
    EXPECT_EQ(calls.size(), 6u);

    startGame({.soundOff = true});
    EXPECT_TRUE(audio().calls().empty());
}

TEST_F(GameSceneTest, ReadyOneAndAHalfSecondsAfterEntryAndTapsBeforeDoNothing) {
    GameScene* g = startGame();
    audio().clearCalls();
    const engine::Vec2 heroAt = g->m_hero->position();
    // 89 frames after the entry frame: a tap there is dropped, with no sound.
    runFrames(88);
    tap(100.0f, 300.0f);
    EXPECT_FALSE(g->m_isReady);
    EXPECT_FALSE(g->m_isStarted);
    EXPECT_TRUE(audio().calls().empty());
    EXPECT_EQ(g->m_hero->position(), heroAt);
    EXPECT_TRUE(hasTexture(g->m_hero, "back/Fall.png"));
    // The 1.5-second step fires in the 90th frame after entry.
    runFrames(1);
    EXPECT_TRUE(g->m_isReady);
    EXPECT_FALSE(g->m_isStarted);
    tap(100.0f, 300.0f);
    EXPECT_TRUE(g->m_isStarted);
    EXPECT_EQ(effects().size(), 1u);
    EXPECT_TRUE(hasTexture(g->m_hero, "back/Right_0.png"));
}

TEST_F(GameSceneTest, FirstPlayExplanationAndTheDismissingTouch) {
    GameScene* g = startGame({.syokai = std::nullopt});
    EXPECT_EQ(g->m_syokaiFlag, 0);
    audio().clearCalls();

    // A touch that ends during the first second changes nothing.
    runFrames(30);
    tap(240.0f, 300.0f);
    EXPECT_EQ(g->m_explanation, nullptr);
    EXPECT_TRUE(audio().calls().empty());
    runFrames(28);  // 59 frames after entry
    EXPECT_EQ(g->m_explanation, nullptr);
    runFrames(1);  // the 1.0-second step fires in the 60th frame
    ASSERT_NE(g->m_explanation, nullptr);
    ASSERT_NE(g->m_explanationMask, nullptr);
    EXPECT_EQ(g->m_explanation->position(), engine::Vec2(240.0f, g->m_baseLineY));
    EXPECT_EQ(g->m_explanationMask->position(), engine::Vec2(240.0f, H() / 2.0f));
    EXPECT_EQ(g->m_explanation->zOrder(), 14);
    EXPECT_EQ(g->m_explanationMask->zOrder(), 13);
    EXPECT_TRUE(hasTexture(g->m_explanation, "back/Gamesetumei.png"));
    EXPECT_TRUE(hasTexture(g->m_explanationMask, "back/BG_Mask.png"));
    EXPECT_EQ(g->m_explanation->scale(), 0.0f);
    runFrames(5);
    EXPECT_GT(g->m_explanation->scale(), 0.0f);
    EXPECT_LT(g->m_explanation->scale(), 1.0f);
    runFrames(1);
    EXPECT_EQ(g->m_explanation->scale(), 1.0f);

    // The explanation waits with no time limit; the scene is not ready meanwhile.
    runSeconds(10.0);
    EXPECT_FALSE(g->m_isReady);
    ASSERT_NE(g->m_explanation, nullptr);
    EXPECT_EQ(engine::SettingsStore::shared().getInt("SYOKAI", 0), 0);

    // The dismissing touch: its began came while not ready, so it does not start the run.
    const int childrenBefore = g->childCount();
    const int flushesBefore = engine::SettingsStore::shared().flushCount();
    tap(240.0f, 300.0f);
    EXPECT_EQ(effects(), std::vector<std::string>{"sound/button.ogg"});
    EXPECT_TRUE(g->m_isReady);
    EXPECT_FALSE(g->m_isStarted);
    EXPECT_EQ(g->m_syokaiFlag, 1);
    EXPECT_EQ(g->childCount(), childrenBefore - 2);
    EXPECT_EQ(engine::SettingsStore::shared().getInt("SYOKAI", 0), 1);
    EXPECT_EQ(engine::SettingsStore::shared().flushCount(), flushesBefore + 1);
    const auto stored = engine::SettingsStore::readFile(engine::SettingsStore::shared().filePath());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->at("SYOKAI"), 1);
    EXPECT_TRUE(hasTexture(g->m_hero, "back/Fall.png"));

    // The next tap starts the run; touch ends do nothing more here.
    audio().clearCalls();
    tap(240.0f, 300.0f);
    EXPECT_TRUE(g->m_isStarted);
    EXPECT_EQ(countEffect("sound/button.ogg"), 0);
    EXPECT_EQ(engine::SettingsStore::shared().flushCount(), flushesBefore + 1);
}

TEST_F(GameSceneTest, ExplanationWithSoundOffIsSilentAndWorksTheSame) {
    GameScene* g = startGame({.syokai = 0, .soundOff = true});
    runFrames(60);
    ASSERT_NE(g->m_explanation, nullptr);
    tap(10.0f, 10.0f);
    EXPECT_TRUE(g->m_isReady);
    EXPECT_EQ(engine::SettingsStore::shared().getInt("SYOKAI", 0), 1);
    EXPECT_TRUE(audio().calls().empty());
}

TEST_F(GameSceneTest, AStoredFlagOtherThanZeroOrOneShowsAnExplanationThatATouchDismisses) {
    // A damaged settings file can hold any number; the entry shows the explanation for anything but
    // 1, so a touch must be able to dismiss it, or the run could never start.
    for (const int stored : {2, -1}) {
        SCOPED_TRACE(testing::Message() << "SYOKAI " << stored);
        GameScene* g = startGame({.syokai = stored});
        runFrames(60);
        ASSERT_NE(g->m_explanation, nullptr);
        tap(240.0f, 300.0f);
        EXPECT_EQ(g->m_explanation, nullptr);
        EXPECT_TRUE(g->m_isReady);
        EXPECT_EQ(g->m_syokaiFlag, 1);
        EXPECT_EQ(engine::SettingsStore::shared().getInt("SYOKAI", 0), 1);
        tap(240.0f, 300.0f);
        EXPECT_TRUE(g->m_isStarted);
    }
}

TEST_F(GameSceneTest, FlyingAgainAfterTheDismissalShowsNoExplanation) {
    startGame({.syokai = std::nullopt});
    runFrames(60);
    tap(240.0f, 300.0f);
    ASSERT_EQ(engine::SettingsStore::shared().getInt("SYOKAI", 0), 1);

    // A new scene reads the stored setting: ready after 1.5 s, no explanation.
    engine::Scene* next = GameScene::createScene();
    auto* again = dynamic_cast<GameScene*>(next->children().front().get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_syokaiFlag, 1);
    director().replaceScene(next);
    runFrames(1);
    runFrames(89);
    EXPECT_FALSE(again->m_isReady);
    runFrames(1);
    EXPECT_TRUE(again->m_isReady);
    EXPECT_EQ(again->m_explanation, nullptr);
}

TEST_F(GameSceneTest, PreStartScrollRisesEightPointsAFrameAndWraps) {
    GameScene* g = startGame();
    // Before the first tap nothing is tested: a hero below the bottom edge does not fall out.
    g->m_hero->setPosition(240.0f, -500.0f);
    float y[3];
    for (int i = 0; i < 3; ++i) y[i] = g->m_backgrounds[i]->positionY();
    runFrames(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g->m_backgrounds[i]->positionY(), y[i] + 8.0f);
    EXPECT_FALSE(g->m_isDead);
    EXPECT_EQ(g->m_hero->position(), engine::Vec2(240.0f, -500.0f));

    // Background 2 wraps first, below background 0, 952 points under it (background 0 has taken
    // its step of the frame); background 1 wraps next, exactly 960 below background 2.
    const int firstWrap = runUntil([g] { return g->m_backgrounds[2]->positionY() < g->m_backgrounds[0]->positionY(); }, 200);
    ASSERT_GT(firstWrap, 0);
    EXPECT_EQ(g->m_backgrounds[0]->positionY() - g->m_backgrounds[2]->positionY(), 952.0f);
    const int secondWrap = runUntil([g] { return g->m_backgrounds[1]->positionY() < g->m_backgrounds[2]->positionY(); }, 200);
    ASSERT_GT(secondWrap, 0);
    EXPECT_EQ(g->m_backgrounds[2]->positionY() - g->m_backgrounds[1]->positionY(), 960.0f);
    EXPECT_FALSE(g->m_isDead);
}

TEST_F(GameSceneTest, PreStartWrapBoundIsInclusive) {
    GameScene* g = startGame();
    struct Case {
        float y;
        bool wraps;
    };
    for (const Case c : {Case{1912.0f, true}, Case{1911.9f, false}}) {
        SCOPED_TRACE(c.y);
        g->m_backgrounds[0]->setPosition(240.0f, 0.0f);
        g->m_backgrounds[1]->setPosition(240.0f, 960.0f);
        g->m_backgrounds[2]->setPosition(240.0f, c.y);
        runFrames(1);
        EXPECT_EQ(g->m_backgrounds[2]->positionY(), c.wraps ? 8.0f - 960.0f + 8.0f : c.y + 8.0f);
    }
}

TEST_F(GameSceneTest, LeavingTheSceneStopsEverything) {
    GameScene* g = startGame();
    startRun();
    // Lost by a flame: the game-over step is queued for 1.4 s from now.
    g->m_hitBox->pause();
    const int tag = 1000 + g->m_flameCount;
    g->makeHurdleSP(1, 0.0f, 0.0f, 0, 0, "Hono1");
    g->getChildByTag(tag)->setPosition(g->m_hitBox->position());
    runFrames(1);
    ASSERT_TRUE(g->m_isDead);
    ASSERT_GT(g->m_hero->runningActionCount(), 0);
    audio().clearCalls();
    CommonItem::sharedCommonItem()->m_sceneId = SCENE_GAME;
    director().replaceScene(engine::Scene::create());
    runFrames(1);
    EXPECT_FALSE(gameAlive());
    // Its queued steps never fire: no game-over sound, no way to the result screen.
    runFrames(300);
    EXPECT_TRUE(audio().calls().empty());
    EXPECT_FALSE(director().isFading());
    EXPECT_EQ(CommonItem::sharedCommonItem()->m_sceneId, SCENE_GAME);
}

TEST_F(GameSceneTest, ASecondRunAfterALostOneStartsFresh) {
    GameScene* first = startGame();
    ASSERT_GT(climbUntil([first] { return first->m_stage == 1; }, 900.0f, 60), 0);
    // He falls out and the run goes to the result screen.
    ASSERT_GT(runUntil([this] { return director().isFading(); }, 400), 0);
    ASSERT_TRUE(first->m_isDead);

    engine::Scene* next = GameScene::createScene();
    auto* second = dynamic_cast<GameScene*>(next->children().front().get());
    ASSERT_NE(second, nullptr);
    expectFreshRun(second);
    EXPECT_TRUE(hasTexture(second->m_planet, "back/planet/1.png"));
    EXPECT_EQ(second->m_planet->positionX(), 0.0f);
    next->retain();
    runFrames(60);
    next->release();
}
