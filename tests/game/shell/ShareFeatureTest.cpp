// The share feature on both screens: the picture written as an RGB PNG, the dialog one second
// later with the teaser and the share links, the guards of a press, and a failed save.
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "engine/media/Image.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Files.h"
#include "engine/services/SettingsStore.h"
#include "game/play/GameScene.h"
#include "game/shell/ResultScene.h"
#include "game/shell/ShareFeature.h"
#include "game/shell/TitleScene.h"
#include "game/state/CommonItem.h"
#include "tests/game/shell/TitleResultFixture.h"
#include "tests/support/DamagedResources.h"
#include "tests/support/TempFolder.h"

namespace {

// Written out here, apart from the code: the dots are three U+30FB, the marks full-width.
const std::string kTeaser =
    "全てがうまくいかない人生。\n"
    "自殺を心に決めたおじさんに待ち受ける壮絶すぎる展開とは\u30fb\u30fb\u30fb\uff01\uff1f\n";

// The buttons of a screen's menus with their z order, in the order the set-up adds them.
std::vector<engine::ImageButton*> buttonsAt(const engine::Node& screen, int zOrder) {
    std::vector<engine::ImageButton*> found;
    for (const auto& child : screen.children()) {
        auto* menu = dynamic_cast<engine::Menu*>(child.get());
        if (menu == nullptr || menu->zOrder() != zOrder)
            continue;
        for (const auto& item : menu->children())
            if (auto* button = dynamic_cast<engine::ImageButton*>(item.get()))
                found.push_back(button);
    }
    return found;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The saved file is a PNG of 8-bit RGB without alpha holding the share picture's colours.
void expectRgbCopyOfSharePicture(const std::string& path) {
    const std::string bytes = readBytes(path);
    ASSERT_GE(bytes.size(), 33u) << path;
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(static_cast<int>(bytes[24]), 8) << "bit depth";
    EXPECT_EQ(static_cast<int>(bytes[25]), 2) << "colour type RGB";

    engine::RefPtr<engine::Image> saved(engine::Image::create());
    engine::RefPtr<engine::Image> source(engine::Image::create());
    ASSERT_TRUE(saved->initWithImageFile(path));
    ASSERT_TRUE(source->initWithImageFile(ShareFeature::kPicture));
    ASSERT_EQ(saved->width(), source->width());
    ASSERT_EQ(saved->height(), source->height());
    const auto& a = saved->pixels();
    const auto& b = source->pixels();
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2])
            ++differing;
        if (a[i + 3] != 255)
            ++differing;
    }
    EXPECT_EQ(differing, 0);
}

class ShareFeatureTest : public TitleResultTest {
protected:
    std::vector<testsupport::JavaCall> dialogs() { return java().callsOf("onOpenTweetDialog"); }
};

