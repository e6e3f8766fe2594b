// The promotion-server client on both screens, against a real local server: the addresses, every
// kind of reply, replies for scenes that were left, the banner and its tap, and the share links.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "engine/backends/desktop/SdlRenderer.h"
#include "engine/media/Image.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Menu.h"
#include "engine/media/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Files.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/SettingsStore.h"
#include "game/shell/PromotionClient.h"
#include "game/shell/ResultScene.h"
#include "game/shell/TitleScene.h"
#include "game/state/CommonItem.h"
#include "tests/engine/media/JpegFixtures.h"
#include "tests/game/shell/TitleResultFixture.h"
#include "tests/support/BenchHost.h"
#include "tests/support/PictureBytes.h"

namespace {

using testsupport::PromoReply;

constexpr const char* kLink = "https://example.com/app";

std::string hexOf(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += kHex[static_cast<unsigned char>(c) >> 4];
        out += kHex[static_cast<unsigned char>(c) & 0x0F];
    }
    return out;
}

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string bigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

std::string chunk(const std::string& kind, const std::string& data) {
    return bigEndian(static_cast<std::uint32_t>(data.size())) + kind + data + bigEndian(crc32(kind + data));
}

// A valid black RGB PNG of the given size, its pixels in one stored (uncompressed) deflate block.
std::string storedPng(std::uint32_t width, std::uint32_t height) {
    std::string raw;
    for (std::uint32_t y = 0; y < height; ++y)
        raw += std::string(1 + 3 * width, '\0');  // filter 0, pixels
    std::uint32_t a = 1, b = 0;
    for (const char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521u;
        b = (b + a) % 65521u;
    }
    const auto length = static_cast<std::uint16_t>(raw.size());
    std::string zlib = std::string("\x78\x01\x01", 3);
    zlib += static_cast<char>(length & 0xFF);
    zlib += static_cast<char>(length >> 8);
    zlib += static_cast<char>(~length & 0xFF);
    zlib += static_cast<char>((~length >> 8) & 0xFF);
    zlib += raw + bigEndian((b << 16) | a);
    const std::string header = bigEndian(width) + bigEndian(height) + std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) +
           chunk("IEND", "");
}

PromoReply text(std::string body) {
    PromoReply r;
    r.body = std::move(body);
    return r;
}

std::string replaceImage(std::string body, const std::string& image) {
    const std::string marker = "{IMG}";
    for (auto at = body.find(marker); at != std::string::npos; at = body.find(marker))
        body.replace(at, marker.size(), image);
    return body;
}

class PromotionClientTest : public TitleResultTest {
protected:
    int pictureRequests() { return promo().requestCount("banner.png"); }
};

