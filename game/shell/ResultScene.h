// The result screen after a lost run: the result picture, the pulsing fly-again and give-up
// buttons and the share button, its own music, the promotion banner on tall screens, and at each
// visit the interstitial ad or, every fifth visit until answered, the review window.
// It shows no score of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/shell/ScenePattern.h"

namespace engine {
class Event;
class HttpClient;
class HttpResponse;
class ImageButton;
class Menu;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

// The members are public so that the scenario tests can read the screen's state.
class ResultScene : public engine::Layer {
public:
    // A plain engine scene holding one new result screen (an empty scene when it cannot be made).
    static engine::Scene* createScene();
    // A new, set-up result screen owned by the deferred-release pool, or nullptr.
    static ResultScene* create();

    ~ResultScene() override;
    // Advances the visit counter and shows the interstitial or the review window.
    void onEnter() override;
    bool init() override;
    // The banner tap is all it does.
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    void tapRetry(engine::ImageButton* sender);
    void tapTitle(engine::ImageButton* sender);
    void tapTwitter(engine::ImageButton* sender);
    void tapReviewNO(engine::ImageButton* sender);
    void tapReviewAfter(engine::ImageButton* sender);
    void tapReviewOK(engine::ImageButton* sender);
    // Takes the review window and its three menus off the screen.
    void delReviewWin();
    // Plays an effect once while sound is on.
    void soundPlay(std::string path);

    void execGetHttpRequestGetBannerURL();
    void onHttpRequestCompletedGetBannerURL(engine::HttpClient* client, engine::HttpResponse* response);
    void execGetHttpRequestGetBannerIMG();
    void onHttpRequestCompletedGetBannerIMG(engine::HttpClient* client, engine::HttpResponse* response);
    static std::vector<std::string> split(const std::string& text, char delimiter);
    static std::string urlEncode(const std::string& text);

    bool m_isTweeting{};
    std::string m_bannerImageUrl;
    std::string m_bannerLinkUrl;
    bool m_isReviewOpen{};
    float m_bottomMargin{};
    float m_topMargin{};
    bool m_showBanner{};
    engine::Size m_visibleSize;
    engine::Sprite* m_reviewWindow{};
    engine::Menu* m_reviewNoMenu{};
    engine::Menu* m_reviewLaterMenu{};
    engine::Menu* m_reviewOkMenu{};

private:
    // Only create() builds a result screen, over zero-filled storage. The members also start zero through
    // their initialisers: the compiler may treat the fill before construction as a dead store.
    ResultScene();
    friend ResultScene* scene_pattern::create<ResultScene>();

    void openReviewWindow();
    // Fly again and give up: the same way out, into another scene.
    void leaveTo(std::int32_t sceneId, engine::Scene* (*makeScene)());
};
