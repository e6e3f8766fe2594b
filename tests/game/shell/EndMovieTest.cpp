/*
 * Steps the ending scene through its timeline and checks the text, the pictures around it, the
 * caption, the music and the change to the title. The text tests read the constant alone, while
 * the scene tests call start(), which uses up the entry frame, so their times and frame numbers
 * count from there at 60 frames to the second. Captions and pictures are found by walking the
 * layer's children, by label string or by texture.
 */
#include "game/shell/EndMovie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/shell/TitleScene.h"
#include "game/state/CommonItem.h"
#include "game/state/StorySentences.h"
#include "tests/game/shell/ShellTest.h"
#include "tests/support/Motion.h"

namespace {

class EndMovieTest : public ShellTest {
protected:
    EndMovie* start() {
        // The id is set by hand because the scene is run directly; the caption test reads it to
        // see when the ending changes it.
        CommonItem::sharedCommonItem()->m_sceneId = SCENE_ENDING;
        director().runWithScene(EndMovie::createScene());
        runFrames(1);  // enters in this frame; the scroll moves from the next one on
        return runningLayer<EndMovie>();
    }

    int captionCount(const EndMovie* ending) const {
        int n = 0;
        for (const auto& child : ending->children()) {
            auto* label = dynamic_cast<engine::Label*>(child.get());
            n += (label && label->string() == "おしまい") ? 1 : 0;
        }
        return n;
    }
};

TEST(EndMovieTextTest, FourteenLinesWithFiftyOneBreaks) {
    const std::string text = EndMovie::kEndingText;
    // Fourteen lines need 13 breaks between them; the other 38 make empty lines, which add to the
    // height the scroll has to cover.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 51);
    EXPECT_NE(text.front(), '\n');
    EXPECT_NE(text.back(), '\n');
    EXPECT_EQ(text.substr(0, text.find('\n')), "ふと気がつくと");
    EXPECT_NE(text.find("愛する妻と子よ・・・\n\n\n父さんはこれから冥王星で暮らすよ\n\n\n\n\n空を見上げた時"),
              std::string::npos);
}

// The ending is the last thing the hero says, right after the last line of his story: both
// speak with the same first person.
TEST(EndMovieTextTest, TheHeroSaysIAsHisStoryDoes) {
    const std::string ending = EndMovie::kEndingText;
    // Without this the loop below would also pass if neither text used any of the words.
    ASSERT_NE(ending.find("僕"), std::string::npos);
    for (const std::string word : {"僕", "俺", "私", "オレ", "ボク"}) {
        SCOPED_TRACE(word);
        const bool inStory = std::any_of(kStorySentences.begin(), kStorySentences.end(),
                                         [&](std::string_view line) { return line.find(word) != std::string_view::npos; });
        EXPECT_EQ(inStory, ending.find(word) != std::string::npos);
    }
}

TEST_F(EndMovieTest, TheTextCrossesTheScreenInSixtySeconds) {
    // The surface is 540 wide for a design width of 480, a scale of 1.125: 960 / 1.125 is 853.3,
    // taken up to 854. Two heights show that the distance follows the screen while the time stays
    // the same.
    for (int height : {960, 768}) {  // visible heights 854 and 683
        SCOPED_TRACE(::testing::Message() << "surface 540 x " << height);
        testsupport::HostOptions options;
        options.surfaceHeightPixels = height;
        restartHost(options);
        EndMovie* ending = start();
        ASSERT_NE(ending, nullptr);
        const float H = visibleSize().height;
        engine::Label* label = ending->m_endingLabel;
        EXPECT_EQ(label->contentSize(), engine::Size(480.0f, 1402.0f));
        EXPECT_EQ(label->position(), engine::Vec2(240.0f, -701.0f));

        runSeconds(30.0);
        // Half the time gives half the way. With H 854 the whole way is 2256, so the label has
        // risen 1128 and stands at 427, the middle of the screen.
        EXPECT_NEAR(label->positionY(), -701.0f + (1402.0f + H) / 2, 0.01f);
        runSeconds(30.0);
        EXPECT_FLOAT_EQ(label->positionY(), 701.0f + H);
        director().reset();
    }
}

TEST_F(EndMovieTest, CaptionAfterTheScrollThenTheTitleAtSixtyFiveSeconds) {
    EndMovie* ending = start();
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(audio().currentMusic(), "sound/end.ogg");
    runSeconds(59.9);
    EXPECT_EQ(captionCount(ending), 0);
    runSeconds(0.2);
    EXPECT_EQ(captionCount(ending), 1);
    runSeconds(4.7);  // 64.8 s
    EXPECT_FALSE(director().isFading());
    EXPECT_EQ(CommonItem::sharedCommonItem()->m_sceneId, SCENE_ENDING);
    EXPECT_EQ(captionCount(ending), 1);

    int fadeFrame = -1;
    // Thirty frames from 64.8 s reach 65.3 s, which leaves a margin around 65 s. fadeFrame stays
    // -1 if no fade begins, and the assertion after the loop then fails.
    for (int frame = 0; frame < 30 && fadeFrame < 0; ++frame) {
        runFrames(1);
        if (director().isFading()) fadeFrame = frame;
    }
    ASSERT_GE(fadeFrame, 0);
    EXPECT_EQ(CommonItem::sharedCommonItem()->m_sceneId, SCENE_TITLE);
    EXPECT_EQ(countCalls(engine::AudioCallKind::StopMusic), 1);
    EXPECT_EQ(flushedSetting("FIRSTFLG"), -1) << "the ending stores nothing";
    runSeconds(1.0);
    EXPECT_EQ(countCalls(engine::AudioCallKind::StopMusic), 1);
    EXPECT_NE(runningLayer<TitleScene>(), nullptr);
}

// The sprites of the ending that show the picture at path, in drawing order.
std::vector<engine::Sprite*> spritesShowing(const EndMovie* ending, const char* path) {
    engine::Texture* texture = engine::TextureCache::shared().addImage(path);
    std::vector<engine::Sprite*> found;
    for (const auto& child : ending->children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        // A null texture matches nothing; otherwise a picture that failed to load would seem to be
        // shown by any sprite without a texture.
        if (sprite && texture && sprite->texture() == texture) found.push_back(sprite);
    }
    return found;
}

TEST_F(EndMovieTest, PicturesLieAroundTheTextAndTheMasksFadeInOnTheirTimes) {
    EndMovie* ending = start();
    ASSERT_NE(ending, nullptr);
    const float H = visibleSize().height;
    struct Placed {
        const char* path;
        int z;
        engine::Vec2 anchor, position;
        std::uint8_t opacity;
    };
    // The text at z 10 passes over the mask at 7 and under the two pictures at 20. Their anchors
    // pin those two to the screen edges, one to the top at H, the other to the bottom at 0.
    const Placed placed[] = {
        {"back/Clear.png", 5, {0.5f, 0.5f}, {240.0f, H / 2}, 255},
        {"back/BG_Mask.png", 7, {0.5f, 0.5f}, {240.0f, H / 2}, 0},
        {"back/Arasuji2.png", 20, {0.5f, 1.0f}, {240.0f, H}, 255},
        {"back/Arasuji1.png", 20, {0.5f, 0.0f}, {240.0f, 0.0f}, 255},
    };
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.path);
        const auto found = spritesShowing(ending, p.path);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->zOrder(), p.z);
        EXPECT_EQ(found[0]->anchorPoint(), p.anchor);
        EXPECT_EQ(found[0]->position(), p.position);
        EXPECT_EQ(found[0]->opacity(), p.opacity);
    }
    EXPECT_EQ(ending->m_endingLabel->zOrder(), 10);
    EXPECT_TRUE(spritesShowing(ending, "back/mask.png").empty());

    // Frames after the entry's: the first mask waits 2.0 s (its step ends in frame 120) and fades
    // in over 1.0 s; the scroll's call-back comes in frame 3600, and the per-frame handler of that
    // frame makes the caption, fading in over 1.0 s, and the second mask, which waits 1.0 s and
    // fades in over 1.0 s. Each fade takes its first step in the frame after it is made.
    const std::uint64_t entryFrame = director().frameCount();
    // Runs forward only: for a frame already passed it returns at once, so callers must ask for
    // rising frame numbers.
    auto runToFrame = [&](std::uint64_t frame) {
        while (director().frameCount() < entryFrame + frame) runFrames(1);
    };
    engine::Sprite* firstMask = spritesShowing(ending, "back/BG_Mask.png").front();
    for (const int j : {-60, -1, 0, 1, 15, 30, 45, 59, 60, 90}) {
        SCOPED_TRACE(::testing::Message() << "first mask, frame " << j);
        runToFrame(static_cast<std::uint64_t>(120 + j));
        // j counts from the end of the wait, so j 30 is frame 150, halfway through the fade. At j
        // 0 the fade has not stepped yet, hence still 0.
        const int opacity = j <= 0 ? 0 : testsupport::fadeAt(0, 255, testsupport::motionProgress(j, 1.0));
        EXPECT_NEAR(firstMask->opacity(), opacity, testsupport::kFadeToleranceSteps);
    }

    runToFrame(3599);
    EXPECT_TRUE(spritesShowing(ending, "back/mask.png").empty());
    runToFrame(3600);  // the scroll is over
    const auto masks = spritesShowing(ending, "back/mask.png");
    ASSERT_EQ(masks.size(), 1u);
    engine::Sprite* secondMask = masks.front();
    EXPECT_EQ(secondMask->zOrder(), 7);
    EXPECT_EQ(secondMask->position(), engine::Vec2(240.0f, H / 2));
    // Both masks have z 7, so their order among the children decides which is drawn on top. The
    // two iterators can be compared because both come from this one sequence.
    const auto children = ending->children();
    const auto at = [&](const engine::Node* n) {
        return std::find_if(children.begin(), children.end(), [n](const auto& c) { return c.get() == n; });
    };
    EXPECT_LT(at(firstMask), at(secondMask)) << "the second mask is drawn above the first";
    engine::Label* caption = nullptr;
    for (const auto& child : children)
        if (auto* label = dynamic_cast<engine::Label*>(child.get()); label && label->string() == "おしまい")
            caption = label;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->zOrder(), 10);
    EXPECT_EQ(caption->position(), engine::Vec2(240.0f, H / 2));

    for (const int j : {0, 1, 15, 30, 45, 59, 60, 61, 75, 90, 105, 119, 120, 150}) {
        SCOPED_TRACE(::testing::Message() << "frame " << j << " after the scroll");
        runToFrame(static_cast<std::uint64_t>(3600 + j));
        EXPECT_NEAR(caption->opacity(), testsupport::fadeAt(0, 255, testsupport::motionProgress(j, 1.0)),
                    testsupport::kFadeToleranceSteps);
        // The second mask runs 60 frames behind the caption: at j 90 the caption is already full
        // while the mask is halfway.
        const int second =
            j <= 60 ? 0 : testsupport::fadeAt(0, 255, testsupport::motionProgress(j - 60, 1.0));
        EXPECT_NEAR(secondMask->opacity(), second, testsupport::kFadeToleranceSteps);
    }
    EXPECT_EQ(spritesShowing(ending, "back/mask.png").size(), 1u) << "made once";
}

TEST_F(EndMovieTest, SoundOffMakesNoAudioCall) {
    storeSetting("SOUNDFLG", 1);  // the title that follows stays silent too
    CommonItem::sharedCommonItem()->m_isSoundOff = 1;
    start();
    // 66 s goes past the change to the title at 65 s, so leaving the ending and starting the title
    // are covered too.
    runSeconds(66.0);
    EXPECT_TRUE(audio().calls().empty());
}

}  // namespace