TEST(PromotionClientSplitTest, FieldsAtEveryDelimiter) {
    struct Case {
        const char* text;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"", {}},
        {"abc", {"abc"}},
        {"a|b", {"a", "b"}},
        {"a|b|", {"a", "b"}},       // a delimiter at the end adds no field
        {"a|b||", {"a", "b", ""}},  // two at the end add one
        {"a||b", {"a", "", "b"}},
        {"|a", {"", "a"}},
        {"|", {""}},
        {"a|b\n", {"a", "b\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TitleScene::split(c.text, '|'), c.fields);
        EXPECT_EQ(ResultScene::split(c.text, '|'), c.fields);
    }
}

TEST(PromotionClientSplitTest, ABoundedSplitGivesTheFirstFieldsOfTheWholeSplit) {
    const std::string separators(8u << 20, '|');
    const char* texts[] = {"", "abc", "a|b", "a|", "a||", "|a", "|", "||", "a||b|c|d", "a|b\n|c"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::vector<std::string> whole = PromotionClient::split(text, '|');
        for (std::size_t count = 0; count <= 3; ++count) {
            SCOPED_TRACE(count);
            const std::vector<std::string> first(whole.begin(), whole.begin() + static_cast<long>(std::min(count, whole.size())));
            EXPECT_EQ(PromotionClient::split(text, '|', count), first);
        }
    }
    EXPECT_EQ(PromotionClient::split(separators, '|', 2), (std::vector<std::string>{"", ""}));
}

TEST(PromotionClientSplitTest, UrlEncodeKeepsOnlyUnreservedBytes) {
    EXPECT_EQ(TitleScene::urlEncode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(TitleScene::urlEncode("a b&c=d/é|"), "a%20b%26c%3Dd%2F%C3%A9%7C");
    EXPECT_EQ(ResultScene::urlEncode(std::string("\0\n", 2)), "%00%0A");
    EXPECT_EQ(ResultScene::urlEncode(""), "");
}

TEST_F(PromotionClientTest, RequestsGoToTheFixedAddresses) {
    useVisibleHeight(854);
    runTitle();
    settleHttp();
    std::vector<std::string> requests = promo().requests();
    std::sort(requests.begin(), requests.end());
    EXPECT_EQ(requests, (std::vector<std::string>{"GET /banner.png", "GET /getBannerURL.php?osid=1&aid=999",
                                                  "GET /getTweetURLKLT.php?osid=1&aid=1"}));
    EXPECT_EQ(PromotionClient::bannerDescriptionUrl(), promo().baseUrl() + "getBannerURL.php?osid=1&aid=999");
    PromotionClient::setBaseUrlForTesting("");
    EXPECT_EQ(PromotionClient::baseUrl(), "http://127.0.0.1:8765/");
    PromotionClient::setBaseUrlForTesting(promo().baseUrl());
}

TEST_F(PromotionClientTest, BannerDescriptionReplies) {
    struct Case {
        const char* name;
        PromoReply description;
        PromoReply picture;  // default: the server's own picture
        const char* imageUrl;
        const char* linkUrl;
        bool pictureAsked;
        bool shown;
    };
    PromoReply failed = text(std::string("{IMG}|") + kLink);
    failed.status = 500;
    PromoReply dropped;
    dropped.drop = true;
    PromoReply garbage;
    garbage.bodyHex = "00ffee11deadbeef";
    // Outside pictures may be 4096 pixels on a side at most.
    PromoReply widest;
    widest.bodyHex = hexOf(storedPng(4096, 2));
    PromoReply huge;
    huge.bodyHex = hexOf(storedPng(4097, 2));
    const std::string link = kLink;
    const std::string errorLink = link + "/error";
    const Case cases[] = {
        {"two links", text("{IMG}|" + link), {}, "{IMG}", kLink, true, true},
        {"three fields", text("{IMG}|" + link + "|more"), {}, "{IMG}", kLink, true, true},
        {"line break kept",
         text("{IMG}|" + link + "\n"),
         {},
         "{IMG}",
         "https://example.com/app\n",
         true,
         true},
        {"error", text("error"), {}, "", "", false, false},
        // Only the exact text "error" is the error reply; near misses are fields like any other.
        {"error and a link", text("error|" + link), {}, "error", kLink, false, false},
        {"error in the picture's address", text("{IMG}?error|" + link), {}, "{IMG}?error", kLink, true, true},
        {"error at the end of the link", text("{IMG}|" + errorLink), {}, "{IMG}", errorLink.c_str(), true,
         true},
        {"Error in capitals and a link", text("ERROR|" + link), {}, "ERROR", kLink, false, false},
        {"error with a line break", text("error\n"), {}, "", "", false, false},
        {"empty body", text(""), {}, "", "", false, false},
        {"one field", text("{IMG}"), {}, "", "", false, false},
        {"one field and a delimiter", text("{IMG}|"), {}, "", "", false, false},
        {"empty first field", text("|" + link), {}, "", kLink, false, false},
        {"empty second field", text("{IMG}||"), {}, "{IMG}", "", false, false},
        {"failed status", failed, {}, "", "", false, false},
        {"dropped connection", dropped, {}, "", "", false, false},
        {"garbage picture", text("{IMG}|" + link), garbage, "{IMG}", kLink, true, false},
        {"widest picture", text("{IMG}|" + link), widest, "{IMG}", kLink, true, true},
        {"picture too wide", text("{IMG}|" + link), huge, "{IMG}", kLink, true, false},
    };
    const std::string image = promo().url("banner.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useVisibleHeight(731);
        PromoReply description = c.description;
        if (description.body)
            description.body = replaceImage(*description.body, image);
        promo().clearReplies();
        promo().setReply("getBannerURL.php", description);
        if (c.picture.bodyHex || c.picture.body)
            promo().setReply("banner.png", c.picture);
        const int asked = pictureRequests();

        TitleScene* title = runTitle();
        ASSERT_NE(title, nullptr);
        settleHttp();
        EXPECT_EQ(title->m_bannerImageUrl, replaceImage(c.imageUrl, image));
        EXPECT_EQ(title->m_bannerLinkUrl, c.linkUrl);
        EXPECT_EQ(pictureRequests() - asked, c.pictureAsked ? 1 : 0);
        engine::Node* banner = title->getChildByTag(PromotionClient::kBannerTag);
        ASSERT_EQ(banner != nullptr, c.shown);
        if (banner != nullptr && !c.picture.bodyHex) {
            // The server's picture is 960 by 200 pixels: 480 by 100 points, top edge on the top.
            EXPECT_EQ(banner->zOrder(), 100);
            EXPECT_EQ(banner->contentSize(), engine::Size(480.0f, 100.0f));
            EXPECT_EQ(banner->position(), engine::Vec2(240.0f, 731.0f - 50.0f));
        }
    }
}

TEST_F(PromotionClientTest, BannerTapOpensTheLinkByteForByteAndEndsTheBatch) {
    promo().setReply("getBannerURL.php", text(promo().url("banner.png") + "|" + kLink + "\n"));
    TitleScene* title = runTitle();
    ASSERT_NE(title, nullptr);
    settleHttp();
    engine::Node* banner = title->getChildByTag(PromotionClient::kBannerTag);
    ASSERT_NE(banner, nullptr);
    const engine::Vec2 onBanner = banner->position();

    // Two touches on the banner in one event: one sound, one link.
    touchAll({onBanner, onBanner});
    EXPECT_EQ(openedUrls(), std::vector<std::string>{"https://example.com/app\n"});
    EXPECT_EQ(buttonSounds(), 1);

    // A touch on the banner ends the batch: the sound switch after it in the same event is not looked at.
    const int flushes = engine::SettingsStore::shared().flushCount();
    touchAll({onBanner, title->m_soundSprite->position()});
    EXPECT_EQ(openedUrls().size(), 2u);
    EXPECT_EQ(CommonItem::sharedCommonItem()->m_isSoundOff, 0);
    EXPECT_EQ(engine::SettingsStore::shared().flushCount(), flushes);

    // The switch first and then the banner: both answer. With sound off the tap plays nothing.
    audio().clearCalls();
    touchAll({title->m_soundSprite->position(), onBanner});
    EXPECT_EQ(CommonItem::sharedCommonItem()->m_isSoundOff, 1);
    EXPECT_EQ(openedUrls().size(), 3u);
    EXPECT_EQ(buttonSounds(), 0);
}

TEST_F(PromotionClientTest, BannerReplyForALeftTitleIsDropped) {
    PromoReply late = text(promo().url("banner.png") + "|" + kLink);
    late.held = true;  // until Start was pressed
    promo().setReply("getBannerURL.php", late);
    PromoReply lateLinks = text("A|B");
    lateLinks.held = true;
    promo().setReply("getTweetURLKLT.php", lateLinks);
    TitleScene* title = runTitle();
    ASSERT_NE(title, nullptr);
    // Start: the scene id changes at once, the title goes at the end of the fade.
    engine::Menu* startMenu = nullptr;
    for (const auto& child : title->children())
        if (auto* menu = dynamic_cast<engine::Menu*>(child.get()); menu && !startMenu)
            startMenu = menu;
    ASSERT_NE(startMenu, nullptr);
    tapNode(startMenu->children().front().get());
    ASSERT_EQ(CommonItem::sharedCommonItem()->m_sceneId, SCENE_GAME);
    promo().releaseHeld();
    settleHttp();
    EXPECT_EQ(pictureRequests(), 0);
    EXPECT_TRUE(CommonItem::sharedCommonItem()->m_tweetLinkText.empty());  // dropped as well
}

TEST_F(PromotionClientTest, BannerReplyForAReleasedSceneIsDroppedAlsoUnderANewSceneOfItsKind) {
    PromoReply held = text(promo().url("banner.png") + "|" + kLink);
    held.held = true;  // until the second screen runs
    struct Case {
        const char* name;
        std::function<engine::Scene*()> make;
        std::int32_t sceneId;
        int height;
    };
    const Case cases[] = {
        {"title", [] { return TitleScene::createScene(); }, SCENE_TITLE, 854},
        {"result", [] { return ResultScene::createScene(); }, SCENE_RESULT, 721},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useVisibleHeight(c.height);
        promo().clearReplies();
        promo().setReply("getBannerURL.php", held);
        const int asked = pictureRequests();
        CommonItem::sharedCommonItem()->m_sceneId = c.sceneId;
        director().runWithScene(c.make());
        runFrames(1);
        engine::Layer* first = running<engine::Layer>();
        const engine::WeakHandle<engine::Layer> firstWeak(first);
        director().replaceScene(c.make());  // a new screen of the same kind, which asks again
        runFrames(1);
        ASSERT_EQ(firstWeak.get(), nullptr);
        promo().releaseHeld();
        settleHttp();
        EXPECT_EQ(pictureRequests() - asked, 1);  // only the second screen's reply was acted on
        EXPECT_NE(running<engine::Layer>()->getChildByTag(PromotionClient::kBannerTag), nullptr);
        director().reset();
    }
}

TEST_F(PromotionClientTest, ResultBannerReplyAfterFlyAgainOrGiveUpIsNeverShown) {
    // 725 points high: the result screen asks for the banner, while the title does not and a game
    // never does, so a banner after the result screen was left could only come from its reply.
    // The server holds one of the two banner replies until the screen has been left, and lets it
    // go while the fade still runs or once the next scene runs alone.
    struct Case {
        bool retry;
        bool heldPicture;  // else the description is held
        bool afterTheFade;
    };
    const std::string png = storedPng(200, 50);
    ASSERT_TRUE(engine::Image::create()->initWithImageData(reinterpret_cast<const std::uint8_t*>(png.data()),
                                                           png.size()))
        << "the held picture would show";
    std::vector<Case> cases;
    for (const bool retry : {true, false})
        for (const bool heldPicture : {false, true})
            for (const bool afterTheFade : {false, true})
                cases.push_back({retry, heldPicture, afterTheFade});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.retry ? "fly again" : "give up") << ", held "
                                          << (c.heldPicture ? "picture" : "description") << ", let go "
                                          << (c.afterTheFade ? "after the fade" : "during the fade"));
        useVisibleHeight(725);
        ASSERT_TRUE(engine::SettingsStore::shared().seed({}));  // no review window on this visit
        promo().clearReplies();
        PromoReply description = text(promo().url("banner.png") + "|" + kLink);
        PromoReply picture;
        picture.bodyHex = hexOf(png);
        (c.heldPicture ? picture : description).held = true;
        promo().setReply("getBannerURL.php", description);
        promo().setReply("banner.png", picture);
        const int asked = pictureRequests();

        ResultScene* result = runResult();
        ASSERT_NE(result, nullptr);
        const engine::WeakHandle<ResultScene> weak(result);
        if (c.heldPicture) {
            // The screen asks for its description as it is made, so a quick reply is delivered in
            // its first frame already, a slower one in a later frame: wait for the delivery itself,
            // after which the screen has asked for the picture.
            deliverUntil([result] { return !result->m_bannerImageUrl.empty(); });
            ASSERT_EQ(result->m_bannerImageUrl, promo().url("banner.png"));
            ASSERT_TRUE(promo().waitForArrivals("banner.png", asked + 1)) << "the picture was not asked for";
        }
        const std::vector<MenuButton> buttons = menuButtons(*result);
        ASSERT_GE(buttons.size(), 2u);
        tapNode(buttons[c.retry ? 0 : 1].button);  // fly again, give up
        ASSERT_EQ(CommonItem::sharedCommonItem()->m_sceneId, c.retry ? SCENE_GAME : SCENE_TITLE);
        runFrames(c.afterTheFade ? 60 : 10);
        ASSERT_EQ(director().isFading(), !c.afterTheFade);
        ASSERT_EQ(weak.get() == nullptr, c.afterTheFade);
        ASSERT_GE(engine::HttpClient::shared().pendingCount(), 1u) << "the held reply has not come yet";

        promo().releaseHeld();
        settleHttp();
        if (!c.afterTheFade) {
            ASSERT_TRUE(director().isFading()) << "the reply came during the fade";
            ASSERT_NE(weak.get(), nullptr);
            EXPECT_EQ(weak.get()->getChildByTag(PromotionClient::kBannerTag), nullptr);
        }
        // A held description never leads to the picture; a held picture was asked for in time.
        EXPECT_EQ(pictureRequests() - asked, c.heldPicture ? 1 : 0);
        runFrames(60);
        EXPECT_EQ(weak.get(), nullptr);
        engine::Layer* next = running<engine::Layer>();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->getChildByTag(PromotionClient::kBannerTag), nullptr);
        settleHttp();
        director().reset();
    }
}

