// The tap: the hero's rise, his jump to one side with a fart and a puff, and the scroll of the
// world down by what the jump would carry him above his base line.
#include <vector>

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
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/play/GameScene.h"

using engine::Vec2;

namespace {

// This tag lies below kFirstWorldTag, so the loops over world children pass the transition picture
// by; tap() stops and moves it through a lookup of its own.
constexpr int kTransitionPictureTag = 700;
constexpr int kFirstWorldTag = 1000;    // every child above 999 moves with the world
constexpr int kLastFlameTag = 9999;
constexpr int kPlanetTag = 10000;
constexpr float kTapJumpSeconds = 1.4f;
constexpr float kSideShift = 100.0f;
// Half of kTapJumpSeconds, so the world has finished scrolling when the jump is halfway through.
constexpr float kWorldMoveSeconds = 0.7f;
constexpr float kPuffSeconds = 0.6f;
constexpr float kPlanetScrollDivisor = 19200.0f;  // 20 sections of 960 points

}  // namespace

void GameScene::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* /*event*/) {
    // The touch that starts the run falls through to the loop below and already counts as its
    // first tap.
    if (!m_isStarted && m_isReady) m_isStarted = true;
    if (!m_isStarted || m_isCleared || m_isDead || m_isStopWindowOpen) return;
    for (engine::Touch* touch : touches) {
        if (touch == nullptr) continue;
        tap(*touch);
    }
}

void GameScene::tap(const engine::Touch& touch) {
    const float W = m_visibleSize.width;
    const float H = m_visibleSize.height;
    const float tapX = touch.location().x;

    float rise = m_baseLineY - m_hero->positionY();
    if (m_jumpPower <= rise || m_isGoalReached) rise = m_jumpPower;

    // The jumps and scrolls started below have absolute targets, so one left over from the
    // previous tap would pull the same node towards an older place. A scroll cut short here stays
    // where it is, and the new one counts from there.
    m_hero->stopAllActions();
    m_hitBox->stopAllActions();
    for (engine::Sprite* background : m_backgrounds) background->stopAllActions();
    if (engine::Node* transition = getChildByTag(kTransitionPictureTag)) transition->stopAllActions();
    for (const auto& child : children()) {
        if (child->tag() >= kFirstWorldTag) child->stopAllActions();
    }

    const unsigned fart = engine::Random::shared().next() % 5u;
    soundPlay("sound/he" + std::to_string(fart) + ".ogg");

    const bool leftHalf = tapX <= W / 2.0f;
    const float heroX = m_hero->positionX();
    const float halfWidthBefore = m_hero->contentSize().width / 2.0f;
    float shift = kSideShift;
    if (leftHalf) {
        // A hero whose edge already touches the side jumps straight up: with half width 40, x = 40
        // gives no shift, while x = 200 leads to 100.
        if (halfWidthBefore >= heroX) shift = 0.0f;
        m_hero->setTexture("back/Right_0.png");
    } else {
        if (W - halfWidthBefore <= heroX) shift = 0.0f;
        m_hero->setTexture("back/Left_0.png");
    }
    const float direction = leftHalf ? -1.0f : 1.0f;
    // The target lies a full hero height below the bottom of the screen, so without another tap
    // the hero falls out of view.
    const Vec2 target(m_hero->positionX() + direction * shift, -m_hero->contentSize().height);
    m_hero->runAction(engine::JumpTo::create(kTapJumpSeconds, target, m_jumpPower, 1));
    // Aimed from the hero's x and not from the box's own, so both jumps end in the same column.
    const Vec2 hitBoxTarget(m_hero->positionX() + direction * shift, -m_hero->contentSize().height);
    m_hitBox->runAction(engine::JumpTo::create(kTapJumpSeconds, hitBoxTarget, m_jumpPower, 1));
    m_lastSide = leftHalf ? 1 : 0;

    auto* puff = engine::Sprite::create(leftHalf ? "back/Right_Pu.png" : "back/Left_Pu.png");
    const engine::Size hero = m_hero->contentSize();
    const engine::Size puffSize = puff->contentSize();
    const float puffY = m_hero->positionY() - hero.height / 2.0f - puffSize.height / 2.0f + 5.0f;
    const float puffX = leftHalf ? m_hero->positionX() + hero.width / 2.0f + puffSize.width / 2.0f - 8.0f
                                 : m_hero->positionX() - hero.width / 2.0f - puffSize.width / 2.0f + 8.0f;
    puff->setPosition(puffX, puffY);
    addChild(puff, 7);
    puff->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveBy::create(kPuffSeconds, Vec2(leftHalf ? 25.0f : -25.0f, -30.0f)),
                                engine::FadeOut::create(kPuffSeconds)}),
         engine::RemoveSelf::create()}));

    float scroll = m_jumpPower - rise;
    if (m_isGoalReached) scroll = 0.0f;

    for (int i = 0; i < 3; ++i) {
        advanceCourse(i, scroll);
        engine::Sprite* background = m_backgrounds[i];
        background->runAction(
            engine::MoveTo::create(kWorldMoveSeconds, Vec2(W / 2.0f, background->positionY() - scroll)));
    }

    if (engine::Node* transition = getChildByTag(kTransitionPictureTag)) {
        transition->runAction(engine::MoveTo::create(kWorldMoveSeconds, Vec2(W / 2.0f, transition->positionY() - scroll)));
    }

    // Removal waits until the loop is over, because taking a child out while children() is being
    // walked would upset the iteration. Nodes tagged 10000 or more are kept even below the screen;
    // they just stop moving.
    std::vector<engine::Node*> gone;
    for (const auto& child : children()) {
        const int tag = child->tag();
        if (tag < kFirstWorldTag) continue;
        if (child->positionY() + child->contentSize().height / 2.0f < 0.0f) {
            if (tag <= kLastFlameTag) gone.push_back(child.get());
            continue;
        }
        float moveBy = scroll;
        // Over a full course of 19200 points the planet travels the screen height plus its own.
        // With H = 960 and a planet 240 high the factor is 1200 / 19200, so a scroll of 160 moves
        // it by 10.
        if (tag == kPlanetTag) moveBy = scroll * (H + child->contentSize().height) / kPlanetScrollDivisor;
        child->runAction(engine::MoveTo::create(kWorldMoveSeconds, Vec2(child->positionX(), child->positionY() - moveBy)));
    }
    for (engine::Node* flame : gone) removeChild(flame, true);
}
