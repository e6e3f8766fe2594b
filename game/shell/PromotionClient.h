// The promotion-server client shared by the title and the result screen: the request addresses,
// sending, the conditions every reply must meet, the reply formats, the banner sprite and its tap,
// and the share-link text. The screens' own operations delegate here, so each rule lives once.
// It keeps no scene alive: banner completions hold their scene through a weak handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/services/HttpRequest.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Node;
}  // namespace engine

class PromotionClient {
public:
    PromotionClient() = delete;

    static constexpr int kBannerTag = 999;
    static constexpr int kBannerZOrder = 100;

    // The server's base address (scheme, host and path up to the last "/"): the build-time setting
    // unless a test has pointed the client at its own server.
    static const std::string& baseUrl();
    // An empty address restores the build-time setting.
    static void setBaseUrlForTesting(std::string url);

    static std::string bannerDescriptionUrl();
    static std::string tweetLinksUrl();

    // A GET of the address, byte for byte, with the client's default time-outs; the client holds
    // the request until the completion has run.
    static void sendGet(const std::string& url, engine::HttpRequest::Callback completion);

    // A completion that forwards to the scene's operation while that very scene still exists; once
    // the engine has released it the reply is dropped, even if another scene of its kind runs.
    template <class T>
    static engine::HttpRequest::Callback bindToScene(T* scene, void (T::*operation)(engine::HttpClient*,
                                                                                    engine::HttpResponse*)) {
        engine::WeakHandle<T> weak(scene);
        return [weak, operation](engine::HttpClient* client, engine::HttpResponse* response) {
            if (T* alive = weak.get())
                (alive->*operation)(client, response);
        };
    }

    // The conditions a reply meets before anything is done with it, in this order: the running
    // scene is of the asking kind (a SceneId), a response is given, and the exchange succeeded.
    static bool acceptsReply(std::int32_t sceneKind, const engine::HttpResponse* response);

    // Field 0 and field 1 of a text reply, taken byte for byte (further fields are not cut out);
    // empty for "error", an empty body, or fewer than two fields (the reply then means nothing).
    static std::vector<std::string> replyFields(const engine::HttpResponse& response);

    // The banner-description reply of a scene of the given kind: stores field 0 and field 1 when the
    // reply carries them. True when both are non-empty, so that the picture is to be asked for.
    static bool takeBannerDescription(std::int32_t sceneKind, const engine::HttpResponse* response,
                                      std::string& imageUrl, std::string& linkUrl);
    // The banner-picture reply: takes the bytes to be decoded off the main thread (with the limits
    // for outside pictures) and, once they are, adds the banner to the scene at (W/2, H - h/2),
    // z 100, tag 999, while that scene still exists and its kind still runs. Nothing when
    // decoding fails. The banner stays inside `band` (points, across the top of the visible
    // area): a picture larger than the band is scaled down to fit it, its aspect kept, so that
    // it never covers the screen's buttons nor takes their taps; one that fits is left as it is.
    static void showBanner(std::int32_t sceneKind, engine::HttpResponse* response, engine::Node* scene,
                           const engine::Size& visibleSize, const engine::Size& band);

    // The banner tap for a touch at p (design points): when the scene's banner contains p, plays the
    // button sound and opens the link. True when it did, which ends the handling of the batch.
    static bool tapBanner(engine::Node* scene, const engine::Vec2& p, const std::string& linkUrl);

    // The share-link reply: appends the links to the shared share-link text while a title runs and
    // the text is still empty.
    static void onTweetLinksReply(engine::HttpClient* client, engine::HttpResponse* response);

    // Cuts a text at every delimiter: a piece ending at a delimiter is a field even when empty; the
    // piece after the last delimiter only when it is not empty. With maxFields, only the first
    // maxFields of those fields are cut out and the rest of the text is not looked at.
    static std::vector<std::string> split(std::string_view text, char delimiter,
                                          std::size_t maxFields = std::numeric_limits<std::size_t>::max());
    // Percent-encoding: ASCII letters, digits and "-._~" stay, every other byte becomes %XX.
    static std::string urlEncode(const std::string& text);
};
