/*
 * Checks the parser that turns skeleton JSON into armatures, and the pose evaluation that works on
 * its result. All tests start from one valid text, kValid: the first reads it and checks fields
 * and defaults, the second samples its "Burn" movement at chosen frames, and the third breaks it
 * one fragment at a time. No files or textures are involved, because the parser takes text and
 * gives back data plus a reason for a refusal.
 */
#include "engine/skeleton/SkeletonParser.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// A small valid file; tests derive broken variants by replacing one fragment of it.
const std::string kValid = R"({
  "format": "marovane-skeleton", "version": 1, "frameRate": 60,
  "armatures": [{
    "name": "Flame",
    "parts": [
      {"name": "top", "picture": "top.png", "z": 2},
      {"name": "base", "picture": "pics/base.png", "x": 3, "opacity": 100},
      {"name": "glow", "picture": "glow.png", "z": 2}
    ],
    "movements": [{
      "name": "Burn", "frames": 20, "blendFrames": 4, "loop": true,
      "tracks": {
        "top": [
          {"frame": 0, "x": 0, "y": 10, "scaleX": 1, "scaleY": 1, "opacity": 0},
          {"frame": 10, "x": 20, "y": 30, "scaleX": 2, "scaleY": 3, "opacity": 200, "picture": "top2.png"},
          {"frame": 20, "picture": "top.png"}
        ]
      }
    }, {
      "name": "Still", "frames": 1
    }]
  }]
})";

