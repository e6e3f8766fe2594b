/*
 * Surrounds each title or result test with a local promotion server, a recording audio player and
 * a fake Java VM, and drives the screens by stepping frames by hand. Replies and decoded pictures
 * come in on the main-thread queue, so the waiting helpers poll that queue and step a frame only
 * when it holds something; waiting thus does not move the animations on. Tear-down stops the
 * server first, drains what is left and only then releases the scenes, the VM and the server
 * object.
 */
#include "tests/game/shell/TitleResultFixture.h"

#include "engine/scene/ImageButton.h"

#include "engine/scene/Menu.h"

#include <chrono>
#include <thread>

#include "BuildSettings.h"
#include "engine/ads/AdCallLog.h"
#include "engine/media/ImageDecodeQueue.h"
#include "engine/scene/Node.h"
#include "engine/services/AudioPlayer.h"
#include "engine/services/HttpClient.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/SettingsStore.h"
#include "game/shell/PromotionClient.h"
#include "game/shell/ResultScene.h"
#include "game/shell/TitleScene.h"
#include "game/state/CommonItem.h"

namespace {

// Generous bounds for a reply from the local server; reaching one fails the test.
constexpr auto kHttpPatience = std::chrono::seconds(20);

// Runs in both set-up and tear-down, because CommonItem is one shared object that outlives a test.
void resetSharedState() {
    CommonItem* common = CommonItem::sharedCommonItem();
    common->m_tweetLinkText.clear();
    common->m_sceneId = SCENE_TITLE;
    common->m_adsPending = true;  // as the start handler leaves it
    common->m_isSoundOff = 0;
}

}  // namespace

void TitleResultTest::SetUp() {
    HeadlessTest::SetUp();
    m_audio = &recordAudio();
    engine::AdCallLog::shared().clear();
    resetSharedState();
    m_promo = std::make_unique<testsupport::PromoServer>();
    // A failure here skips the test body, but GoogleTest still runs TearDown, with m_promo set and
    // m_java still null.
    ASSERT_TRUE(m_promo->started()) << "the promotion server did not start";
    PromotionClient::setBaseUrlForTesting(m_promo->baseUrl());
    m_java = std::make_unique<testsupport::FakeJavaVm>(settings::kActivityClass);
}

