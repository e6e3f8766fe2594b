#include "game/shell/EndMovie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "game/shell/TitleScene.h"
#include "game/state/CommonItem.h"
#include "tests/game/shell/ShellTest.h"

namespace {

class EndMovieTest : public ShellTest {
protected:
    EndMovie* start() {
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
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 51);
    EXPECT_NE(text.front(), '\n');
    EXPECT_NE(text.back(), '\n');
    EXPECT_EQ(text.substr(0, text.find('\n')), "ふと気がつくと");
    EXPECT_NE(text.find("愛する妻と子よ・・・\n\n\n父さんはこれから冥王星で暮らすよ\n\n\n\n\n空を見上げた時"),
              std::string::npos);
}

TEST_F(EndMovieTest, TheTextCrossesTheScreenInSixtySeconds) {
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

TEST_F(EndMovieTest, SoundOffMakesNoAudioCall) {
    storeSetting("SOUNDFLG", 1);  // the title that follows stays silent too
    CommonItem::sharedCommonItem()->m_isSoundOff = 1;
    start();
    runSeconds(66.0);
    EXPECT_TRUE(audio().calls().empty());
}

}  // namespace
