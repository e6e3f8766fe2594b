// The title screen: the title picture, the pulsing Start button, the Game button (the maker's
// page of recommended apps), the share button and the sound switch; it loads the sound setting,
// creates the ad views once per process, plays the title music and asks the promotion server for
// its banner and the share links. It is left only through Start, to the game.
#pragma once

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
class Scene;
class Sprite;
class Touch;
}  // namespace engine

// The members are public so that the scenario tests can read the screen's state.
class TitleScene : public engine::Layer {
public:
    static constexpr int kBackgroundTag = 1;
    static constexpr int kSoundSwitchTag = 6;

    // A plain engine scene holding one new title (an empty scene when it cannot be made).
    static engine::Scene* createScene();
    // A new, set-up title owned by the deferred-release pool, or nullptr.
    static TitleScene* create();

    ~TitleScene() override;
    bool init() override;
    // All touches that ended in one event: the promotion banner first, then the sound switch.
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    void tapStart(engine::ImageButton* sender);
    void tapOsusume(engine::ImageButton* sender);
    void tapTwitter(engine::ImageButton* sender);
    // Plays an effect once while sound is on.
    void soundPlay(std::string path);

    void execGetHttpRequestGetBannerURL();
    void onHttpRequestCompletedGetBannerURL(engine::HttpClient* client, engine::HttpResponse* response);
    void execGetHttpRequestGetBannerIMG();
    void onHttpRequestCompletedGetBannerIMG(engine::HttpClient* client, engine::HttpResponse* response);
    // Asks for the share links while the shared share-link text is still empty.
    void execGetHttpRequestGetTweetURL();
    static std::vector<std::string> split(const std::string& text, char delimiter);
    static std::string urlEncode(const std::string& text);

    std::string m_bannerImageUrl;
    std::string m_bannerLinkUrl;
    engine::Size m_visibleSize;
    bool m_isBusy{};
    float m_bottomMargin{};
    float m_topMargin{};
    bool m_showBanner{};
    bool m_showAdBanner{};
    engine::Sprite* m_soundSprite{};

private:
    // Only create() builds a title, over zero-filled storage. The members also start zero through
    // their initialisers: the compiler may treat the fill before construction as a dead store.
    TitleScene();
    friend TitleScene* scene_pattern::create<TitleScene>();
};
