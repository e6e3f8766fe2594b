// The course advance of one background pass: story picture, story sentence, the stage-1 seam
// picture, the recycling of a background with its flames, and the goal alignment.
#include <string>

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
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/play/GameScene.h"

using engine::Vec2;

namespace {

// Advances the course for one background per call and leaves the scrolling itself to the caller:
// advanceCourse tests where scroll would take the background, and may shorten that scroll at the
// goal. recycleBackground stamps a stage and section on the background it reuses, and the picture
// and sentence checks compare their next item with those stamps on later passes. Both stories
// therefore run in strict order, and an item that is not yet due holds back those after it.
constexpr int kTransitionPictureTag = 700;
constexpr int kFirstFlameTag = 1000;
constexpr int kFinalPlanetTag = 10001;
constexpr float kSectionHeight = 960.0f;
constexpr float kCellSize = 40.0f;
constexpr int kLastStage = 6;
constexpr int kLastTableSection = 19;
constexpr int kGoalSection = 20;  // background section of the last table section

// The background above which background i goes when it is recycled.
constexpr int kAbove[3] = {2, 0, 1};

// These are the sections setSentInfo never assigns: 0 is the start screen, and 1, 5, 9, 13 and 17
// each open a group of four.
bool carriesNoSentence(int backgroundSection) {
    switch (backgroundSection) {
        case 0:
        case 1:
        case 5:
        case 9:
        case 13:
        case 17:
            return true;
        default:
            return false;
    }
}

}  // namespace

void GameScene::advanceCourse(int i, float& scroll) {
    showStoryPicture(i);
    showStorySentence(i);
    if (engine::Node* transition = getChildByTag(kTransitionPictureTag)) {
        if (transition->positionY() + 480.0f < 0.0f) removeChild(transition, true);
    }
    const float newY = m_backgrounds[i]->positionY() - scroll;
    // A background at -900 with a scroll of 70 would land at -970, so it is reused. Recycling
    // stops once the last section is laid out, since another step would take m_stage to 7 and
    // index the grids with it.
    if (newY <= -kSectionHeight && !(m_stage == kLastStage && m_section == kLastTableSection)) {
        recycleBackground(i);
    }
    alignGoal(scroll);
}

void GameScene::showStoryPicture(int i) {
    const float H = m_visibleSize.height;
    if (m_pictureFolder != m_bgStage[i] || m_pictureNumber != m_bgSection[i]) return;
    if (!(m_backgrounds[i]->positionY() < H / 2.0f + H / 4.0f)) return;
    const std::string path =
        "back/anime/" + std::to_string(m_pictureFolder) + "/" + std::to_string(m_pictureNumber) + ".png";
    // The path is captured by value because folder and number move on at once, while the texture
    // changes only after the 0.4-second fade.
    m_storyPicture->runAction(engine::Sequence::create({engine::FadeOut::create(0.4f), engine::CallFunc::create([this, path] {
                                                            m_storyPicture->setTexture(path);
                                                            m_storyPicture->runAction(engine::FadeTo::create(0.8f, 128));
                                                        })}));
    m_pictureNumber += 2;
    // After picture 6/19 the folder becomes 7, which matches no background's stage, so no further
    // picture is shown.
    if (m_pictureNumber > 19) {
        m_pictureNumber = 1;
        m_pictureFolder += 1;
    }
}

void GameScene::showStorySentence(int i) {
    if (m_nextSentence >= kSentences || carriesNoSentence(m_bgSection[i])) return;
    const int n = m_nextSentence;
    if (m_sentStage[n] != static_cast<float>(m_bgStage[i]) || m_sentSection[n] != static_cast<float>(m_bgSection[i])) {
        return;
    }
    const engine::Sprite* background = m_backgrounds[i];
    if (background->positionY() - background->contentSize().height / 2.0f + m_sentOffset[n] < m_baseLineY) dispSent();
}

