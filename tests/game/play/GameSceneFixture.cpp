/*
 * Starts a real game scene on a headless host and drives it frame by frame with touches. startGame
 * must run before the other helpers, since it sets the visible height and the weak handles they go
 * through. The waiting and climbing helpers build on runUntil, runFrames and tap, while the audio
 * queries read one recorder that lives in m_audio from SetUp to TearDown.
 */
#include "tests/game/play/GameSceneFixture.h"

#include <memory>

#include "engine/media/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioPlayer.h"
#include "engine/services/SettingsStore.h"
#include "game/state/CommonItem.h"

void GameSceneTest::SetUp() {
    testsupport::HeadlessTest::SetUp();
    m_audio = &recordAudio();
    engine::SettingsStore::shared().openInWritableDir();
    CommonItem::sharedCommonItem()->m_isSoundOff = 0;
    CommonItem::sharedCommonItem()->m_sceneId = SCENE_GAME;
}

void GameSceneTest::TearDown() {
    testsupport::HeadlessTest::TearDown();
    m_audio = nullptr;
    // The shared item outlives the fixture, so a sound-off run must not leave its flag to the next
    // test.
    CommonItem::sharedCommonItem()->m_isSoundOff = 0;
}

GameScene* GameSceneTest::startGame(const GameDef& def) {
    testsupport::HostOptions options;
    // A whole number of pixels per point, so that the surface height gives the visible height.
    options.surfaceWidthPixels = 480 * def.pixelsPerPoint;
    options.surfaceHeightPixels = def.visibleHeight * def.pixelsPerPoint;
    restartHost(options);
    m_height = static_cast<float>(def.visibleHeight);

    // Seeded before createScene, because the scene reads the flag during its set-up. With nullopt
    // the map stays empty, so the key is absent rather than 0.
    engine::SettingsValues stored;
    if (def.syokai) stored["SYOKAI"] = *def.syokai;
    EXPECT_TRUE(engine::SettingsStore::shared().seed(stored));
    CommonItem::sharedCommonItem()->m_isSoundOff = def.soundOff ? 1 : 0;
    CommonItem::sharedCommonItem()->m_sceneId = SCENE_GAME;
    m_audio->clearCalls();

    engine::Scene* scene = GameScene::createScene();
    EXPECT_EQ(scene->childCount(), 1);
    auto* layer = dynamic_cast<GameScene*>(scene->children().front().get());
    EXPECT_NE(layer, nullptr);
    // Weak handles let game() turn null once the director has dropped the scene, which gameAlive()
    // reports.
    m_game = engine::WeakHandle<GameScene>(layer);
    m_engineScene = engine::WeakHandle<engine::Scene>(scene);
    director().runWithScene(scene);
    runFrames(1);
    return layer;
}

std::vector<std::string> GameSceneTest::effects() const {
    std::vector<std::string> paths;
    for (const auto& call : m_audio->calls()) {
        if (call.kind == engine::AudioCallKind::PlayEffect) paths.push_back(call.path);
    }
    return paths;
}

int GameSceneTest::countCalls(engine::AudioCallKind kind) const {
    int count = 0;
    for (const auto& call : m_audio->calls()) count += call.kind == kind ? 1 : 0;
    return count;
}

int GameSceneTest::countEffect(const std::string& path) const {
    int count = 0;
    for (const auto& played : effects()) count += played == path ? 1 : 0;
    return count;
}

// The condition is asked only after a frame, so one that already holds still costs a frame and
// returns 1.
int GameSceneTest::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int frames = 1; frames <= maxFrames; ++frames) {
        runFrames(1);
        if (done()) return frames;
    }
    return -1;
}

void GameSceneTest::waitUntilReady() {
    if (game()->m_isReady) return;
    // A failed ASSERT leaves only this function; the caller carries on.
    ASSERT_GT(runUntil([this] { return game()->m_isReady; }, 120), 0) << "the scene never became ready";
}

void GameSceneTest::startRun(float x) {
    waitUntilReady();
    tap(x, H() / 2.0f);
    ASSERT_TRUE(game()->m_isStarted);
}

void GameSceneTest::press(const engine::Node* button) {
    ASSERT_NE(button, nullptr);
    // The button's position is relative to its menu, so the parent converts it to the world point
    // that tap takes.
    const engine::Vec2 at = button->parent()->convertToWorldSpace(button->position());
    tap(at.x, at.y);
}

namespace {

const engine::Node* onlyButtonOf(const engine::Node* menu) {
    if (menu == nullptr || menu->childCount() != 1) return nullptr;
    return menu->children().front().get();
}

}  // namespace

const engine::Node* GameSceneTest::stopButton() const {
    for (const auto& child : game()->children()) {
        if (child->zOrder() == 12 && dynamic_cast<engine::Menu*>(child.get()) != nullptr) return onlyButtonOf(child.get());
    }
    return nullptr;
}

const engine::Node* GameSceneTest::backGameButton() const { return onlyButtonOf(game()->m_backGameMenu); }

const engine::Node* GameSceneTest::backTitleButton() const { return onlyButtonOf(game()->m_backTitleMenu); }

void GameSceneTest::steeredTap(float scroll) {
    GameScene* g = game();
    // The tap lifts his target by m_jumpPower, and what lies above the base line becomes scroll.
    // At height 854 with scroll 900 he is put at 464.5 + 900 - 150.35 = 1214.15, so the target is
    // 1364.5, 900 above the line.
    g->m_hero->setPosition(W() / 2.0f, g->m_baseLineY + scroll - g->m_jumpPower);
    g->m_hitBox->setPosition(-100000.0f, g->m_hitBox->positionY());
    tap(W() / 4.0f, H() / 2.0f);
    runFrames(41);
}

int GameSceneTest::climbUntil(const std::function<bool()>& done, float scroll, int maxTaps,
                              const std::function<void()>& observe) {
    for (int taps = 1; taps <= maxTaps; ++taps) {
        // Fetched anew for each tap, as the scene may have gone during the previous tap's frames.
        GameScene* g = game();
        if (g == nullptr || g->m_isCleared || g->m_isDead) return -1;  // the run is over
        g->m_hero->setPosition(W() / 2.0f, g->m_baseLineY + scroll - g->m_jumpPower);
        g->m_hitBox->setPosition(-100000.0f, g->m_hitBox->positionY());
        tap(W() / 4.0f, H() / 2.0f);
        if (observe) observe();
        if (done()) return taps;
        runFrames(41);
    }
    return -1;
}

std::vector<engine::Node*> GameSceneTest::childrenWithTagIn(int low, int high) const {
    std::vector<engine::Node*> found;
    for (const auto& child : game()->children()) {
        // Both bounds are inclusive. The pointers are borrowed from the scene and last only as
        // long as those children.
        if (child->tag() >= low && child->tag() <= high) found.push_back(child.get());
    }
    return found;
}

bool GameSceneTest::hasTexture(const engine::Sprite* sprite, const std::string& path) const {
    engine::Texture* expected = engine::TextureCache::shared().addImage(path);
    // Compares texture identity, not pixels. The check on expected keeps a sprite without a
    // texture from matching a picture that failed to load.
    return sprite != nullptr && expected != nullptr && sprite->texture() == expected;
}

int GameSceneTest::climbToGoal(const std::function<void()>& observe) {
    waitUntilReady();
    // 140 sections of 960 points at 900 a tap, and a few taps more for the last background.
    return climbUntil([this] { return game()->m_isGoalReached; }, 900.0f, 200, observe);
}