TEST_F(PromotionClientTest, BannerCanAppearDuringTheFadeIntoItsScene) {
    useVisibleHeight(721);
    runEmptyScene();
    CommonItem::sharedCommonItem()->m_sceneId = SCENE_RESULT;
    director().replaceSceneWithFade(0.7f, ResultScene::createScene());
    runFrames(1);
    ASSERT_TRUE(director().isFading());
    ResultScene* result = running<ResultScene>();
    ASSERT_NE(result, nullptr);
    // Deliver the two replies as soon as they come, a frame each, well inside the 42 frames.
    for (int frames = 0; frames < 20 && result->getChildByTag(PromotionClient::kBannerTag) == nullptr;
         ++frames) {
        waitForQueuedCompletion();
        runFrames(1);
    }
    EXPECT_TRUE(director().isFading());
    EXPECT_NE(result->getChildByTag(PromotionClient::kBannerTag), nullptr);
}

TEST_F(PromotionClientTest, ResultBannerAnswersWhileTheReviewWindowIsOpen) {
    ASSERT_TRUE(engine::SettingsStore::shared().seed({{"REVIEWCNT", 4}}));
    ResultScene* result = runResult();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(result->m_isReviewOpen);
    settleHttp();
    engine::Node* banner = result->getChildByTag(PromotionClient::kBannerTag);
    ASSERT_NE(banner, nullptr);
    touchAll({banner->position(), banner->position()});
    EXPECT_EQ(openedUrls(), std::vector<std::string>{"https://example.com/"});
    EXPECT_EQ(buttonSounds(), 1);
    EXPECT_TRUE(result->m_isReviewOpen);
}

