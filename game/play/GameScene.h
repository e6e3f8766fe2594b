// The scene in which one run is played: the hero climbs on taps, the world scrolls, flames come
// from the hurdle grids, the story unfolds, and the run ends in a hit, a fall or the clear.
// It reads only its own copies of the shared content during play and never writes the content.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/state/CommonItem.h"

namespace engine {
class Event;
class ImageButton;
class Label;
class Menu;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

namespace scene_pattern {
template <class T>
T* create();
}  // namespace scene_pattern

// The members are public so that tests and tools can read and steer a run directly.
// Every node member is a plain reference to a child of the scene; the scene graph owns it.
// Members the set-up does not touch start zero, false or null.
class GameScene : public engine::Layer {
public:
    static constexpr int kStages = kStageCount;
    static constexpr int kSections = kSectionCount;
    static constexpr int kRows = kHurdleRowCount;
    static constexpr int kColumns = kHurdleColumnCount;
    static constexpr int kSentences = kSentenceCount;

    // A plain engine scene whose only child is a new game scene (an empty scene, with one log
    // line, when the game scene cannot be made).
    static engine::Scene* createScene();
    // A new, set-up scene owned by the deferred-release pool, or nullptr.
    static GameScene* create();

    ~GameScene() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool init() override;
    // All touches of one event; every touch counts as a tap of its own.
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    // The end of any touch dismisses the first-play explanation.
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    void setHurdleInfo();
    void setSentInfo();
    // Shows sentence m_nextSentence on the label (fade out, new text, fade in) and advances it.
    void dispSent();
    // Spawns one flame on the centre of cell (row, column) of a section when the cell holds 1.
    void makeHurdleSP(int cell, float xOrigin, float yOrigin, int row, int column, std::string movementName);
    void tapStop(engine::ImageButton* sender);
    // Opens the pause window when it is closed, closes it when it is open.
    void stopTap();
    void tapBackStage(engine::ImageButton* sender);
    void tapBackGame(engine::ImageButton* sender);
    // Plays an effect once (no loop, pitch 1, pan 0, gain 1) while sound is on.
    void soundPlay(std::string path);

    engine::Label* m_sentenceLabel{};
    bool m_isClearScheduled{};
    int m_pictureFolder{};   // 0..6; 7 once all 70 story pictures have been shown
    int m_pictureNumber{};   // odd, 1..19
    float m_jumpPower{};     // points
    int m_lastSide{};        // 1 = left half, 0 = right half
    bool m_isCleared{};
    bool m_isDead{};
    engine::Sprite* m_hitBox{};
    float m_sentStage[kSentences]{};
    float m_sentSection[kSentences]{};  // background section, 1-based
    float m_sentOffset[kSentences]{};   // points above the bottom edge of the background
    int m_nextSentence{};
    int m_flameStyle{};
    bool m_isGoalReached{};
    bool m_isFirstRecycle{};
    int m_bgStage[3]{};
    int m_bgSection[3]{};  // 1-based; 0 = start screen
    engine::Sprite* m_storyPicture{};
    engine::Sprite* m_planet{};
    std::int32_t m_hurdleCopy[kStages][kSections][kRows][kColumns]{};
    int m_flameCount{};
    std::string m_sentenceTexts[kSentences];
    engine::Sprite* m_explanation{};
    engine::Sprite* m_explanationMask{};
    int m_syokaiFlag{};
    bool m_isReady{};
    int m_stage{};
    int m_section{};  // table section 0..19 of the background recycled last
    float m_baseLineY{};
    engine::Sprite* m_backgrounds[3]{};
    engine::Sprite* m_hero{};
    bool m_isStarted{};
    engine::Size m_visibleSize;
    float m_bottomMargin{};
    engine::Sprite* m_pauseWindow{};
    engine::Menu* m_backGameMenu{};
    engine::Menu* m_backTitleMenu{};
    bool m_isStopWindowOpen{};

private:
    // Only create() builds a scene. Every member also starts zero through its initialiser, since
    // the compiler may drop the zero fill that comes before the constructor.
    GameScene();
    template <class T>
    friend T* scene_pattern::create();

    void tap(const engine::Touch& touch);
    // One background pass of a tap: the course-advance steps for background i. May lower scroll.
    void advanceCourse(int i, float& scroll);
    void showStoryPicture(int i);
    void showStorySentence(int i);
    void recycleBackground(int i);
    void alignGoal(float& scroll);
    void preStartScroll();
    bool testFlameHit();
    void loseByFlame();
    void loseByFall();
    void playGameOver();
    void playClear();
    // Runs step once after the delay, as an action of the scene itself: it never fires once the
    // scene has been left or its pending steps cancelled.
    void queue(float delaySeconds, std::function<void()> step);
    // Drops every queued step and the per-frame tests, so that nothing more of the run happens
    // while the scene stays on screen under a fade.
    void cancelPendingSteps();
};
