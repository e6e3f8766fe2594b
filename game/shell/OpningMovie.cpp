/*
 * Runs the story as a chain of flags: m_isPictureReady[i] tells update() that picture i may be
 * shown, and the end of its fade sets the flag of the next. One sprite serves for the whole story
 * and only its texture changes. Counting from the scene's entry, the first picture waits 1.5
 * seconds, eight pictures take 6 seconds each and the last step takes 8, about 57.5 seconds in
 * all.
 */
#include "game/shell/OpningMovie.h"

#include <string>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/Sequence.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioPlayer.h"
#include "engine/services/SettingsStore.h"
#include "game/shell/ScenePattern.h"
#include "game/shell/TitleScene.h"
#include "game/state/CommonItem.h"

namespace {

// Loading and the destructor's clean-up both build their path here, so the names match. Valid
// indexes are 0 to kPictureCount - 1.
std::string picturePath(int index) { return "back/Opening/" + std::to_string(index) + ".png"; }

bool soundOn() { return CommonItem::sharedCommonItem()->m_isSoundOff == 0; }

}  // namespace

engine::Scene* OpningMovie::createScene() { return scene_pattern::createScene<OpningMovie>(); }

OpningMovie* OpningMovie::create() { return scene_pattern::create<OpningMovie>(); }

OpningMovie::~OpningMovie() {
    // The story is shown once: its pictures leave the cache with it. The picture sprite, still
    // a child here, keeps the last one until the children go.
    for (int index = 0; index < kPictureCount; ++index) engine::TextureCache::shared().removeTexture(picturePath(index));
}

bool OpningMovie::init() {
    if (!engine::Layer::init()) return false;
    m_visibleSize = engine::Director::shared().visibleSize();
    m_index = 0;
    m_isFinished = false;
    for (bool& ready : m_isPictureReady) ready = false;

    auto* backdrop = engine::Sprite::create("back/mask.png");
    backdrop->setPosition(m_visibleSize.width / 2, m_visibleSize.height / 2);
    addChild(backdrop, 5);

    if (soundOn()) {
        engine::AudioPlayer& audio = engine::AudioPlayer::shared();
        audio.setMusicVolume(1.0f);
        audio.preloadMusic("sound/op.ogg");
        audio.playMusic("sound/op.ogg", true);
    }
    return true;
}

void OpningMovie::onEnter() {
    engine::Layer::onEnter();
    m_picture = engine::Sprite::create(picturePath(0));
    m_picture->setPosition(m_visibleSize.width / 2, m_visibleSize.height / 2);
    // Transparent until update() starts the first fade-in; otherwise the picture would already
    // show during the 1.5-second wait.
    m_picture->setOpacity(0);
    addChild(m_picture, 10);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.5f), engine::CallFunc::create([this] { m_isPictureReady[0] = true; })}));
    scheduleUpdate();
}

void OpningMovie::update(float) {
    // The bound is tested first because m_index ends at 9, one past the last flag. Raising m_index
    // at once makes the next frame look at a flag that is not set yet, so each picture starts its
    // fades only once.
    if (m_index <= kPictureCount - 1 && m_isPictureReady[m_index]) {
        ++m_index;
        if (m_index <= kPictureCount - 1) {
            // The next picture is swapped in while this one is fully transparent.
            m_picture->runAction(engine::Sequence::create(
                {engine::FadeIn::create(2.0f), engine::DelayTime::create(2.0f), engine::FadeOut::create(2.0f),
                 engine::CallFunc::create([this] {
                     // m_index was raised before this action was created, so it already names the
                     // next picture: the first call loads picture 1.
                     m_picture->setTexture(picturePath(m_index));
                     m_isPictureReady[m_index] = true;
                 })}));
        } else {
            m_picture->runAction(engine::Sequence::create(
                {engine::FadeIn::create(2.0f), engine::DelayTime::create(2.0f), engine::FadeOut::create(2.0f)}));
            // The last picture needs 6 seconds for its fades, so 2 seconds of the bare backdrop
            // follow before the story ends.
            runAction(engine::Sequence::create(
                {engine::DelayTime::create(8.0f), engine::CallFunc::create([this] { m_isFinished = true; })}));
        }
    }
    if (m_isFinished) {
        if (soundOn()) engine::AudioPlayer::shared().stopMusic();
        engine::SettingsStore& settings = engine::SettingsStore::shared();
        // Written only at the end of the story, so a launch closed halfway shows it again;
        // LogoScene reads this value to choose between story and title.
        settings.setInt("FIRSTFLG", 1);
        // A failed write is logged by the store; the next launch then shows the opening again.
        static_cast<void>(settings.flush());
        CommonItem::sharedCommonItem()->m_sceneId = SCENE_TITLE;
        engine::Director::shared().replaceSceneWithFade(0.7f, TitleScene::createScene());
        // Cleared so that further frames under the fade do not store the flag and replace the
        // scene again.
        m_isFinished = false;
    }
}