void GameScene::recycleBackground(int i) {
    const float W = m_visibleSize.width;
    const float H = m_visibleSize.height;
    const int j = kAbove[i];

    // Advanced first, because the stamps, texture and flame grid below are all picked from the new
    // stage and section.
    m_section += 1;
    bool enteringStageOne = false;
    if (m_section > kLastTableSection) {
        m_stage += 1;
        m_section = 0;
        const float planetX = (m_stage % 2 == 1) ? 70.0f : W - 70.0f;
        m_planet->setTexture("back/planet/" + std::to_string(m_stage) + ".png");
        m_planet->setPosition(planetX, H + m_planet->contentSize().height / 2.0f);
        m_planet->setVisible(true);
        if (m_stage == 1) enteringStageOne = true;
    }

    // The first recycle labels two backgrounds: the neighbour already overhead becomes section 1
    // and the reused one section 2. Later ones get m_section + 1, so table section 7 is labelled
    // 8.
    if (m_isFirstRecycle) {
        m_bgSection[i] = 2;
        m_bgSection[j] = 1;
        m_isFirstRecycle = false;
    } else {
        m_bgStage[i] = m_stage;
        m_bgSection[i] = m_section + 1;
    }

    if (m_stage == 0) {
        m_backgrounds[i]->setTexture("back/gBack" + std::string("0") + ".png");
    } else {
        m_backgrounds[i]->setTexture("back/gBack" + std::string("2") + ".png");
        // Set before the movement name is built below, so the first background of stage 1 already
        // gets Hono2 flames.
        m_flameStyle = 2;
    }

    const float aboveY = m_backgrounds[j]->positionY();
    m_backgrounds[i]->setPosition(W / 2.0f, aboveY + kSectionHeight);

    if (m_bgStage[i] == kLastStage && m_bgSection[i] == kGoalSection) {
        auto* finalPlanet = engine::Sprite::create("back/planet/7.png");
        finalPlanet->setPosition(W / 2.0f, aboveY + kSectionHeight + 480.0f);
        addChild(finalPlanet, 3, kFinalPlanetTag);
    }

    if (enteringStageOne) {
        auto* transition = engine::Sprite::create("back/gBack1.png");
        transition->setPosition(W / 2.0f, m_backgrounds[i]->positionY() - 480.0f);
        addChild(transition, 2, kTransitionPictureTag);
    }

    const std::string movement = "Hono" + std::to_string(m_flameStyle);
    // The new background's bottom edge plus half a cell, so row 0 is the lowest. Row 3, column 2
    // lands at x = 100, 620 points above aboveY.
    const float yOrigin = aboveY + 480.0f + 20.0f;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            makeHurdleSP(m_hurdleCopy[m_stage][m_section][row][column], 20.0f, yOrigin, row, column, movement);
        }
    }
}

void GameScene::alignGoal(float& scroll) {
    if (m_stage != kLastStage || m_section != kLastTableSection || m_isGoalReached) return;
    const float H = m_visibleSize.height;
    for (int k = 0; k < 3; ++k) {
        if (m_bgSection[k] != kGoalSection) continue;
        const float y = m_backgrounds[k]->positionY();
        if (y - scroll <= H / 2.0f) {
            // Shortens the scroll so that the goal background stops in mid-screen: at a height of
            // 852, a centre at 446 with a scroll of 50 leaves 20. A centre already lower would
            // give a negative scroll, which becomes 0 so that the world does not move back up.
            scroll = y - H / 2.0f;
            if (!(scroll > 0.0f)) scroll = 0.0f;
            m_isGoalReached = true;
        }
        return;
    }
}

// Does not check m_nextSentence, so the caller must make sure it is below kSentences, as
// showStorySentence does.
void GameScene::dispSent() {
    const std::string text = m_sentenceTexts[m_nextSentence];
    m_sentenceLabel->runAction(engine::Sequence::create({engine::FadeOut::create(0.4f), engine::CallFunc::create([this, text] {
                                                             m_sentenceLabel->setString(text);
                                                             m_sentenceLabel->runAction(engine::FadeIn::create(1.0f));
                                                         })}));
    m_nextSentence += 1;
}

void GameScene::makeHurdleSP(int cell, float xOrigin, float yOrigin, int row, int column, std::string movementName) {
    if (cell != 1) return;
    auto* flame = engine::SkeletonNode::create("Hono");
    flame->play(movementName);
    flame->setPosition(kCellSize * static_cast<float>(column) + xOrigin, kCellSize * static_cast<float>(row) + yOrigin);
    // Tags count on from 1000 through the whole run, and testFlameHit finds flames by that range.
    // A flame hangs on the scene, not on a background, so moving a background does not carry it
    // along.
    addChild(flame, 5, kFirstFlameTag + m_flameCount);
    m_flameCount += 1;
}
