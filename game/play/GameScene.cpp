// Creation, set-up, entry and exit of the game scene, and the first-play explanation.
#include "game/play/GameScene.h"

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
#include "engine/base/Log.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/KeyInput.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchAllAtOnceListener.h"
#include "engine/services/AudioPlayer.h"
#include "engine/services/SettingsStore.h"
#include "engine/skeleton/SkeletonDataStore.h"
#include "game/shell/ScenePattern.h"

using engine::Vec2;

// Builds a run's starting state and handles its entry and exit. init copies the hurdle grids and
// sentence texts out of CommonItem, works out the screen-dependent sizes and adds the nodes that
// later steps move. onEnter then takes one of two ways to m_isReady: a 1.5-second wait when
// m_syokaiFlag is 1, or the explanation, whose dismissal in onTouchesEnded sets both flags. Timed
// steps go through queue as actions of the scene, so stopping the scene's own actions drops them
// together.
GameScene::GameScene() = default;

GameScene::~GameScene() = default;

engine::Scene* GameScene::createScene() { return scene_pattern::createScene<GameScene>(); }

GameScene* GameScene::create() { return scene_pattern::create<GameScene>(); }

bool GameScene::init() {
    if (!engine::Layer::init()) return false;

    m_visibleSize = engine::Director::shared().visibleSize();
    const float W = m_visibleSize.width;
    const float H = m_visibleSize.height;
    m_bottomMargin = (H <= 640.0f) ? 0.0f : 75.0f;

    auto* listener = engine::TouchAllAtOnceListener::create();
    listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onTouchesBegan(touches, event);
    };
    listener->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onTouchesEnded(touches, event);
    };
    addTouchListener(listener);

    // The store logs a missing or damaged file itself; the flames then show nothing.
    static_cast<void>(engine::SkeletonDataStore::shared().loadFile("back/Hono/Hono.ExportJson"));

    // The 70 story pictures, decoded together on worker threads.
    std::vector<std::string> storyPictures;
    // The folder is the stage and the number is the odd background section that brings the picture
    // up. showStoryPicture builds the same paths, so a change here must be made there too.
    for (int folder = 0; folder <= 6; ++folder) {
        for (int number = 1; number <= 19; number += 2) {
            storyPictures.push_back("back/anime/" + std::to_string(folder) + "/" + std::to_string(number) + ".png");
        }
    }
    engine::TextureCache::shared().addImages(storyPictures);

    // m_section is raised before the grid is read in recycleBackground, so the first recycle lays
    // out table section 1, not section 0.
    m_section = 0;
    m_stage = 0;
    m_isStarted = false;
    m_isCleared = false;
    m_isDead = false;
    m_isReady = false;
    m_isFirstRecycle = true;
    m_isGoalReached = false;
    m_isClearScheduled = false;

    // Middle of the area above the bottom margin: a height of 852 has a margin of 75, so the line
    // lies at 75 + 777 / 2 = 463.5, while a height of 640 has no margin and gives 320.
    m_baseLineY = m_bottomMargin + (H - m_bottomMargin) / 2.0f;
    m_syokaiFlag = engine::SettingsStore::shared().getInt("SYOKAI", 0);

    m_flameCount = 0;
    for (int i = 0; i < 3; ++i) {
        m_bgStage[i] = 0;
        m_bgSection[i] = 0;
    }
    m_flameStyle = 1;
    m_nextSentence = 0;
    m_lastSide = 0;
    m_pictureFolder = 0;
    m_pictureNumber = 1;

    // Scales with the screen: 150 points at a height of 852, 200 at 1136.
    m_jumpPower = H * 150.0f / 852.0f;

    setHurdleInfo();
    setSentInfo();
    for (int i = 0; i < kSentences; ++i) {
        m_sentenceTexts[i] = CommonItem::sharedCommonItem()->m_sentences[i];
    }

    // The backgrounds stand one section apart with number 1 in mid-screen: at a height of 852
    // their centres are -534, 426 and 1386. The neighbour tables kAbove and kBelow rely on this
    // order, 0 lowest and 2 highest.
    for (int i = 0; i < 3; ++i) {
        m_backgrounds[i] = engine::Sprite::create("back/gBack0.png");
        m_backgrounds[i]->setPosition(W / 2.0f, H / 2.0f + 960.0f * static_cast<float>(i - 1));
        // Backgrounds are rearmost. In front come the seam picture (2), planets (3), story picture
        // (4), flames (5), clear light (6), hero (8), hit box (9), bar, sentence and stop button
        // (10 to 12), then mask and explanation (13 and 14).
        addChild(m_backgrounds[i], 1);
    }

    m_hero = engine::Sprite::create("back/Fall.png");
    m_hero->setPosition(W / 2.0f, m_baseLineY - m_hero->contentSize().height / 2.0f);
    addChild(m_hero, 8);

    // The flame test uses this sprite's bounding box in place of the hero's, so a change of the
    // hero's picture does not alter what counts as a hit.
    m_hitBox = engine::Sprite::create("back/Hantei.png");
    m_hitBox->setPosition(W / 2.0f, m_baseLineY - m_hitBox->contentSize().height / 2.0f);
    addChild(m_hitBox, 9);

    m_storyPicture = engine::Sprite::create("back/anime/0/1.png");
    m_storyPicture->setPosition(W / 2.0f, m_baseLineY);
    m_storyPicture->setOpacity(0);
    addChild(m_storyPicture, 4);

    auto* bar = engine::Sprite::create("back/Bar.png");
    bar->setPosition(W / 2.0f, H - bar->contentSize().height / 2.0f);
    addChild(bar, 10);

    engine::LabelDef labelDef;
    labelDef.text = m_sentenceTexts[0];
    labelDef.fontPath = "Font/HGRME.TTC";
    labelDef.fontSize = 28.0f;
    labelDef.box = engine::Size(0.0f, 0.0f);
    labelDef.hAlign = engine::TextHAlign::Left;
    labelDef.vAlign = engine::TextVAlign::Top;
    m_sentenceLabel = engine::Label::create(labelDef);
    // Anchored at its left edge, so sentences of different lengths all begin at x = 15.
    m_sentenceLabel->setAnchorPoint(Vec2(0.0f, 0.5f));
    m_sentenceLabel->setPosition(15.0f, H - 40.0f);
    m_sentenceLabel->setColor(engine::Color3B::BLACK);
    m_sentenceLabel->setOpacity(0);
    addChild(m_sentenceLabel, 11);

    engine::ImageButton* stopButton =
        scene_pattern::addButtonMenu(this, "back/Button_Kyuukei.png", "back/Button_Kyuukei_Push.png", &GameScene::tapStop, 12)
            .button;
    stopButton->setPosition(W - stopButton->contentSize().width / 2.0f, H - stopButton->contentSize().height / 2.0f);
    stopButton->setKeyRoles(engine::KeyRole::kBack | engine::KeyRole::kPause);

    m_planet = engine::Sprite::create("back/planet/1.png");
    m_planet->setPosition(0.0f, H + m_planet->contentSize().height / 2.0f);
    // Lies just past the flame tags 1000 to 9999, so testFlameHit passes over the planet.
    m_planet->setTag(10000);
    m_planet->setVisible(false);
    addChild(m_planet, 3, 10000);

    if (CommonItem::sharedCommonItem()->m_isSoundOff == 0) {
        auto& audio = engine::AudioPlayer::shared();
        audio.setMusicVolume(1.0f);
        audio.preloadMusic("sound/game.ogg");
        audio.playMusic("sound/game.ogg", true);
        audio.setEffectsVolume(1.0f);
        audio.preloadEffect("sound/button.ogg");
    }
    return true;
}

