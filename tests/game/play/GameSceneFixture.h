// Scenario fixture for the game scene: the shared headless fixture with a recording audio player,
// the real content and the real resource folder, a game scene started at a chosen visible height,
// and helpers that press its buttons and steer runs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/services/RecordingAudioPlayer.h"
#include "game/play/GameScene.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
class Node;
class Scene;
class Sprite;
}  // namespace engine

struct GameDef {
    int visibleHeight = 854;
    std::optional<int> syokai = 1;  // the stored "SYOKAI"; nullopt = never stored
    bool soundOff = false;
    int pixelsPerPoint = 1;  // of the surface; the visible height does not depend on it
};

class GameSceneTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the scene as the title's start button does, runs it as the first scene and steps the
    // frame in which it enters. The recorded audio calls start with the set-up's.
    GameScene* startGame(const GameDef& def = GameDef{});
    GameScene* game() const { return m_game.get(); }
    bool gameAlive() const { return m_game.get() != nullptr; }
    engine::Scene* gameEngineScene() const { return m_engineScene.get(); }

    engine::RecordingAudioPlayer& audio() { return *m_audio; }
    // The paths of the effects played since the recorder was last cleared, in order.
    std::vector<std::string> effects() const;
    int countCalls(engine::AudioCallKind kind) const;
    int countEffect(const std::string& path) const;

    // Steps one frame at a time until `done` holds after a frame; returns the frames stepped, or
    // -1 when it does not hold within maxFrames.
    int runUntil(const std::function<bool()>& done, int maxFrames);
    // Runs frames until the scene accepts its first tap (at most 2 s).
    void waitUntilReady();
    // A tap that starts the run: at (x, H/2), one frame.
    void startRun(float x = 100.0f);

    // Presses a button (a touch that begins and ends on its centre) and runs that frame.
    void press(const engine::Node* button);
    const engine::Node* stopButton() const;
    const engine::Node* backGameButton() const;
    const engine::Node* backTitleButton() const;

    // Puts the hero where a tap scrolls by `scroll`, moves the hit box out of the flames' reach
    // (its jump follows the hero's target, so it stays far off for the 0.7 s of the moves), taps
    // at the middle and lets that tap's moves run to their end (42 frames in all).
    void steeredTap(float scroll);
    // Steered taps until `done` holds right after a tap's frame (the remaining 41 frames are then
    // not run); returns the number of taps, or -1 after maxTaps or once the run is over. `observe` runs right after each
    // tap's frame, before `done` is asked.
    int climbUntil(const std::function<bool()>& done, float scroll, int maxTaps,
                   const std::function<void()>& observe = {});
    // Steered taps of 900 points until the tap whose frame aligns the goal (with the run's real
    // flames, which the hit box is kept away from); returns that tap's number.
    int climbToGoal(const std::function<void()>& observe = {});

    std::vector<engine::Node*> childrenWithTagIn(int low, int high) const;
    bool hasTexture(const engine::Sprite* sprite, const std::string& path) const;

    float W() const { return 480.0f; }
    float H() const { return m_height; }

private:
    engine::RecordingAudioPlayer* m_audio = nullptr;
    engine::WeakHandle<GameScene> m_game;
    engine::WeakHandle<engine::Scene> m_engineScene;
    float m_height = 854.0f;
};
