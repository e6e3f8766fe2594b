#include "game/shell/OpningMovie.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/media/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/shell/TitleScene.h"
#include "game/state/CommonItem.h"
#include "tests/game/shell/ShellTest.h"
#include "tests/support/Motion.h"

namespace {

class OpningMovieTest : public ShellTest {
protected:
    OpningMovie* start() {
        director().runWithScene(OpningMovie::createScene());
        runFrames(1);  // the scene enters in this frame
        return runningLayer<OpningMovie>();
    }

    bool shows(const OpningMovie* opening, int picture) const {
        const std::string path = "back/Opening/" + std::to_string(picture) + ".png";
        return opening->m_picture->texture() != nullptr &&
               opening->m_picture->texture() == engine::TextureCache::shared().addImage(path);
    }
};

TEST_F(OpningMovieTest, NinePicturesFadeInAndOutOnTheTimeline) {
    OpningMovie* opening = start();
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->m_picture->opacity(), 0);
    const engine::Vec2 centre(240.0f, visibleSize().height / 2);
    EXPECT_EQ(opening->m_picture->zOrder(), 10);
    EXPECT_EQ(opening->m_picture->position(), centre);
    engine::Texture* backdropPicture = engine::TextureCache::shared().addImage("back/mask.png");
    int backdrops = 0;
    for (const auto& child : opening->children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite == nullptr || sprite->texture() != backdropPicture) continue;
        ++backdrops;
        EXPECT_EQ(sprite->zOrder(), 5);
        EXPECT_EQ(sprite->position(), centre);
        EXPECT_EQ(sprite->opacity(), 255);
    }
    EXPECT_EQ(backdrops, 1);
    const std::uint64_t entryFrame = director().frameCount();
    auto runTo = [&](double secondsAfterEntry) {
        const auto frame = entryFrame + static_cast<std::uint64_t>(secondsAfterEntry * 60.0 + 0.5);
        while (director().frameCount() < frame) runFrames(1);
    };

    // Picture k fades in over 1.5 + 6k to 3.5 + 6k s, is full until 5.5 + 6k and fades out until
    // 7.5 + 6k. Counted in frames after the entry's: the 1.5-second step fires in frame 90, and
    // each picture's sequence is started by the per-frame handler of the frame in which the one
    // before has faded out (at once, as the call-back comes first in that frame), so picture k's
    // frame j is 90 + 360k + j. Its image changes in its last frame, fully transparent.
    for (int k = 0; k < OpningMovie::kPictureCount; ++k) {
        const std::uint64_t start = entryFrame + 90 + 360 * static_cast<std::uint64_t>(k);
        for (const int j : {0, 1, 30, 60, 90, 119, 120, 180, 240, 241, 270, 300, 330, 359, 360}) {
            SCOPED_TRACE(::testing::Message() << "picture " << k << ", frame " << j);
            while (director().frameCount() < start + static_cast<std::uint64_t>(j)) runFrames(1);
            int opacity = 255;
            if (j <= 120) opacity = testsupport::fadeAt(0, 255, testsupport::motionProgress(j, 2.0));
            if (j > 240) opacity = testsupport::fadeAt(255, 0, testsupport::motionProgress(j - 240, 2.0));
            EXPECT_NEAR(opening->m_picture->opacity(), opacity, testsupport::kFadeToleranceSteps);
            EXPECT_TRUE(shows(opening, (j == 360 && k < OpningMovie::kPictureCount - 1) ? k + 1 : k));
        }
    }
    runTo(56.0);
    EXPECT_EQ(opening->m_picture->opacity(), 0);
    EXPECT_EQ(opening->m_index, 9);
    EXPECT_TRUE(shows(opening, 8)) << "no tenth picture is loaded";
}

TEST_F(OpningMovieTest, StoresTheFlagThenFadesToTheTitleOnce) {
    OpningMovie* opening = start();
    ASSERT_NE(opening, nullptr);
    runSeconds(57.0);
    EXPECT_EQ(flushedSetting("FIRSTFLG"), -1) << "nothing is stored before the end";
    EXPECT_EQ(countCalls(engine::AudioCallKind::StopMusic), 0);

    int fadeFrame = -1;
    for (int frame = 0; frame < 120 && fadeFrame < 0; ++frame) {
        runFrames(1);
        if (director().isFading()) fadeFrame = frame;
    }
    ASSERT_GE(fadeFrame, 0);
    EXPECT_EQ(flushedSetting("FIRSTFLG"), 1);
    EXPECT_EQ(CommonItem::sharedCommonItem()->m_sceneId, SCENE_TITLE);
    EXPECT_EQ(countCalls(engine::AudioCallKind::StopMusic), 1);
    EXPECT_NE(runningLayer<TitleScene>(), nullptr);

    // During the fade the opening asks for nothing more.
    runSeconds(1.0);
    EXPECT_FALSE(director().isFading());
    EXPECT_EQ(countCalls(engine::AudioCallKind::StopMusic), 1);
    EXPECT_NE(runningLayer<TitleScene>(), nullptr);
}

TEST_F(OpningMovieTest, ItsPicturesLeaveTheTextureCacheWithTheOpening) {
    auto cached = [](int picture) {
        return engine::TextureCache::shared().contains("back/Opening/" + std::to_string(picture) + ".png");
    };
    OpningMovie* opening = start();
    ASSERT_NE(opening, nullptr);
    runSeconds(40.0);
    for (int k = 0; k <= 6; ++k) EXPECT_TRUE(cached(k)) << "picture " << k << " goes with the opening, not before";
    runSeconds(20.0);
    ASSERT_NE(runningLayer<TitleScene>(), nullptr);
    ASSERT_FALSE(director().isFading());
    runFrames(1);
    for (int k = 0; k < OpningMovie::kPictureCount; ++k) EXPECT_FALSE(cached(k)) << "picture " << k;
}

TEST_F(OpningMovieTest, MusicOnlyWithSoundOnAndTheStoryCannotBeSkipped) {
    // Sound off as the player left it: the title that follows reads it back from "SOUNDFLG".
    storeSetting("SOUNDFLG", 1);
    CommonItem::sharedCommonItem()->m_isSoundOff = 1;
    OpningMovie* opening = start();
    ASSERT_NE(opening, nullptr);
    for (int i = 0; i < 10; ++i) tap(240.0f, 400.0f);
    runSeconds(30.0);
    EXPECT_NE(runningLayer<OpningMovie>(), nullptr);
    runSeconds(29.0);
    EXPECT_EQ(flushedSetting("FIRSTFLG"), 1);
    for (const auto& call : audio().calls()) {
        ADD_FAILURE() << "unexpected audio call " << call;
    }
}

TEST_F(OpningMovieTest, SetUpStartsTheOpeningMusic) {
    start();
    std::vector<std::string> calls = audio().describedCalls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(audio().currentMusic(), "sound/op.ogg");
    EXPECT_TRUE(audio().musicLoops());
    EXPECT_FLOAT_EQ(audio().musicVolumeAtStart(), 1.0f);
}

}  // namespace