void GameScene::setHurdleInfo() {
    for (int stage = 0; stage < kStages; ++stage) {
        for (int section = 0; section < kSections; ++section) {
            for (int row = 0; row < kRows; ++row) {
                for (int column = 0; column < kColumns; ++column) {
                    m_hurdleCopy[stage][section][row][column] =
                        CommonItem::sharedCommonItem()->m_hurdleTable[stage][section][row][column];
                }
            }
        }
    }
}

// Derives each sentence's place from its number: 50 to a stage, in groups of ten that cover three
// background sections and skip the first of every four. Sentence 67 falls in stage 1, group 6,
// place 7; groupInStage 1 and sectionStep 4 give section 8, at offset 320.
void GameScene::setSentInfo() {
    static constexpr float kOffsets[10] = {0, 320, 640, 0, 320, 640, 0, 320, 640, 959};
    for (int n = 0; n < kSentences; ++n) {
        const int group = n / 10;
        const int place = n % 10;
        const int groupInStage = group % 5;
        const int sectionStep = (place <= 2) ? 2 : (place <= 5) ? 3 : 4;
        m_sentStage[n] = static_cast<float>(n / 50);
        m_sentSection[n] = static_cast<float>(4 * groupInStage + sectionStep);
        m_sentOffset[n] = kOffsets[place];
    }
}