TEST_F(ShareFeatureTest, TitleSavesThePictureAndOpensTheDialogOneSecondLater) {
    testsupport::PromoReply error;
    error.body = "error";
    promo().setReply("getTweetURLKLT.php", error);
    useVisibleHeight(640);
    TitleScene* title = runTitle();
    ASSERT_NE(title, nullptr);
    settleHttp();
    ASSERT_TRUE(CommonItem::sharedCommonItem()->m_tweetLinkText.empty());
    const std::vector<engine::ImageButton*> buttons = buttonsAt(*title, 3);
    ASSERT_EQ(buttons.size(), 3u);
    const std::string path = writableDir() + "marovane.png";
    ASSERT_EQ(engine::Files::shared().writableDir() + "marovane.png", path);

    tapNode(buttons[2]);  // the press: the first step of the delay is this frame's
    EXPECT_TRUE(title->m_isBusy);
    EXPECT_EQ(buttonSounds(), 1);
    expectRgbCopyOfSharePicture(path);

    // While pending: a second share, Start and Game do nothing and play nothing.
    runFrames(10);
    tapNode(buttons[2]);
    tapNode(buttons[1]);
    tapNode(buttons[0]);
    EXPECT_EQ(buttonSounds(), 1);
    EXPECT_FALSE(director().isFading());
    EXPECT_TRUE(openedUrls().empty());
    // The sound switch still answers.
    tapNode(title->m_soundSprite);
    EXPECT_EQ(CommonItem::sharedCommonItem()->m_isSoundOff, 1);

    runFrames(58 - 14);  // 59 steps since the press
    EXPECT_TRUE(dialogs().empty());
    runFrames(1);  // the 60th: 1.0 s
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0].arguments, (std::vector<std::string>{kTeaser, path}));
    EXPECT_EQ(dialogs()[0].signature, "(Ljava/lang/String;Ljava/lang/String;)V");
    EXPECT_FALSE(title->m_isBusy);

    // A press after the dialog saves again and opens a second one (sound is off now: silent).
    tapNode(buttons[2]);
    EXPECT_TRUE(title->m_isBusy);
    runFrames(59);
    EXPECT_EQ(dialogs().size(), 2u);
    EXPECT_EQ(buttonSounds(), 1);
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(ShareFeatureTest, LinksArrivingDuringTheSecondAreIncluded) {
    testsupport::PromoReply late;
    late.body = "https://example.com/i|https://example.com/a";
    late.held = true;  // until the press
    promo().setReply("getTweetURLKLT.php", late);
    useVisibleHeight(640);
    TitleScene* title = runTitle();
    ASSERT_NE(title, nullptr);
    tapNode(buttonsAt(*title, 3)[2]);
    ASSERT_TRUE(CommonItem::sharedCommonItem()->m_tweetLinkText.empty()) << "the reply came before the press";
    // The reply comes while the step waits; it is delivered in the next frame.
    promo().releaseHeld();
    waitForQueuedCompletion();
    runFrames(1);
    ASSERT_FALSE(CommonItem::sharedCommonItem()->m_tweetLinkText.empty());
    EXPECT_TRUE(dialogs().empty());
    runFrames(58);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0].arguments.at(0),
              kTeaser + "\nios版：https://example.com/i\nAndroid版：https://example.com/a");
}

TEST_F(ShareFeatureTest, ResultSavesItsOwnPictureAndGuardsWithTheReviewWindow) {
    CommonItem::sharedCommonItem()->m_tweetLinkText = "\nios版：A\nAndroid版：B";
    ResultScene* result = runResult();
    ASSERT_NE(result, nullptr);
    ASSERT_FALSE(result->m_isReviewOpen);
    const std::vector<engine::ImageButton*> buttons = buttonsAt(*result, 4);
    ASSERT_EQ(buttons.size(), 3u);
    const std::string path = writableDir() + "marovane2.png";

    tapNode(buttons[2]);
    EXPECT_TRUE(result->m_isTweeting);
    expectRgbCopyOfSharePicture(path);
    runFrames(30);
    tapNode(buttons[2]);  // within the second: nothing, no sound
    EXPECT_EQ(buttonSounds(), 1);
    runFrames(28);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0].arguments, (std::vector<std::string>{kTeaser + "\nios版：A\nAndroid版：B", path}));
    EXPECT_FALSE(result->m_isTweeting);
    EXPECT_FALSE(std::filesystem::exists(writableDir() + "marovane.png"));

    // With the review window open the share button does nothing and plays nothing.
    director().reset();
    useVisibleHeight(854);
    ASSERT_TRUE(engine::SettingsStore::shared().seed({{"REVIEWCNT", 4}}));
    std::filesystem::remove(path);
    result = runResult();
    ASSERT_TRUE(result->m_isReviewOpen);
    const int sounds = buttonSounds();
    tapNode(buttonsAt(*result, 4)[2]);
    EXPECT_FALSE(result->m_isTweeting);
    EXPECT_EQ(buttonSounds(), sounds);
    EXPECT_FALSE(std::filesystem::exists(path));
    runFrames(70);
    EXPECT_EQ(dialogs().size(), 1u);
}