TEST_F(PromotionClientTest, ShareLinkReplies) {
    struct Case {
        const char* name;
        PromoReply reply;
        const char* text;
    };
    PromoReply failed = text("A|B");
    failed.status = 404;
    const Case cases[] = {
        {"two links", text("A|B"), "\nios版：A\nAndroid版：B"},
        {"three fields", text("A|B|C"), "\nios版：A\nAndroid版：B"},
        {"no iOS link", text("NON|B"), "\nAndroid版：B"},
        {"no Android link", text("A|NON"), "\nios版：A"},
        {"line break kept", text("A|B\n"), "\nios版：A\nAndroid版：B\n"},
        {"no links", text("NON|NON"), ""},
        // Only a field that is exactly "NON" is no link, and only the exact text "error" is the
        // error reply; near misses are links.
        {"NON with a line break", text("NON|NON\n"), "\nAndroid版：NON\n"},
        {"a field starting with NON", text("NONE|NONSENSE"), "\nios版：NONE\nAndroid版：NONSENSE"},
        {"a field ending in NON", text("xNON|ANON"), "\nios版：xNON\nAndroid版：ANON"},
        {"a prefix of NON", text("NO|N"), "\nios版：NO\nAndroid版：N"},
        {"non in small letters", text("non|Non"), "\nios版：non\nAndroid版：Non"},
        {"error as a field", text("error|B"), "\nios版：error\nAndroid版：B"},
        {"error in a link", text("A|B?error"), "\nios版：A\nAndroid版：B?error"},
        {"error", text("error"), ""},
        {"Error", text("Error"), ""},
        {"error with a line break", text("error\n"), ""},
        {"empty", text(""), ""},
        {"one field", text("A"), ""},
        {"failed status", failed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useVisibleHeight(640);  // no banner request on this screen
        CommonItem::sharedCommonItem()->m_tweetLinkText.clear();
        promo().setReply("getTweetURLKLT.php", c.reply);
        runTitle();
        settleHttp();
        EXPECT_EQ(CommonItem::sharedCommonItem()->m_tweetLinkText, c.text);
        // The next title asks again only while the text is still empty.
        CommonItem::sharedCommonItem()->m_sceneId = SCENE_TITLE;
        engine::RefPtr<engine::Scene> next(TitleScene::createScene());
        EXPECT_EQ(engine::HttpClient::shared().pendingCount(), std::string(c.text).empty() ? 1u : 0u);
        settleHttp();
    }
}

TEST_F(PromotionClientTest, ShareLinkReplyDuringAGameIsDropped) {
    PromoReply late = text("A|B");
    late.held = true;  // until the game runs
    promo().setReply("getTweetURLKLT.php", late);
    useVisibleHeight(640);
    runTitle();
    CommonItem::sharedCommonItem()->m_sceneId = SCENE_GAME;  // as Start leaves it
    promo().releaseHeld();
    settleHttp();
    EXPECT_TRUE(CommonItem::sharedCommonItem()->m_tweetLinkText.empty());
}

TEST_F(PromotionClientTest, ShareLinkReplyCountsForALaterTitleAndFillsTheTextOnce) {
    PromoReply first = text("A1|B1");
    first.held = true;
    first.gate = "first";
    promo().setReply("getTweetURLKLT.php", first);
    useVisibleHeight(640);
    runTitle();
    // Once the first request has reached the server and read its reply, change the reply.
    ASSERT_TRUE(promo().waitForArrivals("getTweetURLKLT.php", 1));
    PromoReply second = text("A2|B2");
    second.held = true;
    second.gate = "second";
    promo().setReply("getTweetURLKLT.php", second);
    director().replaceScene(TitleScene::createScene());  // still empty: the new title asks too
    runFrames(1);
    ASSERT_TRUE(promo().waitForArrivals("getTweetURLKLT.php", 2));
    // The first reply comes under the later title, and is delivered before the second is let go.
    promo().releaseHeld("first");
    deliverUntil([] { return !CommonItem::sharedCommonItem()->m_tweetLinkText.empty(); });
    promo().releaseHeld("second");
    settleHttp();
    EXPECT_EQ(promo().requestCount("getTweetURLKLT.php"), 2);
    // The first title's reply arrived under the later title and filled the text; the later
    // title's own reply then adds nothing more.
    EXPECT_EQ(CommonItem::sharedCommonItem()->m_tweetLinkText, "\nios版：A1\nAndroid版：B1");
}

}  // namespace

