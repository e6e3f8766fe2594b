// The fixture of the title and result screen tests: the headless fixture with recording audio,
// a cleared ad record, fresh shared state, a promotion server of its own on 127.0.0.1 that the
// screens are pointed at, and a stand-in Java VM that records what the bridge asks the Java side.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/RecordingAudioPlayer.h"
#include "tests/support/FakeJavaVm.h"
#include "tests/support/HeadlessTest.h"
#include "tests/support/PromoServer.h"

namespace engine {
class ImageButton;
}

class ResultScene;
class TitleScene;

// The image buttons of a screen's menus in the order they were added, with each menu's z order.
struct MenuButton {
    engine::ImageButton* button;
    int menuZOrder;
};
std::vector<MenuButton> menuButtons(const engine::Node& screen);

class TitleResultTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A surface 480 pixels wide and heightPoints pixels tall: the visible height is heightPoints.
    void useVisibleHeight(int heightPoints);

    // Runs a new title (scene id SCENE_TITLE) as the running scene and steps the frame of its entry.
    TitleScene* runTitle();
    // Runs a new result screen (scene id SCENE_RESULT) the same way.
    ResultScene* runResult();
    // The scene class inside the running engine scene, or nullptr.
    template <class T>
    T* running() const;

    // Delivers every HTTP completion still to come, also those that the delivered ones send, and
    // the banner pictures they had decoded; frames are stepped only when a completion is waiting
    // to be delivered.
    void settleHttp();
    // Waits (without stepping a frame) until some completion waits for delivery.
    void waitForQueuedCompletion();
    // Delivers completions as they come, one frame whenever some wait, until done() holds (it is
    // asked before every frame, so nothing is stepped when it holds already).
    void deliverUntil(const std::function<bool()>& done);

    // Taps the centre of a node (design points), one frame.
    void tapNode(const engine::Node* node);
    // One event of several touches that begin, one of them ending, all at the given points; one frame.
    void touchAll(const std::vector<engine::Vec2>& points);

    engine::RecordingAudioPlayer& audio() { return *m_audio; }
    testsupport::PromoServer& promo() { return *m_promo; }
    testsupport::FakeJavaVm& java() { return *m_java; }
    // From here on the engine holds no Java VM, as when the bridge cannot attach.
    void dropJavaVm() { m_java.reset(); }
    // Button-sound plays recorded so far.
    int buttonSounds() const;
    // The opened addresses, in order.
    std::vector<std::string> openedUrls() const;
    // The stored value of a key as the settings file on disk holds it (-1000 when absent).
    int storedSetting(const std::string& key) const;

private:
    engine::RecordingAudioPlayer* m_audio = nullptr;
    std::unique_ptr<testsupport::PromoServer> m_promo;
    std::unique_ptr<testsupport::FakeJavaVm> m_java;
};

template <class T>
T* TitleResultTest::running() const {
    engine::Scene* scene = engine::Director::shared().runningScene();
    if (scene == nullptr)
        return nullptr;
    for (const engine::RefPtr<engine::Node>& child : scene->children())
        if (auto* layer = dynamic_cast<T*>(child.get()))
            return layer;
    return nullptr;
}
