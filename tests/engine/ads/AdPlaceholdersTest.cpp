#include "engine/ads/AdPlaceholders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdCallLog.h"
#include "engine/ads/NendInterstitialModule.h"
#include "engine/ads/NendModule.h"
#include "engine/backends/desktop/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchAllAtOnceListener.h"
#include "tests/support/PixelTest.h"

namespace engine {
namespace {

using testsupport::near;
using testsupport::Rgb;

const Rgb kRed{255, 0, 0};
const Rgb kBand{62, 64, 70};
const std::string kMinchoPath = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";

class AdPlaceholdersTest : public testsupport::PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        AdCallLog::shared().clear();
        m_ads = std::make_unique<AdPlaceholders>(AdPlaceholdersDef{&pixels(), kMinchoPath});
        director().setRenderer(m_ads.get());
        // A red scene with a child high above everything else, and a listener for what gets through.
        m_scene = runEmptyScene();
        addTestPicture("test/white.png", 960, 2080);
        Sprite* red = Sprite::create("test/white.png");
        red->setColor(Color3B{255, 0, 0});
        red->setAnchorPoint(Vec2(0, 0));
        m_scene->addChild(red, 100000);
        TouchAllAtOnceListener* listener = TouchAllAtOnceListener::create();
        listener->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event*) {
            for (Touch* t : touches) m_seen.push_back("began " + std::to_string(t->id()));
        };
        listener->onTouchesEnded = [this](const std::vector<Touch*>& touches, Event*) {
            for (Touch* t : touches) m_seen.push_back("ended " + std::to_string(t->id()));
        };
        m_scene->addTouchListener(listener);
        runFrames(1);
    }
    void TearDown() override {
        director().setRenderer(nullptr);
        m_ads.reset();
        AdCallLog::shared().clear();
        PixelTest::TearDown();
    }
    // One input event through the placeholders, as the desktop host sends it.
    void send(TouchPhase phase, int id, Vec2 at) {
        std::vector<TouchPoint> passed = m_ads->filterTouches(phase, {{id, at}});
        if (!passed.empty()) director().queueTouches(phase, std::move(passed));
    }
    static void createBanner() {
        std::string key(40, 'a');
        std::string spot = "123456";
        NendModule::createNADViewBottom(key.data(), spot.data(), true);
    }

    std::unique_ptr<AdPlaceholders> m_ads;
    Scene* m_scene = nullptr;
    std::vector<std::string> m_seen;
};

TEST_F(AdPlaceholdersTest, BannerCoversTheBottom75PointsOverEverythingOnceCreated) {
    EXPECT_EQ(pixelAt(10, 40), kRed) << "nothing before the banner is created";
    createBanner();
    EXPECT_TRUE(m_ads->bannerShown());
    runFrames(1);
    EXPECT_EQ(pixelAt(10, 40), kBand) << "over a child at z 100000";
    EXPECT_EQ(pixelAt(470, 1), kBand);
    EXPECT_NE(pixelAt(10, 74.5f), kRed);
    EXPECT_EQ(pixelAt(10, 76), kRed) << "only the bottom 75 points";
    // The small mark in the middle of the band is lighter than the band.
    int lighter = 0;
    for (float x = 220; x < 260; x += 1) {
        for (float y = 28; y < 48; y += 1) lighter += pixelAt(x, y).r > kBand.r + 40 ? 1 : 0;
    }
    EXPECT_GT(lighter, 10) << "the mark is drawn";

    // Taps on the banner still reach the game: only the interstitial takes touches.
    send(TouchPhase::Began, 1, Vec2(240, 30));
    send(TouchPhase::Ended, 1, Vec2(240, 30));
    runFrames(1);
    EXPECT_EQ(m_seen, (std::vector<std::string>{"began 1", "ended 1"}));

    AdCallLog::shared().clear();  // a new run in the same process starts with no banner
    runFrames(1);
    EXPECT_EQ(pixelAt(10, 40), kRed);
}

TEST_F(AdPlaceholdersTest, InterstitialCoversEverythingAndTakesTouchesUntilClicked) {
    send(TouchPhase::Began, 7, Vec2(100, 100));  // held from before the interstitial
    runFrames(1);
    NendInterstitialModule::showNADInterstitialView();
    runFrames(1);
    EXPECT_TRUE(m_ads->interstitialShown());
    const Rgb dimmed = pixelAt(5, 5);
    EXPECT_TRUE(near(dimmed, Rgb{255 * 85 / 255, 0, 0}, 3)) << "the screen around the card is dimmed: " << dimmed;
    EXPECT_TRUE(near(pixelAt(240, 300), Rgb{236, 237, 240}, 3)) << pixelAt(240, 300);

    // A touch under the interstitial is its own, from beginning to end; the held one still ends in the game.
    send(TouchPhase::Began, 8, Vec2(240, 400));
    send(TouchPhase::Moved, 8, Vec2(250, 400));
    runFrames(1);
    EXPECT_TRUE(m_ads->interstitialShown()) << "a press does not close it";
    send(TouchPhase::Ended, 7, Vec2(100, 100));
    runFrames(1);
    EXPECT_TRUE(m_ads->interstitialShown());
    send(TouchPhase::Ended, 8, Vec2(250, 400));
    EXPECT_FALSE(m_ads->interstitialShown()) << "the click closes it";
    runFrames(1);
    EXPECT_EQ(pixelAt(5, 5), kRed);
    EXPECT_EQ(pixelAt(240, 300), kRed);
    EXPECT_EQ(m_seen, (std::vector<std::string>{"began 7", "ended 7"}));

    // Closed: touches reach the game again, and the next show brings it back.
    send(TouchPhase::Began, 9, Vec2(240, 400));
    send(TouchPhase::Ended, 9, Vec2(240, 400));
    runFrames(1);
    EXPECT_EQ(m_seen.back(), "ended 9");
    NendInterstitialModule::showNADInterstitialView();
    send(TouchPhase::Began, 10, Vec2(240, 400));
    send(TouchPhase::Cancelled, 10, Vec2(240, 400));
    EXPECT_TRUE(m_ads->interstitialShown()) << "a cancelled touch is no click";
    runFrames(1);
    EXPECT_EQ(m_seen.back(), "ended 9");
}

TEST_F(AdPlaceholdersTest, WithoutAFontThePlaceholdersStillDraw) {
    director().setRenderer(nullptr);
    m_ads = std::make_unique<AdPlaceholders>(AdPlaceholdersDef{&pixels(), "no/such/font.ttf"});
    director().setRenderer(m_ads.get());
    createBanner();
    runFrames(1);
    EXPECT_EQ(pixelAt(240, 40), kBand);
    EXPECT_EQ(log().count("ads: no font for the placeholders"), 1);
}

}  // namespace
}  // namespace engine
