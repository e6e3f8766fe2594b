// The pause window: what opens it, what it freezes, what still runs under it, and its two ways out.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "game/shell/EndMovie.h"
#include "game/shell/TitleScene.h"
#include "game/state/CommonItem.h"
#include "tests/game/play/GameSceneFixture.h"

using engine::AudioCallKind;

namespace {

// Where everything below the window stands and how it shows.
struct NodeState {
    int z;
    engine::Vec2 position;
    engine::Size size;
    int opacity;
    float scale;
    bool operator==(const NodeState&) const = default;
};

std::vector<NodeState> snapshot(const GameScene* g) {
    std::vector<NodeState> states;
    for (const auto& child : g->children()) {
        if (child->zOrder() >= 15) continue;
        states.push_back({child->zOrder(), child->position(), child->contentSize(), child->opacity(), child->scale()});
    }
    return states;
}

std::ostream& operator<<(std::ostream& os, const NodeState& s) {
    return os << "z" << s.z << " " << s.position << " " << s.size << " a" << s.opacity << " s" << s.scale;
}

}  // namespace

TEST_F(GameSceneTest, StopButtonDoesNothingBeforeTheFirstTapOrAfterALoss) {
    GameScene* g = startGame();
    waitUntilReady();
    audio().clearCalls();
    press(stopButton());
    EXPECT_FALSE(g->m_isStopWindowOpen);
    EXPECT_FALSE(g->m_isStarted);  // the button's touch never reached the scene
    EXPECT_TRUE(audio().calls().empty());

    startRun();
    runUntil([g] { return g->m_isDead; }, 200);
    ASSERT_TRUE(g->m_isDead);
    audio().clearCalls();
    press(stopButton());
    EXPECT_FALSE(g->m_isStopWindowOpen);
    EXPECT_EQ(g->m_pauseWindow, nullptr);
    EXPECT_TRUE(audio().calls().empty());
}