namespace {

// What a reply's handling costs in memory: the peak resident size from start() on, less the
// resident size at start() (Linux: writing "5" to clear_refs resets the peak).
class MemoryGrowth {
public:
    void start() {
        std::ofstream("/proc/self/clear_refs") << "5";
        m_before = testsupport::residentKb();
    }
    double megabytes() const { return static_cast<double>(testsupport::peakResidentKb() - m_before) * 1024.0 / 1e6; }

private:
    long m_before = 0;
};

std::vector<char> charsOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A PNG of one colour written by the engine's own encoder.
std::vector<std::uint8_t> solidPng(const std::string& folder, int width, int height) {
    engine::RefPtr<engine::Image> image(engine::Image::create());
    image->setPixels(width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 200));
    const std::string path = folder + "solid.png";
    EXPECT_TRUE(image->saveToFile(path, true));
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(PromotionClientTest, HostileRepliesCostLittleMemoryAndShowNothing) {
    // Each reply reaches the title's completion as the HTTP client hands it over; its handling,
    // the picture's decoding included, may take no more than 20 MB beyond what the body holds.
    using Completion = void (*)(TitleScene*, engine::HttpResponse*);
    const Completion bannerDescription = [](TitleScene* title, engine::HttpResponse* response) {
        title->onHttpRequestCompletedGetBannerURL(nullptr, response);
    };
    const Completion bannerPicture = [](TitleScene* title, engine::HttpResponse* response) {
        title->onHttpRequestCompletedGetBannerIMG(nullptr, response);
    };
    const Completion shareLinks = [](TitleScene*, engine::HttpResponse* response) {
        PromotionClient::onTweetLinksReply(nullptr, response);
    };
    struct Case {
        const char* name;
        Completion completion;
        std::vector<char> body;
    };
    const std::string folder = engine::Files::shared().writableDir();
    const std::vector<std::uint8_t> smallPng = solidPng(folder, 16, 16);
    const std::vector<std::uint8_t> smallJpeg(std::begin(engine::test::kJpeg12x8), std::end(engine::test::kJpeg12x8));
    std::vector<Case> cases;
    cases.push_back({"8 MiB of separators as the banner description", bannerDescription,
                     std::vector<char>(8u << 20, '|')});
    cases.push_back({"8 MiB of separators as the share links", shareLinks, std::vector<char>(8u << 20, '|')});
    cases.push_back({"a tiny PNG claiming 4096 x 4096", bannerPicture,
                     charsOf(testsupport::withPngHeaderSize(smallPng, 4096, 4096))});
    cases.push_back({"a tiny JPEG claiming 4096 x 4096", bannerPicture,
                     charsOf(testsupport::withJpegHeaderSize(smallJpeg, 4096, 4096))});
    cases.push_back({"a whole banner of 4096 x 4096", bannerPicture, charsOf(solidPng(folder, 4096, 4096))});

    promo().setReply("getBannerURL.php", text("error"));  // the title's own request shows nothing
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        useVisibleHeight(854);
        TitleScene* title = runTitle();
        ASSERT_NE(title, nullptr);
        settleHttp();
        CommonItem::sharedCommonItem()->m_tweetLinkText.clear();
        engine::RefPtr<engine::HttpResponse> response = testsupport::succeededResponse(std::move(c.body));

        MemoryGrowth growth;
        growth.start();
        c.completion(title, response.get());
        settleHttp();
        runFrames(1);
        EXPECT_LT(growth.megabytes(), 20.0);

        EXPECT_EQ(title->getChildByTag(PromotionClient::kBannerTag), nullptr);
        EXPECT_EQ(pictureRequests(), 0);  // empty addresses ask for no picture
        if (c.completion == shareLinks) {
            EXPECT_EQ(CommonItem::sharedCommonItem()->m_tweetLinkText, "\nios版：\nAndroid版：");
        }
        director().reset();
    }
}

