/*
 * Checks how browser key codes become the engine's keys and how held keys are tracked. The first
 * test looks codes up in a free function; the second drives one WebHeldKeys through a sequence in
 * which the expectations depend on the calls before them.
 */
#include "engine/backends/web/WebKeys.h"

#include <gtest/gtest.h>

namespace {

using engine::Key;

TEST(WebKeysTest, BrowserCodesAreTheDesktopsKeys) {
    struct Case {
        const char* code;
        std::optional<Key> key;
    };
    // Two codes may share one key, as both Enters do, and case counts: "KeyA" gives Key::A while
    // "keya" gives nothing.
    const Case cases[] = {
        {"ArrowLeft", Key::Left}, {"KeyA", Key::A},         {"ArrowRight", Key::Right}, {"KeyD", Key::D},
        {"ArrowUp", Key::Up},     {"ArrowDown", Key::Down}, {"Tab", Key::Tab},          {"Enter", Key::Enter},
        {"NumpadEnter", Key::Enter}, {"Space", Key::Space}, {"Escape", Key::Escape},    {"KeyP", Key::P},
        {"KeyM", Key::M},
        // the characters' names, other keys and near misses mean nothing
        {"a", std::nullopt},      {"Left", std::nullopt},   {"KeyQ", std::nullopt},     {"F11", std::nullopt},
        {"ShiftLeft", std::nullopt}, {"keya", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(engine::keyOfBrowserCode(c.code), c.key);
    }
}

TEST(WebKeysTest, EachPressHasOneReleaseAndRepeatsAreDropped) {
    engine::WebHeldKeys held;
    EXPECT_TRUE(held.press(Key::Left));
    EXPECT_FALSE(held.press(Key::Left)) << "the browser's repeat of a held key";
    EXPECT_TRUE(held.press(Key::Space));
    EXPECT_TRUE(held.release(Key::Left));
    EXPECT_FALSE(held.release(Key::Left)) << "a release without its press";
    EXPECT_FALSE(held.release(Key::Escape));
    // The page loses the keyboard with Space still down: its release is owed, once.
    EXPECT_EQ(held.releaseAll(), std::vector<Key>{Key::Space});
    // releaseAll() must also forget what it returned; otherwise Space would be released twice and
    // its next press dropped as a repeat.
    EXPECT_TRUE(held.releaseAll().empty());
    EXPECT_TRUE(held.press(Key::Space)) << "after the owed release, a new press";
}

}  // namespace
