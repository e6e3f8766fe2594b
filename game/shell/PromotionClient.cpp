#include "game/shell/PromotionClient.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/media/Image.h"
#include "engine/media/ImageDecodeQueue.h"
#include "engine/media/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpResponse.h"
#include "game/shell/NativeLauncher.h"
#include "game/shell/SoundEffect.h"
#include "game/state/CommonItem.h"

namespace {

constexpr char kDelimiter = '|';
constexpr const char* kOsId = "1";
constexpr const char* kBannerAppId = "999";
constexpr const char* kTweetAppId = "1";
// A share link that the server marks as absent.
constexpr const char* kNoLink = "NON";
// Both replies use field 0 and field 1; further fields are ignored.
constexpr std::size_t kFieldsRead = 2;

std::string& baseUrlStorage() {
    static std::string url = settings::kPromoBaseUrl;
    return url;
}

}  // namespace

const std::string& PromotionClient::baseUrl() {
    return baseUrlStorage();
}

void PromotionClient::setBaseUrlForTesting(std::string url) {
    baseUrlStorage() = url.empty() ? std::string(settings::kPromoBaseUrl) : std::move(url);
}

std::string PromotionClient::bannerDescriptionUrl() {
    return baseUrl() + "getBannerURL.php?osid=" + kOsId + "&aid=" + kBannerAppId;
}

std::string PromotionClient::tweetLinksUrl() {
    return baseUrl() + "getTweetURLKLT.php?osid=" + kOsId + "&aid=" + kTweetAppId;
}

void PromotionClient::sendGet(const std::string& url, engine::HttpRequest::Callback completion) {
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setRequestType(engine::HttpRequest::Type::Get);
    request->setResponseCallback(std::move(completion));
    engine::HttpClient::shared().send(request);
    request->release();
}

bool PromotionClient::acceptsReply(std::int32_t sceneKind, const engine::HttpResponse* response) {
    if (CommonItem::sharedCommonItem()->m_sceneId != sceneKind)
        return false;
    if (response == nullptr)
        return false;
    return response->isSucceed();
}

std::vector<std::string> PromotionClient::replyFields(const engine::HttpResponse& response) {
    const std::vector<char>& body = response.responseData();
    const std::string_view text(body.data(), body.size());
    if (text.empty() || text == "error")
        return {};
    // Only the first two fields are ever read: the rest of a reply, however long, is not cut up.
    std::vector<std::string> fields = split(text, kDelimiter, kFieldsRead);
    if (fields.size() < 2) {
        ENGINE_LOGI("promotion: a reply of %zu field(s) from %s is left unused", fields.size(),
                    response.httpRequest() ? response.httpRequest()->url().c_str() : "?");
        return {};
    }
    return fields;
}

bool PromotionClient::takeBannerDescription(std::int32_t sceneKind, const engine::HttpResponse* response,
                                            std::string& imageUrl, std::string& linkUrl) {
    if (!acceptsReply(sceneKind, response))
        return false;
    const std::vector<std::string> fields = replyFields(*response);
    if (fields.empty())
        return false;
    imageUrl = fields[0];
    linkUrl = fields[1];
    return !imageUrl.empty() && !linkUrl.empty();
}

void PromotionClient::showBanner(std::int32_t sceneKind, engine::HttpResponse* response, engine::Node* scene,
                                 const engine::Size& visibleSize, const engine::Size& band) {
    if (!acceptsReply(sceneKind, response))
        return;
    // The picture comes from outside: decoded off the main thread under the limits for outside
    // pictures, so that it never lengthens a frame. When it is ready the reply still counts only
    // while its scene lives and its kind still runs, as it would have at the reply.
    const engine::WeakHandle<engine::Node> asking(scene);
    engine::ImageDecodeQueue::shared().decode(
        response->takeResponseData(), [asking, sceneKind, visibleSize, band](engine::Image* image) {
            engine::Node* alive = asking.get();
            if (image == nullptr || alive == nullptr || CommonItem::sharedCommonItem()->m_sceneId != sceneKind)
                return;
            const int width = image->width();
            const int height = image->height();
            engine::Texture* texture = engine::Texture::createWithPixels(width, height, image->takePixels());
            engine::Sprite* banner = engine::Sprite::createWithTexture(texture);
            const engine::Size size = banner->contentSize();
            // The server chooses the picture: one larger than the band would cover the buttons
            // below it and take their taps (the tap test follows the scale).
            const float scale = std::min({1.0f, band.width / size.width, band.height / size.height});
            if (scale < 1.0f) {
                ENGINE_LOGI("promotion: a banner of %.0f x %.0f points is shown at %.0f x %.0f to fit its band",
                            static_cast<double>(size.width), static_cast<double>(size.height),
                            static_cast<double>(size.width * scale), static_cast<double>(size.height * scale));
                banner->setScale(scale);
            }
            const float h = size.height * scale;
            banner->setPosition(visibleSize.width / 2.0f, visibleSize.height - h / 2.0f);
            alive->addChild(banner, kBannerZOrder, kBannerTag);
        });
}

bool PromotionClient::tapBanner(engine::Node* scene, const engine::Vec2& p, const std::string& linkUrl) {
    engine::Node* banner = scene->getChildByTag(kBannerTag);
    if (banner == nullptr || !banner->boundingBox().containsPoint(p))
        return false;
    sound_effect::play("sound/button.ogg");
    // The link is outside input: it goes only to the Java side's opener, which takes web
    // addresses alone and runs nothing of what it is given.
    static_cast<void>(NativeLauncher::openURL(linkUrl.c_str()));
    return true;
}

void PromotionClient::onTweetLinksReply(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    if (!acceptsReply(SCENE_TITLE, response))
        return;
    const std::vector<std::string> fields = replyFields(*response);
    if (fields.empty())
        return;
    std::string& text = CommonItem::sharedCommonItem()->m_tweetLinkText;
    // Two titles can each have a request in flight (the text was still empty at both set-ups);
    // the first reply that brings links fills the text, and a later one must not add them again.
    if (!text.empty())
        return;
    if (fields[0] != kNoLink)
        text += "\nios版：" + fields[0];
    if (fields[1] != kNoLink)
        text += "\nAndroid版：" + fields[1];
}

std::vector<std::string> PromotionClient::split(std::string_view text, char delimiter, std::size_t maxFields) {
    std::vector<std::string> fields;
    std::string_view::size_type start = 0;
    for (std::string_view::size_type at = text.find(delimiter); at != std::string_view::npos && fields.size() < maxFields;
         at = text.find(delimiter, start)) {
        fields.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    if (start < text.size() && fields.size() < maxFields)
        fields.emplace_back(text.substr(start));
    return fields;
}

std::string PromotionClient::urlEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                                (byte >= 'a' && byte <= 'z') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}