TEST_F(GameSceneTest, PauseFreezesEverythingAndResumesWhereItStopped) {
    // The same run twice, the second with the window open for a second in the middle.
    GameScene* g = startGame();
    startRun();
    runFrames(50);
    const std::vector<NodeState> unpaused = snapshot(g);

    g = startGame();
    startRun();
    runFrames(19);
    const int childrenBefore = g->childCount();
    audio().clearCalls();
    press(stopButton());
    ASSERT_TRUE(g->m_isStopWindowOpen);
    EXPECT_EQ(effects(), (std::vector<std::string>{"sound/button.ogg", "sound/button.ogg"}));
    EXPECT_EQ(countCalls(AudioCallKind::PauseMusic), 1);
    EXPECT_EQ(audio().musicState(), engine::MusicState::Paused);

    ASSERT_NE(g->m_pauseWindow, nullptr);
    EXPECT_EQ(g->m_pauseWindow->zOrder(), 15);
    EXPECT_EQ(g->m_pauseWindow->position(), engine::Vec2(240.0f, H() / 2.0f));
    EXPECT_TRUE(hasTexture(g->m_pauseWindow, "button/Window.png"));
    ASSERT_NE(backGameButton(), nullptr);
    ASSERT_NE(backTitleButton(), nullptr);
    EXPECT_EQ(g->m_backGameMenu->zOrder(), 16);
    EXPECT_EQ(g->m_backTitleMenu->zOrder(), 17);
    EXPECT_EQ(g->m_backGameMenu->position(), engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(backGameButton()->position(),
              engine::Vec2(240.0f, H() / 2.0f - backGameButton()->contentSize().height / 2.0f - 10.0f));
    EXPECT_EQ(backTitleButton()->position(),
              engine::Vec2(240.0f, H() / 2.0f + backTitleButton()->contentSize().height / 2.0f + 10.0f));
    EXPECT_EQ(g->childCount(), childrenBefore + 3);
    EXPECT_TRUE(g->m_hero->isPaused());

    // Frozen: nothing below the window moves, and taps on the scene do nothing.
    const std::vector<NodeState> frozen = snapshot(g);
    audio().clearCalls();
    runFrames(20);
    tap(100.0f, 100.0f);
    tap(400.0f, 200.0f);
    runFrames(37);
    EXPECT_EQ(snapshot(g), frozen);
    EXPECT_TRUE(audio().calls().empty());
    EXPECT_FALSE(g->m_isDead);

    press(backGameButton());
    EXPECT_FALSE(g->m_isStopWindowOpen);
    EXPECT_EQ(effects(), (std::vector<std::string>{"sound/button.ogg", "sound/button.ogg"}));
    EXPECT_EQ(countCalls(AudioCallKind::ResumeMusic), 1);
    EXPECT_EQ(audio().musicState(), engine::MusicState::Playing);
    EXPECT_EQ(g->childCount(), childrenBefore);
    EXPECT_EQ(g->m_pauseWindow, nullptr);
    EXPECT_FALSE(g->m_hero->isPaused());
    runFrames(30);
    EXPECT_EQ(snapshot(g), unpaused);

    // The stop button answers again.
    press(stopButton());
    EXPECT_TRUE(g->m_isStopWindowOpen);
}

TEST_F(GameSceneTest, PauseWithSoundOffMakesNoAudioCall) {
    GameScene* g = startGame({.soundOff = true});
    startRun();
    press(stopButton());
    EXPECT_TRUE(g->m_isStopWindowOpen);
    press(backGameButton());
    EXPECT_FALSE(g->m_isStopWindowOpen);
    press(stopButton());
    EXPECT_TRUE(audio().calls().empty());
    // Only the title's own set-up may speak after this press: it reads the sound setting itself.
    press(backTitleButton());
    EXPECT_TRUE(director().isFading());
    EXPECT_EQ(countCalls(AudioCallKind::PlayEffect), 0);
    EXPECT_EQ(countCalls(AudioCallKind::PauseMusic), 0);
    EXPECT_EQ(countCalls(AudioCallKind::ResumeMusic), 0);
    EXPECT_EQ(countCalls(AudioCallKind::StopMusic), 0);
}

TEST_F(GameSceneTest, AClearQueuedBeforeTheWindowOpensStillPlaysUnderIt) {
    GameScene* g = startGame();
    ASSERT_GT(climbToGoal(), 0);
    runFrames(41);
    g->m_hero->stopAllActions();
    g->m_hero->setPosition(100.0f, H() + 100.0f);
    press(stopButton());  // 42 frames after the goal
    ASSERT_TRUE(g->m_isStopWindowOpen);
    EXPECT_EQ(runUntil([g] { return g->m_isCleared; }, 400), 180 - 42);
    EXPECT_EQ(countEffect("sound/gameclear.ogg"), 1);
    EXPECT_TRUE(g->m_isStopWindowOpen);
    // The hero's actions were stopped first, so his move runs although he is paused.
    runFrames(60);
    EXPECT_EQ(g->m_hero->position(), engine::Vec2(240.0f, g->m_baseLineY));
    // The back-to-game button still closes the window meanwhile.
    press(backGameButton());
    EXPECT_FALSE(g->m_isStopWindowOpen);
    EXPECT_EQ(runUntil([this] { return director().isFading(); }, 400), 240 - 61);
    EXPECT_EQ(CommonItem::sharedCommonItem()->m_sceneId, SCENE_ENDING);
    engine::Scene* running = director().runningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(dynamic_cast<EndMovie*>(running->children().front().get()), nullptr);
}

TEST_F(GameSceneTest, BackToTitleKeepsTheMusicForTheTitleToReplace) {
    GameScene* g = startGame();
    startRun();
    press(stopButton());
    ASSERT_TRUE(g->m_isStopWindowOpen);
    const int flushes = engine::SettingsStore::shared().flushCount();
    audio().clearCalls();
    CommonItem::sharedCommonItem()->m_sceneId = SCENE_GAME;
    press(backTitleButton());
    EXPECT_EQ(countEffect("sound/button.ogg"), 1);
    EXPECT_EQ(countCalls(AudioCallKind::StopMusic), 0);
    EXPECT_EQ(CommonItem::sharedCommonItem()->m_sceneId, SCENE_TITLE);
    EXPECT_TRUE(director().isFading());
    engine::Scene* running = director().runningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(dynamic_cast<TitleScene*>(running->children().front().get()), nullptr);
    // The title's set-up started its own music in place of the paused game music.
    EXPECT_EQ(audio().musicState(), engine::MusicState::Playing);
    EXPECT_EQ(audio().currentMusic(), "sound/title.ogg");
    EXPECT_EQ(engine::SettingsStore::shared().flushCount(), flushes);
    // The game scene stays paused under its window until the fade is over, then goes.
    EXPECT_TRUE(gameAlive());
    EXPECT_TRUE(g->m_isStopWindowOpen);
    runFrames(42);
    EXPECT_FALSE(gameAlive());
}

TEST_F(GameSceneTest, BackToTitleJustBeforeAPendingStepLeavesTheTitleInPeace) {
    // The press comes 0.2 s (12 frames) before a step that the run queued: the clear (due 180
    // frames after the goal), or the way to the ending (due 240 frames after the clear, which
    // fired under the open window). The fade takes 42 frames; the step would fall inside it.
    struct Case {
        const char* name;
        bool clearFirst;
        int pressFrame;  // counted from the goal's frame
    };
    const Case cases[] = {{"the clear due 0.2 s after the press", false, 180 - 12},
                          {"the ending due 0.2 s after the press", true, 180 + 240 - 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* g = startGame();
        ASSERT_GT(climbToGoal(), 0);
        runFrames(41);
        press(stopButton());  // frame 42
        ASSERT_TRUE(g->m_isStopWindowOpen);
        int frame = 42;
        if (c.clearFirst) {
            ASSERT_EQ(runUntil([g] { return g->m_isCleared; }, 400), 180 - frame);
            frame = 180;
        }
        runFrames(c.pressFrame - frame - 1);
        audio().clearCalls();
        press(backTitleButton());
        ASSERT_TRUE(director().isFading());

        // Frame by frame through the fade and well past both steps' times: the title keeps its
        // music, nothing of the run sounds, and no other scene follows the title.
        auto disturbance = [&]() -> std::string {
            if (gameAlive() && g->m_isCleared != c.clearFirst) return "the clear fired";
            if (countEffect("sound/gameclear.ogg") != 0) return "the clear sound played";
            if (countEffect("sound/gameover.ogg") != 0) return "the game-over sound played";
            if (countCalls(AudioCallKind::StopMusic) != 0) return "the music was stopped";
            if (audio().musicState() != engine::MusicState::Playing || audio().currentMusic() != "sound/title.ogg")
                return "the title's music does not play";
            if (CommonItem::sharedCommonItem()->m_sceneId != SCENE_TITLE) return "another scene was asked for";
            engine::Scene* running = director().runningScene();
            if (running == nullptr || dynamic_cast<TitleScene*>(running->children().front().get()) == nullptr)
                return "the title is not the running scene";
            return "";
        };
        std::string firstDisturbance;
        for (int after = 1; after <= 300; ++after) {
            runFrames(1);
            const std::string seen = disturbance();
            if (!seen.empty() && firstDisturbance.empty()) firstDisturbance = std::to_string(after) + " frames after the press: " + seen;
        }
        EXPECT_EQ(firstDisturbance, "");
        EXPECT_FALSE(gameAlive());
        EXPECT_FALSE(director().isFading());
        EXPECT_FALSE(director().hasPendingScene());
    }
}
