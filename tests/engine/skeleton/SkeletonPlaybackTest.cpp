/*
 * Checks playback on its own, without a node, scene or clock: tests build an armature from JSON,
 * call play and then advance with chosen time steps. Each call to advance moves the pose and
 * returns at most one event. The tests write those results as a string with one letter per update,
 * so the timing can be read off directly. Box tests also need textures of known size, which
 * makeArmature supplies.
 */
#include "engine/skeleton/SkeletonPlayback.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/media/Texture.h"
#include "engine/skeleton/SkeletonParser.h"

namespace engine {
namespace {

// The length of one animation frame in seconds, so advancing by it moves playback on by exactly
// one data frame.
constexpr float kFrame = 1.0f / 60.0f;

// Parses one armature and gives picture i a texture of sizes[i] points (content scale 1).
std::shared_ptr<const SkeletonArmature> makeArmature(const std::string& armatureJson,
                                                     const std::vector<Size>& sizes = {}) {
    // The content scale is global, so it is remembered here and put back below. At scale 1 a
    // texture measures as many points as it has pixels.
    const float previousScale = contentScaleFactor();
    setContentScaleFactor(1.0f);
    SkeletonFileData data;
    std::string error;
    const std::string text =
        R"({"format": "marovane-skeleton", "version": 1, "armatures": [)" + armatureJson + "]}";
    EXPECT_TRUE(parseSkeletonData(text, data, error)) << error;
    if (data.armatures.empty()) return nullptr;
    SkeletonArmature armature = std::move(data.armatures[0]);
    for (size_t i = 0; i < armature.pictures.size(); ++i) {
        // Pictures without a given size get 10 x 10 points, enough for tests that look only at
        // timing or poses.
        const Size size = i < sizes.size() ? sizes[i] : Size(10, 10);
        const int w = static_cast<int>(size.width);
        const int h = static_cast<int>(size.height);
        // Four bytes per pixel, all 255. One texture is added per picture in the same order, so a
        // picture index also finds its texture.
        armature.textures.emplace_back(
            Texture::createWithPixels(w, h, std::vector<std::uint8_t>(static_cast<size_t>(w * h * 4), 255)));
    }
    drainDeferredReleases();
    setContentScaleFactor(previousScale);
    return std::make_shared<const SkeletonArmature>(std::move(armature));
}

// An armature "T" with one part and one movement "M" that has no tracks, so nothing but the three
// timing values matters.
std::string movementArmature(int frames, int blendFrames, bool loop) {
    return R"({"name": "T", "parts": [{"name": "p", "picture": "p.png"}], "movements": [{"name": "M", "frames": )" +
           std::to_string(frames) + R"(, "blendFrames": )" + std::to_string(blendFrames) +
           R"(, "loop": )" + (loop ? "true" : "false") + "}]}";
}

// Maps the result of one update to one character. No expected string contains '?', so a value
// outside the three events would fail the comparison.
char letter(const std::optional<MovementEvent>& event) {
    if (!event) return '.';
    switch (*event) {
        case MovementEvent::Start: return 'S';
        case MovementEvent::Complete: return 'C';
        case MovementEvent::LoopComplete: return 'L';
    }
    return '?';
}

TEST(SkeletonPlaybackTest, EventsComeOnePerUpdateAtTheFramesTheDataGives) {
    struct Case {
        const char* what;
        int frames;
        int blendFrames;
        bool loop;
        float dt;
        std::string expected;  // one letter per update: S start, C complete, L loop complete
    };
    // With 4 frames after a blend of 3, Start comes in update 3 and Complete in update 3 + 4 = 7.
    // Without a blend the first update is both Start and frame 1, so 5 frames complete in update
    // 5. When both events fall due at once, the end waits for the next update. A step of 10
    // seconds covers many loops of 4 frames but still gives one event per update.
    const Case cases[] = {
        {"blend then run once", 4, 3, false, kFrame, "..S...C......."},
        {"no blend: start in the first update", 5, 0, false, kFrame, "S...C....."},
        {"no blend, one frame: complete waits a frame", 1, 0, false, kFrame, "SC........"},
        {"no blend, one-frame loop: never with start", 1, 0, true, kFrame, "SLLLLL"},
        {"looping with blend", 3, 2, true, kFrame, ".S..L..L..L"},
        {"a step longer than everything", 4, 3, false, 10.0f, "SC...."},
        {"a step longer than a loop", 4, 0, true, 10.0f, "SLLL"},
        {"zero steps never start a blend", 4, 2, false, 0.0f, "......"},
        {"zero steps start a zero blend", 4, 0, false, 0.0f, "S....."},
        {"half-rate steps count animation time", 4, 4, false, 2 * kFrame, ".S.C..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkeletonPlayback playback(makeArmature(movementArmature(c.frames, c.blendFrames, c.loop)));
        ASSERT_TRUE(playback.play("M"));
        std::string got;
        // The number of updates is the length of the expected string, so its trailing dots also
        // check that no late event follows.
        for (size_t i = 0; i < c.expected.size(); ++i) got.push_back(letter(playback.advance(c.dt)));
        EXPECT_EQ(got, c.expected);
    }
}

TEST(SkeletonPlaybackTest, TheLogoBlendInDecidesWhenItStarts) {
    SkeletonPlayback playback(makeArmature(movementArmature(60, 120, false)));
    ASSERT_TRUE(playback.play("M"));
    // Stops after update 119; the next one completes the 120 blend frames, two seconds at 60
    // frames a second.
    for (int update = 1; update < 120; ++update) {
        ASSERT_FALSE(playback.advance(kFrame).has_value()) << "update " << update;
    }
    EXPECT_EQ(playback.advance(kFrame), MovementEvent::Start);
}

TEST(SkeletonPlaybackTest, BlendInGoesFromTheShownPoseToFrameZero) {
    auto armature = makeArmature(R"({"name": "B", "parts": [{"name": "p", "picture": "a.png", "x": -10, "opacity": 0}],
        "movements": [{"name": "M", "frames": 10, "blendFrames": 4,
                       "tracks": {"p": [{"frame": 0, "x": 10, "picture": "b.png"}, {"frame": 10, "x": 30}]}}]})");
    SkeletonPlayback playback(armature);
    EXPECT_EQ(playback.pose()[0].x, -10.0f);
    ASSERT_TRUE(playback.play("M"));
    EXPECT_EQ(playback.pose()[0].x, -10.0f);  // play changes nothing at once

    // The blend covers 20 points in 4 frames, from the rest x of -10 to the 10 of frame 0, in
    // steps of 5. After that the track moves from 10 to 30 in 10 frames, so 2 points per frame.
    const float expectedX[] = {-5, 0, 5, 10, 12, 14};
    // The keyframe gives no opacity and gets the default of 255, not the part's rest value of 0.
    // The blend therefore adds 255 / 4 = 63.75 per frame.
    const float expectedOpacity[] = {63.75f, 127.5f, 191.25f, 255, 255, 255};
    // The old picture stays up for the whole blend and is swapped when frame 0 is reached.
    const int expectedPicture[] = {0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(::testing::Message() << "update " << i + 1);
        (void)playback.advance(kFrame);
        EXPECT_NEAR(playback.pose()[0].x, expectedX[i], 1e-3f);
        EXPECT_NEAR(playback.pose()[0].opacity, expectedOpacity[i], 1e-2f);
        EXPECT_EQ(playback.pose()[0].picture, expectedPicture[i]);
    }
}

TEST(SkeletonPlaybackTest, BoxSurroundsTheDisplayedPartsOfThePose) {
    // 20x10 at (0, 0) scaled 2 = x -20..20, y -10..10; 4x4 at (30, -5) = x 28..32, y -7..-3;
    // the third part is hidden by opacity from frame 5 on.
    auto armature = makeArmature(R"({"name": "Box", "parts": [
            {"name": "body", "picture": "body.png", "scaleX": 2, "scaleY": 2},
            {"name": "spark", "picture": "spark.png", "x": 30, "y": -5},
            {"name": "far", "picture": "spark.png", "y": 100}],
        "movements": [{"name": "M", "frames": 10,
                       "tracks": {"far": [{"frame": 0, "y": 100}, {"frame": 5, "y": 100, "opacity": 0}]}}]})",
                                 {Size(20, 10), Size(4, 4)});
    SkeletonPlayback playback(armature);
    // The part "far" covers y 98..102, so the box runs from -10 to 102, which is 112 high; the
    // spark's right edge at 32 makes it 52 wide.
    EXPECT_EQ(playback.box(), Rect(-20, -10, 52, 112));
    ASSERT_TRUE(playback.play("M"));
    // Six updates reach frame 6, one past the keyframe that makes "far" transparent. Without it
    // the height falls back to the body's 20.
    for (int i = 0; i < 6; ++i) (void)playback.advance(kFrame);
    EXPECT_FALSE(playback.isPartDisplayed(2));
    EXPECT_EQ(playback.box(), Rect(-20, -10, 52, 20));
}

