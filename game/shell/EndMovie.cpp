/*
 * Plays the ending through timed actions that raise flags and an update() that acts on them.
 * init() builds the picture, the text and the frames and queues the scroll; onEnter() adds a mask
 * and starts update(). The end of the scroll raises m_isScrollDone, on which update() shows the
 * closing caption; the caption's own action raises m_isEndDone, on which update() leaves for the
 * title. The draw order carries the look: background 5, masks 7, text 10, frames 20, so the masks
 * cover the background but not the text, and the text passes beneath the frames.
 */
#include "game/shell/EndMovie.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Sequence.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioPlayer.h"
#include "game/shell/ScenePattern.h"
#include "game/shell/TitleScene.h"
#include "game/state/CommonItem.h"

namespace {

constexpr const char* kFont = "Font/HGRME.TTC";
// Has to hold the whole ending text: its 51 line breaks make 52 rows, which leaves about 27 points
// for each row at font size 25. A longer text needs a taller box.
constexpr float kTextBoxHeight = 1402.0f;

// The shared flag is inverted: 0 means that sound is on.
bool soundOn() { return CommonItem::sharedCommonItem()->m_isSoundOff == 0; }

}  // namespace

const char* const EndMovie::kEndingText =
    "ふと気がつくと\n\n\n"
    "冥王星まで辿り着いてしまった\n\n\n\n\n"
    "これまで何をやっても\n\n\n"
    "うまくいかなかった僕だけど\n\n\n\n\n"
    "屁で冥王星まで飛ぶとゆう\n\n\n"
    "偉業を成し遂げる事が出来た\n\n\n\n\n"
    "ついさっきまで\n\n\n"
    "死のうと決意していたけれど\n\n\n\n\n"
    "今は生きている喜びで\n\n\n"
    "胸がいっぱいだった\n\n\n\n\n"
    "愛する妻と子よ・・・\n\n\n"
    "父さんはこれから冥王星で暮らすよ\n\n\n\n\n"
    "空を見上げた時\n\n\n"
    "父さんの事を思い出してくれ";

engine::Scene* EndMovie::createScene() { return scene_pattern::createScene<EndMovie>(); }

EndMovie* EndMovie::create() { return scene_pattern::create<EndMovie>(); }

EndMovie::~EndMovie() = default;

bool EndMovie::init() {
    if (!engine::Layer::init()) return false;
    m_visibleSize = engine::Director::shared().visibleSize();
    const float W = m_visibleSize.width;
    const float H = m_visibleSize.height;
    m_isScrollDone = false;
    // The game's story pictures stay cached for the next game, but none is drawn here and the
    // ending's text is a large picture: they are loaded again at the next game's set-up.
    engine::TextureCache::shared().removeUnusedTextures();

    auto* background = engine::Sprite::create("back/Clear.png");
    background->setPosition(W / 2, H / 2);
    addChild(background, 5);

    engine::LabelDef text;
    text.text = kEndingText;
    text.fontPath = kFont;
    text.fontSize = 25.0f;
    text.box = engine::Size(W, kTextBoxHeight);
    text.hAlign = engine::TextHAlign::Center;
    text.vAlign = engine::TextVAlign::Center;
    m_endingLabel = engine::Label::create(text);
    const float h = m_endingLabel->contentSize().height;
    // The text starts with its top edge at the bottom of the screen and, moved by h + H, ends with
    // its bottom edge at the top. With h = 1402 and H = 960 the centre goes from -701 to 1661,
    // which is 2362 points in 60 seconds, or about 39 a second.
    m_endingLabel->setPosition(W / 2, -h / 2);
    m_endingLabel->setColor(engine::Color3B{255, 255, 255});
    addChild(m_endingLabel, 10);
    // Held until the scene enters, so the scroll runs from the moment it is entered.
    m_endingLabel->runAction(engine::Sequence::create(
        {engine::MoveBy::create(60.0f, engine::Vec2(0, h + H)),
         engine::CallFunc::create([this] { m_isScrollDone = true; })}));

    auto* topFrame = engine::Sprite::create("back/Arasuji2.png");
    topFrame->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    topFrame->setPosition(W / 2, H);
    addChild(topFrame, 20);
    auto* bottomFrame = engine::Sprite::create("back/Arasuji1.png");
    bottomFrame->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    bottomFrame->setPosition(W / 2, 0);
    addChild(bottomFrame, 20);

    if (soundOn()) {
        engine::AudioPlayer& audio = engine::AudioPlayer::shared();
        audio.setMusicVolume(1.0f);
        audio.preloadMusic("sound/end.ogg");
        audio.playMusic("sound/end.ogg", true);
    }
    return true;
}

void EndMovie::onEnter() {
    engine::Layer::onEnter();
    auto* mask = engine::Sprite::create("back/BG_Mask.png");
    mask->setPosition(m_visibleSize.width / 2, m_visibleSize.height / 2);
    // Fully transparent from the start, or the mask would show during the two seconds before its
    // fade-in.
    mask->setOpacity(0);
    addChild(mask, 7);
    mask->runAction(engine::Sequence::create({engine::DelayTime::create(2.0f), engine::FadeIn::create(1.0f)}));
    scheduleUpdate();
}

void EndMovie::update(float) {
    const float W = m_visibleSize.width;
    const float H = m_visibleSize.height;
    if (m_isScrollDone) {
        engine::LabelDef captionDef;
        captionDef.text = "おしまい";
        captionDef.fontPath = kFont;
        captionDef.fontSize = 70.0f;
        captionDef.hAlign = engine::TextHAlign::Center;
        captionDef.vAlign = engine::TextVAlign::Center;
        auto* caption = engine::Label::create(captionDef);
        caption->setPosition(W / 2, H / 2);
        caption->setColor(engine::Color3B{255, 255, 255});
        caption->setOpacity(0);
        addChild(caption, 10);
        caption->runAction(engine::Sequence::create({engine::FadeIn::create(1.0f), engine::DelayTime::create(4.0f),
                                                     engine::CallFunc::create([this] { m_isEndDone = true; })}));

        // Shares layer 7 with the mask from onEnter() but is added later, so it lies over that one
        // and still under the caption. Its fade begins when the caption's has ended.
        auto* mask = engine::Sprite::create("back/mask.png");
        mask->setPosition(W / 2, H / 2);
        mask->setOpacity(0);
        addChild(mask, 7);
        mask->runAction(engine::Sequence::create({engine::DelayTime::create(1.0f), engine::FadeIn::create(1.0f)}));

        // Cleared in the same frame, or each further update() would add another caption and mask.
        m_isScrollDone = false;
    }
    if (m_isEndDone) {
        // The ending music was started as a loop, so it does not run out by itself.
        if (soundOn()) engine::AudioPlayer::shared().stopMusic();
        CommonItem::sharedCommonItem()->m_sceneId = SCENE_TITLE;
        engine::Director::shared().replaceSceneWithFade(0.7f, TitleScene::createScene());
        // Keeps update() from asking for the scene change again if it still runs during the
        // 0.7-second fade.
        m_isEndDone = false;
    }
}