// Returns kValid with the first occurrence of a fragment exchanged. If the fragment is not there,
// the text comes back unchanged and the test fails with the fragment's name; without that check,
// editing kValid could quietly turn a broken variant into a valid file.
std::string replaced(const std::string& from, const std::string& to) {
    std::string text = kValid;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(SkeletonParserTest, ReadsAValidFileWithDefaults) {
    SkeletonFileData data;
    std::string error;
    ASSERT_TRUE(parseSkeletonData(kValid, data, error)) << error;
    ASSERT_EQ(data.armatures.size(), 1u);
    const SkeletonArmature& a = data.armatures[0];
    EXPECT_EQ(a.name, "Flame");
    // Fatal, because the lines below index into the parts.
    ASSERT_EQ(a.parts.size(), 3u);
    EXPECT_EQ(a.parts[1].rest.x, 3.0f);
    // "base" gives only x and opacity, so its scale falls back to 1. "top" gives neither, and its
    // opacity falls back to 255.
    EXPECT_EQ(a.parts[1].rest.scaleX, 1.0f);
    EXPECT_EQ(a.parts[1].rest.opacity, 100.0f);
    EXPECT_EQ(a.parts[0].rest.opacity, 255.0f);
    // Lower z first; equal z keeps list order.
    EXPECT_EQ(a.drawOrder, (std::vector<int>{1, 0, 2}));
    // Every distinct picture once, in order of first mention.
    EXPECT_EQ(a.pictures, (std::vector<std::string>{"top.png", "pics/base.png", "glow.png", "top2.png"}));
    // Parsing only collects picture names; the textures are filled in by whoever loads the
    // pictures.
    EXPECT_TRUE(a.textures.empty());

    const SkeletonMovement* burn = a.findMovement("Burn");
    ASSERT_NE(burn, nullptr);
    EXPECT_EQ(burn->frames, 20);
    EXPECT_EQ(burn->blendFrames, 4);
    EXPECT_TRUE(burn->loop);
    const SkeletonMovement* still = a.findMovement("Still");
    ASSERT_NE(still, nullptr);
    // "Still" gives neither blendFrames nor loop, so it starts without a blend and runs once.
    EXPECT_EQ(still->blendFrames, 0);
    EXPECT_FALSE(still->loop);
    // Movement names are matched with their case.
    EXPECT_EQ(a.findMovement("burn"), nullptr);
}

TEST(SkeletonParserTest, PoseInterpolatesLinearlyAndSwapsPicturesAtKeyframes) {
    SkeletonFileData data;
    std::string error;
    ASSERT_TRUE(parseSkeletonData(kValid, data, error)) << error;
    const SkeletonArmature& a = data.armatures[0];
    const SkeletonMovement& burn = *a.findMovement("Burn");
    struct Case {
        double frame;
        float x, y, scaleX, opacity;
        // An index into the armature's pictures: 0 is "top.png" and 3 is "top2.png".
        int picture;
    };
    // Frame 5 lies halfway between the keyframes at 0 and 10: x is (0 + 20) / 2 = 10 and opacity
    // (0 + 200) / 2 = 100. The keyframe at 20 names only a picture, so frame 15 is halfway to x 0,
    // y 0, scale 1 and opacity 255, which makes the opacity (200 + 255) / 2 = 227.5. The picture
    // is never blended and stays that of the last keyframe reached.
    const Case cases[] = {
        {0.0, 0, 10, 1, 0, 0},
        {5.0, 10, 20, 1.5f, 100, 0},
        {10.0, 20, 30, 2, 200, 3},     // the swap takes effect at its keyframe
        {15.0, 10, 15, 1.5f, 227.5f, 3},  // towards the defaults of the last keyframe
        {20.0, 0, 0, 1, 255, 0},
        {25.0, 0, 0, 1, 255, 0},       // the last keyframe holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frame " << c.frame);
        // Part 0 is "top", the only part with a track in "Burn".
        const SkeletonPose p = evaluatePartPose(a, burn, 0, c.frame);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
        EXPECT_FLOAT_EQ(p.scaleX, c.scaleX);
        EXPECT_FLOAT_EQ(p.opacity, c.opacity);
        EXPECT_EQ(p.picture, c.picture);
    }
    // A part without a track keeps its rest pose.
    const SkeletonPose base = evaluatePartPose(a, burn, 1, 7.0);
    EXPECT_EQ(base.x, 3.0f);
    EXPECT_EQ(base.opacity, 100.0f);
    EXPECT_EQ(base.picture, 1);
}

TEST(SkeletonParserTest, RefusesMalformedFilesWithAReason) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Each variant made by replaced differs from the valid file in one place, so the refusal can
    // be put down to that change. The fragments are picked to match where they should: "frames": 1
    // is found only in "Still", since "Burn" has 20, and "x": 20 only in the keyframe at frame 10.
    // Changing that keyframe's frame to 0 gives two keyframes at frame 0, so equal frames count as
    // out of order too.
    const Case cases[] = {
        {"empty", ""},
        {"not JSON", "hello"},
        {"truncated", kValid.substr(0, kValid.size() / 2)},
        {"top level array", "[1, 2]"},
        {"wrong format", replaced("\"marovane-skeleton\"", "\"other\"")},
        {"version 2", replaced("\"version\": 1", "\"version\": 2")},
        {"version as text", replaced("\"version\": 1", "\"version\": \"1\"")},
        {"other frame rate", replaced("\"frameRate\": 60", "\"frameRate\": 30")},
        {"no armatures", replaced("\"armatures\"", "\"armaturez\"")},
        {"armature without name", replaced("\"name\": \"Flame\"", "\"title\": \"Flame\"")},
        {"empty armature name", replaced("\"name\": \"Flame\"", "\"name\": \"\"")},
        {"duplicate part", replaced("\"name\": \"glow\"", "\"name\": \"top\"")},
        {"duplicate movement", replaced("\"name\": \"Still\"", "\"name\": \"Burn\"")},
        {"part without picture", replaced("\"picture\": \"glow.png\"", "\"pic\": \"glow.png\"")},
        {"picture climbing out", replaced("\"pics/base.png\"", "\"../base.png\"")},
        {"picture climbing out inside", replaced("\"pics/base.png\"", "\"pics/../../x.png\"")},
        {"absolute picture", replaced("\"pics/base.png\"", "\"/etc/passwd\"")},
        {"empty path component", replaced("\"pics/base.png\"", "\"pics//base.png\"")},
        {"swap climbing out", replaced("\"top2.png\"", "\"../top2.png\"")},
        {"zero frames", replaced("\"frames\": 1", "\"frames\": 0")},
        {"fractional frames", replaced("\"frames\": 1", "\"frames\": 1.5")},
        {"huge frames", replaced("\"frames\": 1", "\"frames\": 1e30")},
        {"frames beyond int64", replaced("\"frames\": 1", "\"frames\": 99999999999999999999")},
        {"negative blend", replaced("\"blendFrames\": 4", "\"blendFrames\": -1")},
        {"loop as text", replaced("\"loop\": true", "\"loop\": \"yes\"")},
        {"track of unknown part", replaced("\"top\": [", "\"nose\": [")},
        {"empty track", replaced("\"tracks\": {", "\"tracks\": {\"glow\": [],")},
        {"keyframes out of order", replaced("{\"frame\": 10,", "{\"frame\": 0,")},
        {"keyframe beyond the end", replaced("{\"frame\": 20,", "{\"frame\": 21,")},
        {"opacity above 255", replaced("\"opacity\": 200", "\"opacity\": 256")},
        {"negative scale", replaced("\"scaleX\": 2", "\"scaleX\": -2")},
        {"coordinate out of range", replaced("\"x\": 20", "\"x\": 1e9")},
        {"number as text", replaced("\"x\": 20", "\"x\": \"20\"")},
        {"oversized", std::string(kMaxSkeletonFileBytes + 1, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkeletonFileData data;
        // Starts with a leftover armature, so the last check proves that a refusal empties the
        // result and does not just leave it alone.
        data.armatures.emplace_back();
        std::string error;
        EXPECT_FALSE(parseSkeletonData(c.text, data, error));
        EXPECT_FALSE(error.empty());
        // The reason has to fit on a single line, as the store reports a refused file in one log
        // line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_TRUE(data.armatures.empty());
    }
}

}  // namespace
}  // namespace engine