TEST(SkeletonPlaybackTest, ReplayingDropsTheOldMovementsEventsAndUnknownNamesChangeNothing) {
    auto armature = makeArmature(R"({"name": "R", "parts": [{"name": "p", "picture": "p.png"}], "movements": [
        {"name": "Short", "frames": 1}, {"name": "Long", "frames": 3, "blendFrames": 1}]})");
    SkeletonPlayback playback(armature);
    ASSERT_TRUE(playback.play("Short"));
    EXPECT_EQ(playback.advance(kFrame), MovementEvent::Start);  // its Complete is now owed
    ASSERT_TRUE(playback.play("Long"));
    std::string got;
    for (int i = 0; i < 6; ++i) got.push_back(letter(playback.advance(kFrame)));
    // An old Complete still waiting would put a C in the first place. Instead the new movement
    // starts after its one blend frame and completes three frames later.
    EXPECT_EQ(got, "S..C..");

    EXPECT_FALSE(playback.play("Missing"));
    // The refused name leaves the current movement in place.
    EXPECT_EQ(playback.movement()->name, "Long");
    // Without an armature playback stays usable: play refuses, advance gives no event and the box
    // is empty.
    SkeletonPlayback empty(nullptr);
    EXPECT_FALSE(empty.play("Long"));
    EXPECT_FALSE(empty.advance(kFrame).has_value());
    EXPECT_EQ(empty.box(), Rect());
}

}  // namespace
}  // namespace engine