TEST_F(ShareFeatureTest, PendingShareGoesWithTheResultScreen) {
    struct Case {
        int framesBeforeRetry;
        bool dialog;
    };
    // Fly again starts a 0.7 s fade; the result screen lives until its end.
    const Case cases[] = {{5, false}, {30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fly again " << c.framesBeforeRetry << " frames after the press");
        useVisibleHeight(854);
        java().clear();
        ResultScene* result = runResult();
        ASSERT_NE(result, nullptr);
        const std::vector<engine::ImageButton*> buttons = buttonsAt(*result, 4);
        tapNode(buttons[2]);
        runFrames(c.framesBeforeRetry - 1);
        tapNode(buttons[0]);
        ASSERT_TRUE(director().isFading());
        runFrames(80);
        EXPECT_EQ(dialogs().size(), c.dialog ? 1u : 0u);
        director().reset();
    }
}

TEST_F(ShareFeatureTest, FailedSaveFreesTheButtonAtOnce) {
    const std::string path = writableDir() + "marovane.png";
    std::filesystem::create_directory(path);  // a folder in the way: the file cannot be written
    useVisibleHeight(640);
    TitleScene* title = runTitle();
    ASSERT_NE(title, nullptr);
    tapNode(buttonsAt(*title, 3)[2]);
    EXPECT_FALSE(title->m_isBusy);
    EXPECT_EQ(buttonSounds(), 1);  // played before the save
    runFrames(90);
    EXPECT_TRUE(dialogs().empty());
    tapNode(buttonsAt(*title, 3)[1]);  // Game answers again
    EXPECT_EQ(openedUrls().size(), 1u);
}

// The title's background and the share picture in a damaged install (a folder in each one's
// place): one log line for each, an empty background, and a share press that saves nothing and
// frees the button at once.
TEST_F(ShareFeatureTest, UnreadablePicturesOfTheTitleLeaveItWorking) {
    testsupport::DamagedResources resources;
    resources.replaceWithFolder("back/Title/Title_Back.png");
    resources.replaceWithFolder(ShareFeature::kPicture);
    useVisibleHeight(640);
    TitleScene* title = runTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(log().count("back/Title/Title_Back.png (a folder, not a file)"), 1);
    tapNode(buttonsAt(*title, 3)[2]);
    EXPECT_EQ(log().count("back/Twitter.png (a folder, not a file)"), 1);
    EXPECT_FALSE(title->m_isBusy);
    EXPECT_FALSE(std::filesystem::exists(writableDir() + "marovane.png"));
    runFrames(90);
    EXPECT_TRUE(dialogs().empty());
}

// A save that fails part way, here on a disk that fills up in the middle of the picture (a file
// size limit), leaves the picture of the last press whole and no partial file in the folder; a
// link in the picture's place is replaced, never written through.
TEST_F(ShareFeatureTest, ASaveThatFailsOrMeetsALinkNeverDamagesAFile) {
    const std::string path = writableDir() + "marovane.png";
    const std::string victim = writableDir() + "victim.txt";
    std::ofstream(victim) << "keep me";
    std::filesystem::create_symlink(victim, path);
    useVisibleHeight(640);
    TitleScene* title = runTitle();
    ASSERT_NE(title, nullptr);
    engine::ImageButton* share = buttonsAt(*title, 3)[2];
    tapNode(share);
    ASSERT_TRUE(title->m_isBusy);
    EXPECT_TRUE(readBytes(victim) == "keep me") << "the link's target was written";
    ASSERT_FALSE(std::filesystem::is_symlink(path));
    expectRgbCopyOfSharePicture(path);
    runFrames(60);
    ASSERT_EQ(dialogs().size(), 1u);
    const std::string saved = readBytes(path);
    const std::set<std::string> before = testsupport::namesIn(writableDir());

    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const rlimit full{saved.size() / 2, previous.rlim_max};
    auto* previousHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    tapNode(share);
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(title->m_isBusy) << "the failed save frees the button at once";
    const std::string after = readBytes(path);
    EXPECT_TRUE(after == saved) << "the picture of the last press is damaged: " << after.size()
                                << " bytes of " << saved.size();
    EXPECT_EQ(testsupport::namesIn(writableDir()), before) << "no partial file is left";
    runFrames(90);
    EXPECT_EQ(dialogs().size(), 1u);
}

}  // namespace