void GameScene::soundPlay(std::string path) {
    if (CommonItem::sharedCommonItem()->m_isSoundOff != 0) return;
    static_cast<void>(engine::AudioPlayer::shared().playEffect(path, false, 1.0f, 0.0f, 1.0f));
}

void GameScene::onEnter() {
    engine::Layer::onEnter();
    const float W = m_visibleSize.width;
    const float H = m_visibleSize.height;
    if (m_syokaiFlag == 1) {
        queue(1.5f, [this] { m_isReady = true; });
    } else {
        // Explanation and mask are made in the same step, which lets onTouchesEnded test one
        // pointer for both. On this path m_isReady stays false until the dismissing touch.
        queue(1.0f, [this, W, H] {
            m_explanation = engine::Sprite::create("back/Gamesetumei.png");
            m_explanation->setPosition(W / 2.0f, m_baseLineY);
            m_explanation->setScale(0.0f);
            addChild(m_explanation, 14);
            // A touch anywhere dismisses it; to the keys it is the one thing to press.
            m_explanation->setKeyRoles(engine::KeyRole::kTouchable);
            m_explanationMask = engine::Sprite::create("back/BG_Mask.png");
            m_explanationMask->setPosition(W / 2.0f, H / 2.0f);
            addChild(m_explanationMask, 13);
            m_explanation->runAction(engine::ScaleTo::create(0.1f, 1.0f));
        });
    }
    soundPlay("sound/fall.ogg");
    scheduleUpdate();
}

// The queued steps capture this, so they must not run on after the scene is left.
void GameScene::onExit() {
    engine::Layer::onExit();
    unscheduleAllCallbacks();
    cleanup();
}

void GameScene::onTouchesEnded(const std::vector<engine::Touch*>& /*touches*/, engine::Event* /*event*/) {
    if (m_isDead || m_isCleared) return;
    // No explanation on this entry, or already dismissed. Tested as "not 1" rather than "not 0" so
    // that a stored value other than 0 and 1, which shows the explanation on entry, can dismiss it.
    if (m_syokaiFlag == 1) return;
    if (m_explanation == nullptr) return;  // its 1.0-second delay still runs: the touch is dropped
    soundPlay("sound/button.ogg");
    // The scene graph owns both nodes, so the pointers are cleared as soon as the nodes are
    // removed.
    removeChild(m_explanationMask, true);
    removeChild(m_explanation, true);
    m_explanationMask = nullptr;
    m_explanation = nullptr;
    // The member ends the explanation for this scene, the stored value for later ones. The result
    // of the flush is ignored, so a failed write does not hold up the start.
    m_syokaiFlag = 1;
    engine::SettingsStore::shared().setInt("SYOKAI", 1);
    static_cast<void>(engine::SettingsStore::shared().flush());
    m_isReady = true;
}

void GameScene::queue(float delaySeconds, std::function<void()> step) {
    runAction(engine::Sequence::create({engine::DelayTime::create(delaySeconds), engine::CallFunc::create(std::move(step))}));
}

void GameScene::cancelPendingSteps() {
    // The queued steps are the only actions that run on the scene itself.
    stopAllActions();
    // Without this the next frame could still find a hit or a fall and queue a new way to the
    // result screen.
    unscheduleUpdate();
}