TEST_F(PromotionClientTest, ABannerPictureReadyAfterItsSceneWasLeftIsDropped) {
    // The picture is decoded off the main thread; by the time it is ready the player may have left
    // the title, or the title may be gone. Either way, as for a reply that came late, no banner.
    const std::vector<char> picture = charsOf(solidPng(engine::Files::shared().writableDir(), 960, 200));
    promo().setReply("getBannerURL.php", text("error"));
    struct Case {
        const char* name;
        bool released;  // or only left: the scene id names another kind while the title still fades out
    };
    const Case cases[] = {{"left for the game", false}, {"released", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useVisibleHeight(854);
        TitleScene* title = runTitle();
        ASSERT_NE(title, nullptr);
        settleHttp();
        const engine::WeakHandle<TitleScene> weak(title);
        engine::RefPtr<engine::HttpResponse> response = testsupport::succeededResponse(picture);
        title->onHttpRequestCompletedGetBannerIMG(nullptr, response.get());
        EXPECT_EQ(title->getChildByTag(PromotionClient::kBannerTag), nullptr);  // not in the reply's own call
        CommonItem::sharedCommonItem()->m_sceneId = SCENE_GAME;
        if (c.released) {
            director().replaceScene(TitleScene::createScene());
            CommonItem::sharedCommonItem()->m_sceneId = SCENE_TITLE;  // a new title runs by then
            runFrames(1);
            ASSERT_EQ(weak.get(), nullptr);
        }
        settleHttp();
        runFrames(1);
        if (!c.released) {
            ASSERT_NE(weak.get(), nullptr);
            EXPECT_EQ(title->getChildByTag(PromotionClient::kBannerTag), nullptr);
        }
        EXPECT_EQ(running<TitleScene>()->getChildByTag(PromotionClient::kBannerTag), nullptr);
        director().reset();
    }
}

TEST_F(PromotionClientTest, ABannerStaysInsideItsBandAndLeavesTheButtonsTheirTaps) {
    // An 854-point title keeps a band of 480 by 110 points across its top for the banner; the
    // pictures are two pixels a point. One larger than the band must neither cover the sound
    // switch below it nor take its taps.
    constexpr float H = 854.0f;
    const engine::Rect band(0.0f, H - 110.0f, 480.0f, 110.0f);
    struct Case {
        const char* name;
        int widthPixels;
        int heightPixels;
    };
    const Case cases[] = {
        {"the band's size", 960, 220},
        {"smaller than the band", 600, 100},
        {"a point wider and higher than the band", 962, 222},
        {"a point higher than the band", 960, 222},
        {"1024 by 1024", 1024, 1024},
        {"wide and flat", 4096, 100},
    };
    const std::string folder = engine::Files::shared().writableDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useVisibleHeight(static_cast<int>(H));
        promo().clearReplies();
        promo().setReply("getBannerURL.php", text(promo().url("banner.png") + "|" + kLink));
        PromoReply picture;
        const std::vector<std::uint8_t> png = solidPng(folder, c.widthPixels, c.heightPixels);
        picture.bodyHex = hexOf(std::string(png.begin(), png.end()));
        promo().setReply("banner.png", picture);
        TitleScene* title = runTitle();
        ASSERT_NE(title, nullptr);
        settleHttp();
        engine::Node* banner = title->getChildByTag(PromotionClient::kBannerTag);
        ASSERT_NE(banner, nullptr);

        // Its place: centred, its top edge on the top edge, its aspect kept, inside the band.
        const float w = static_cast<float>(c.widthPixels) / 2.0f;
        const float h = static_cast<float>(c.heightPixels) / 2.0f;
        const float scale = std::min({1.0f, 480.0f / w, 110.0f / h});
        const engine::Rect box = banner->boundingBox();
        EXPECT_NEAR(box.size.width, w * scale, 0.01f);
        EXPECT_NEAR(box.size.height, h * scale, 0.01f);
        EXPECT_NEAR(box.getMidX(), 240.0f, 0.01f);
        EXPECT_NEAR(box.getMaxY(), H, 0.01f);
        EXPECT_GE(box.getMinX(), band.getMinX() - 0.01f);
        EXPECT_LE(box.getMaxX(), band.getMaxX() + 0.01f);
        EXPECT_GE(box.getMinY(), band.getMinY() - 0.01f);
        if (w <= 480.0f && h <= 110.0f) {
            // One that fits is placed exactly as ever.
            EXPECT_EQ(banner->scale(), 1.0f);
            EXPECT_EQ(banner->contentSize(), engine::Size(w, h));
            EXPECT_EQ(banner->position(), engine::Vec2(240.0f, H - h / 2.0f));
        }

        // Its pixels, drawn alone on a real renderer (one pixel a point): a frame with it and one
        // without differ inside its box and nowhere else, so nothing of it shows below the band.
        std::unique_ptr<engine::SdlRenderer> pixels = engine::SdlRenderer::createOffscreen(480, static_cast<int>(H));
        ASSERT_NE(pixels, nullptr);
        director().setRenderer(pixels.get());
        std::vector<bool> shown;
        for (const engine::RefPtr<engine::Node>& child : title->children()) {
            shown.push_back(child->isVisible());
            child->setVisible(child.get() == banner);
        }
        auto frame = [&](bool withBanner) {
            banner->setVisible(withBanner);
            runFrames(1);
            int width = 0;
            int height = 0;
            std::vector<std::uint8_t> rgba;
            EXPECT_TRUE(pixels->readPixels(width, height, rgba));
            return rgba;
        };
        const std::vector<std::uint8_t> without = frame(false);
        const std::vector<std::uint8_t> with = frame(true);
        ASSERT_EQ(with.size(), without.size());
        int outsideChanged = 0;
        int insideKept = 0;
        int belowBand = 0;
        for (int row = 0; row < static_cast<int>(H); ++row) {
            for (int column = 0; column < 480; ++column) {
                const std::size_t at = (static_cast<std::size_t>(row) * 480u + static_cast<std::size_t>(column)) * 4u;
                const bool changed = !std::equal(with.begin() + static_cast<long>(at), with.begin() + static_cast<long>(at + 3),
                                                 without.begin() + static_cast<long>(at));
                // The pixel's square in design points (y up); edge pixels may be partly covered.
                const engine::Rect square(static_cast<float>(column), H - static_cast<float>(row) - 1.0f, 1.0f, 1.0f);
                const bool wellInside = square.getMinX() >= box.getMinX() + 1.0f && square.getMaxX() <= box.getMaxX() - 1.0f &&
                                        square.getMinY() >= box.getMinY() + 1.0f && square.getMaxY() <= box.getMaxY() - 1.0f;
                const bool wellOutside = square.getMaxX() <= box.getMinX() || square.getMinX() >= box.getMaxX() ||
                                         square.getMaxY() <= box.getMinY() || square.getMinY() >= box.getMaxY();
                if (wellOutside && changed) ++outsideChanged;
                if (wellInside && !changed) ++insideKept;
                if (row >= 110 && changed) ++belowBand;
            }
        }
        EXPECT_EQ(belowBand, 0) << "pixels drawn below the band";
        EXPECT_EQ(outsideChanged, 0) << "pixels drawn outside the banner's box";
        EXPECT_EQ(insideKept, 0) << "pixels of the banner's box not drawn";
        std::size_t next = 0;
        for (const engine::RefPtr<engine::Node>& child : title->children()) child->setVisible(shown[next++]);
        director().setRenderer(&renderer());
        pixels.reset();

        // Its taps: the sound switch below the band switches the sound and opens nothing; a tap
        // on the banner opens its link.
        const int soundOff = CommonItem::sharedCommonItem()->m_isSoundOff;
        touchAll({title->m_soundSprite->position()});
        EXPECT_EQ(CommonItem::sharedCommonItem()->m_isSoundOff, 1 - soundOff);
        EXPECT_TRUE(openedUrls().empty());
        touchAll({engine::Vec2(box.getMidX(), box.getMidY())});
        EXPECT_EQ(openedUrls(), std::vector<std::string>{kLink});
        java().clear();
        director().reset();
    }
}

TEST_F(PromotionClientTest, AResultBannerStaysInsideItsBand) {
    // The result screen keeps the same band of 480 by 110 points for its banner.
    promo().setReply("getBannerURL.php", text(promo().url("banner.png") + "|" + kLink));
    const std::vector<std::uint8_t> png = solidPng(engine::Files::shared().writableDir(), 1024, 1024);
    PromoReply picture;
    picture.bodyHex = hexOf(std::string(png.begin(), png.end()));
    promo().setReply("banner.png", picture);
    ResultScene* result = runResult();
    ASSERT_NE(result, nullptr);
    settleHttp();
    engine::Node* banner = result->getChildByTag(PromotionClient::kBannerTag);
    ASSERT_NE(banner, nullptr);
    const engine::Rect box = banner->boundingBox();
    EXPECT_NEAR(box.size.width, 110.0f, 0.01f);
    EXPECT_NEAR(box.size.height, 110.0f, 0.01f);
    EXPECT_NEAR(box.getMidX(), 240.0f, 0.01f);
    EXPECT_NEAR(box.getMaxY(), 854.0f, 0.01f);
}