void TitleResultTest::TearDown() {
    // Replies still in flight fail once the server is gone; deliver them all before the next test.
    if (m_promo)
        m_promo->stop();
    const auto giveUp = std::chrono::steady_clock::now() + kHttpPatience;
    // Both counts matter: a reply may be in flight, or its picture may still be decoding. The
    // queue is drained directly, without frames, so the screen does not animate meanwhile. Running
    // out of time here ends the loop without reporting a failure.
    while ((engine::HttpClient::shared().pendingCount() > 0 || engine::ImageDecodeQueue::shared().pendingCount() > 0) &&
           std::chrono::steady_clock::now() < giveUp) {
        engine::MainThreadQueue::shared().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine::Director::shared().reset();
    m_java.reset();
    m_promo.reset();
    PromotionClient::setBaseUrlForTesting("");
    resetSharedState();
    engine::AdCallLog::shared().clear();
    HeadlessTest::TearDown();
    m_audio = nullptr;
}

void TitleResultTest::useVisibleHeight(int heightPoints) {
    testsupport::HostOptions options;
    // With 480 pixels across, one pixel is one design point, so the height needs no conversion.
    options.surfaceWidthPixels = 480;
    options.surfaceHeightPixels = heightPoints;
    restartHost(options);
}

TitleScene* TitleResultTest::runTitle() {
    // The scene id is set before the scene is created, so code that runs during creation already
    // sees it.
    CommonItem::sharedCommonItem()->m_sceneId = SCENE_TITLE;
    director().runWithScene(TitleScene::createScene());
    runFrames(1);
    return running<TitleScene>();
}

ResultScene* TitleResultTest::runResult() {
    CommonItem::sharedCommonItem()->m_sceneId = SCENE_RESULT;
    director().runWithScene(ResultScene::createScene());
    runFrames(1);
    return running<ResultScene>();
}

void TitleResultTest::settleHttp() {
    const auto giveUp = std::chrono::steady_clock::now() + kHttpPatience;
    // The counts are read again on each pass, as a delivered reply may send a further request or
    // start a picture decoding.
    while (engine::HttpClient::shared().pendingCount() > 0 || engine::ImageDecodeQueue::shared().pendingCount() > 0) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ADD_FAILURE() << "HTTP completions did not arrive";
            return;
        }
        if (!engine::MainThreadQueue::shared().empty()) {
            runFrames(1);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

void TitleResultTest::waitForQueuedCompletion() {
    const auto giveUp = std::chrono::steady_clock::now() + kHttpPatience;
    // Looks at the queue alone and not at the pending count, so a call with nothing in flight
    // waits the full 20 seconds and then fails.
    while (engine::MainThreadQueue::shared().empty()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ADD_FAILURE() << "no HTTP completion arrived";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TitleResultTest::deliverUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + kHttpPatience;
    // The condition is asked before the deadline is checked, so a result that arrives in the last
    // pass still counts as success.
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ADD_FAILURE() << "the awaited HTTP completion did not arrive";
            return;
        }
        if (!engine::MainThreadQueue::shared().empty()) {
            runFrames(1);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

// Looks exactly two levels down: menus that are direct children of the screen, and image buttons
// that are direct children of those menus. Other children are skipped, and the button pointers are
// borrowed from the screen, so they must not be used after it is released.
std::vector<MenuButton> menuButtons(const engine::Node& screen) {
    std::vector<MenuButton> found;
    for (const auto& child : screen.children()) {
        auto* menu = dynamic_cast<engine::Menu*>(child.get());
        if (menu == nullptr)
            continue;
        for (const auto& item : menu->children())
            if (auto* button = dynamic_cast<engine::ImageButton*>(item.get()))
                found.push_back({button, menu->zOrder()});
    }
    return found;
}

void TitleResultTest::tapNode(const engine::Node* node) {
    const engine::Size size = node->contentSize();
    // Half the content size is the centre in the node's own space, whatever its anchor; the
    // conversion then brings in the position and scale of the node and its parents.
    const engine::Vec2 centre =
        node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
    tap(centre.x, centre.y);
}

void TitleResultTest::touchAll(const std::vector<engine::Vec2>& points) {
    std::vector<engine::TouchPoint> touches;
    int id = 100;
    // Each touch gets its own id, counting up from 100, so that two touches at the same point stay
    // two touches.
    for (const engine::Vec2& p : points)
        touches.push_back(engine::TouchPoint{id++, p});
    touchesBegan(touches);
    touchesEnded(touches);
    runFrames(1);
}

int TitleResultTest::buttonSounds() const {
    int n = 0;
    for (const engine::AudioCall& call : m_audio->calls())
        if (call.kind == engine::AudioCallKind::PlayEffect && call.path == "sound/button.ogg")
            ++n;
    return n;
}

std::vector<std::string> TitleResultTest::openedUrls() const {
    std::vector<std::string> urls;
    // After dropJavaVm() the recorded calls are gone with the VM, so the list is empty even if
    // addresses were opened earlier.
    if (!m_java)
        return urls;
    for (const testsupport::JavaCall& call : m_java->callsOf("onOpenURL"))
        urls.push_back(call.arguments.at(0));
    return urls;
}

int TitleResultTest::storedSetting(const std::string& key) const {
    const auto values = engine::SettingsStore::readFile(engine::SettingsStore::shared().filePath());
    // -1 would be ambiguous as the mark for "absent", since a title test stores -1 as a real
    // value.
    if (!values)
        return -1000;
    const auto it = values->find(key);
    return it == values->end() ? -1000 : it->second;
}
