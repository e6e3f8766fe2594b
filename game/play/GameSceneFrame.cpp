// The per-frame handler (pre-start scroll, hit, fall and goal tests) and the timed steps that end
// a run: the game-over, the way to the result screen, the clear and the way to the ending.
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/JumpTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioPlayer.h"
#include "game/play/GameScene.h"
#include "game/shell/EndMovie.h"
#include "game/shell/ResultScene.h"

using engine::Vec2;

namespace {

// Decides each frame what phase the run is in and starts its ending. Before the start update only
// scrolls the backgrounds; afterwards it looks for a flame hit, then a fall, then the goal. A loss
// sets m_isDead at once, while the clear sets m_isCleared only when its delay is over, and either
// flag turns later updates into no-ops. The endings wait through queue and finish in goResult or
// goEnding, which set m_sceneId and fade to the next scene.
constexpr float kPreStartStep = 8.0f;  // points per frame, whatever the frame's duration
constexpr float kWrapHeight = 1920.0f;
constexpr float kSectionHeight = 960.0f;
constexpr int kFirstFlameTag = 1000;
constexpr int kLastFlameTag = 9999;
constexpr int kFinalPlanetTag = 10001;
constexpr float kSceneFadeSeconds = 0.7f;

// init starts the music only while sound is on, so the same flag decides whether there is any to
// stop.
void stopMusic() {
    if (CommonItem::sharedCommonItem()->m_isSoundOff == 0) engine::AudioPlayer::shared().stopMusic();
}

// Holds nothing of the scene: it only names the next one.
void goResult() {
    CommonItem::sharedCommonItem()->m_sceneId = SCENE_RESULT;
    engine::Director::shared().replaceSceneWithFade(kSceneFadeSeconds, ResultScene::createScene());
}

void goEnding() {
    CommonItem::sharedCommonItem()->m_sceneId = SCENE_ENDING;
    engine::Director::shared().replaceSceneWithFade(kSceneFadeSeconds, EndMovie::createScene());
}

}  // namespace

void GameScene::update(float /*dt*/) {
    if (m_isDead || m_isCleared) return;
    if (!m_isStarted) {
        preStartScroll();
        return;
    }
    // Tested before the fall, so a frame in which both are true ends as a flame hit, and the
    // return keeps it to one ending.
    if (testFlameHit()) {
        loseByFlame();
        return;
    }
    // True once the whole sprite is below the screen: a hero 100 points high has fallen at -50.
    if (m_hero->positionY() <= -(m_hero->contentSize().height / 2.0f)) {
        loseByFall();
        return;
    }
    if (m_isGoalReached && !m_isClearScheduled) {
        // update keeps running during the 3-second wait and would otherwise queue another clear
        // every frame. A hit or fall in that time still loses the run.
        m_isClearScheduled = true;
        queue(3.0f, [this] { playClear(); });
    }
}

void GameScene::preStartScroll() {
    // The reverse of kAbove: 2 wraps below 0, 0 below 1 and 1 below 2. The cyclic order therefore
    // survives the scroll, and recycling works whichever background is lowest at the start.
    static constexpr int kBelow[3] = {1, 2, 0};  // the background that background i wraps below
    const float W = m_visibleSize.width;
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* background = m_backgrounds[i];
        if (background->positionY() + kPreStartStep >= kWrapHeight) {
            background->setPosition(W / 2.0f, m_backgrounds[kBelow[i]]->positionY() - kSectionHeight);
        }
        background->setPosition(background->positionX(), background->positionY() + kPreStartStep);
    }
}

bool GameScene::testFlameHit() {
    const engine::Rect hitBox = m_hitBox->boundingBox();
    for (const auto& child : children()) {
        const int tag = child->tag();
        if (tag < kFirstFlameTag || tag > kLastFlameTag) continue;
        if (child->boundingBox().intersectsRect(hitBox)) return true;
    }
    return false;
}

void GameScene::loseByFlame() {
    const float W = m_visibleSize.width;
    m_isDead = true;
    stopMusic();
    soundPlay("sound/fire.ogg");
    soundPlay("sound/fall.ogg");

    const float heroX = m_hero->positionX();
    // Taken before setTexture, since the new picture may have another width; the jump's end height
    // below uses the new picture instead.
    const float halfWidthBefore = m_hero->contentSize().width / 2.0f;
    float targetX = heroX;
    // The hero is thrown away from the half tapped last, unless already at the screen edge on that
    // side. After a right-half tap a hero at x = 160 goes to 60.
    if (m_lastSide == 0) {
        const float shift = (heroX <= halfWidthBefore) ? 0.0f : 100.0f;
        m_hero->setTexture("back/dead0.png");
        targetX = heroX - shift;
    } else {
        const float shift = (heroX >= W - halfWidthBefore) ? 0.0f : 100.0f;
        m_hero->setTexture("back/dead1.png");
        targetX = heroX + shift;
    }
    // Added to the tap jump that still runs: both move the hero at once.
    m_hero->runAction(engine::JumpTo::create(1.4f, Vec2(targetX, -m_hero->contentSize().height), 50.0f, 1));
    // Matches the length of the jump, so the game-over sound comes when the hero has dropped out
    // of sight; the result screen follows 2.5 seconds later.
    queue(1.4f, [this] { playGameOver(); });
}

void GameScene::loseByFall() {
    m_isDead = true;
    stopMusic();
    soundPlay("sound/gameover.ogg");
    queue(2.5f, [] { goResult(); });
}

void GameScene::playGameOver() {
    soundPlay("sound/gameover.ogg");
    queue(2.5f, [] { goResult(); });
}

void GameScene::playClear() {
    if (m_isDead) return;  // lost while the clear was pending: it ends as a lost run
    const float W = m_visibleSize.width;
    const float H = m_visibleSize.height;
    // Set before the hero is moved, so that update tests no more hits or falls during the clear.
    m_isCleared = true;
    // A tap jump still running would add its motion to the move to the centre below.
    m_hero->stopAllActions();
    soundPlay("sound/gameclear.ogg");
    if (engine::Node* finalPlanet = getChildByTag(kFinalPlanetTag)) {
        finalPlanet->runAction(engine::MoveTo::create(2.0f, Vec2(W / 2.0f, m_baseLineY)));
    }
    auto* light = engine::Sprite::create("back/Hikari.png");
    light->setPosition(W / 2.0f, H / 2.0f);
    light->setOpacity(0);
    addChild(light, 6);
    light->runAction(engine::FadeIn::create(2.0f));
    m_storyPicture->runAction(engine::FadeOut::create(0.5f));
    m_sentenceLabel->runAction(engine::FadeOut::create(0.5f));
    m_hero->runAction(engine::MoveTo::create(1.0f, Vec2(W / 2.0f, m_baseLineY)));
    stopMusic();
    // Outlasts the longest movement above, the 2-second planet move and light fade, by 2 seconds.
    queue(4.0f, [] { goEnding(); });
}
