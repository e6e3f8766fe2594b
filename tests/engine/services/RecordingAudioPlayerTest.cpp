/*
 * Pins down the behaviour that tests relying on RecordingAudioPlayer can count on: its call log,
 * its model of the music state and its counters. Most tests drive a fresh player through a
 * sequence of calls and then compare the state it reports. Initialisation is implicit: a volume or
 * play call after a shutdown brings the player up again, and the volumes set earlier survive. The
 * last test covers the process-wide AudioPlayer::shared() and has to put back the instance it
 * found.
 */
#include "engine/services/RecordingAudioPlayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(RecordingAudioPlayer, LogsEveryCallWithItsArguments) {
    RecordingAudioPlayer player;
    std::int64_t frame = 7;
    // The source captures frame by reference, so changing the variable later moves the clock for
    // the calls that follow.
    player.setFrameSource([&frame] { return frame; });
    player.setMusicVolume(1.0f);
    player.preloadMusic("sound/game.ogg");
    player.playMusic("sound/game.ogg", true);
    player.setEffectsVolume(1.0f);
    player.preloadEffect("sound/button.ogg");
    frame = 8;
    EXPECT_EQ(player.playEffect("sound/button.ogg", false, 1.0f, 0.0f, 1.0f) >= 0, true);
    player.stopMusic();
    player.shutdown();

    // The log keeps call order, prints floats with two decimals and flags as 0 or 1. Changing that
    // format breaks tests that compare these strings.
    EXPECT_THAT(player.describedCalls(),
                ElementsAre("setMusicVolume 1.00", "preloadMusic sound/game.ogg", "playMusic sound/game.ogg loop=1",
                            "setEffectsVolume 1.00", "preloadEffect sound/button.ogg",
                            "playEffect sound/button.ogg loop=0 pitch=1.00 pan=0.00 gain=1.00", "stopMusic",
                            "shutdown"));
    // Entry 4 is preloadEffect, made while frame was 7; entry 5 is playEffect, made after it
    // became 8. Each entry therefore carries the frame of its own call, not the frame at the time
    // of reading.
    EXPECT_EQ(player.calls()[4].frame, 7);
    EXPECT_EQ(player.calls()[5].frame, 8);
}

TEST(RecordingAudioPlayer, PlayWhilePausedReplacesAndIsHeard) {
    RecordingAudioPlayer player;
    player.playMusic("sound/game.ogg", true);
    player.pauseMusic();
    ASSERT_EQ(player.musicState(), MusicState::Paused);

    // A play overrides the pause: the new piece is audible at once and does not inherit the Paused
    // state of the piece it replaces.
    player.playMusic("sound/title.ogg", true);
    EXPECT_EQ(player.musicState(), MusicState::Playing);
    EXPECT_EQ(player.currentMusic(), "sound/title.ogg");
    // Resuming afterwards (a foreground, the window closing) neither pauses nor restarts it.
    player.resumeMusic();
    EXPECT_EQ(player.musicState(), MusicState::Playing);
    // One start for game.ogg and one for title.ogg; the resume adds none.
    EXPECT_EQ(player.musicStarts(), 2);
}

// Resume acts on paused music alone. After a stop, or before a first play, both pause and resume
// leave the state at Stopped.
TEST(RecordingAudioPlayer, PauseAndResumeFollowTheMusicState) {
    struct Case {
        const char* name;
        void (*prepare)(RecordingAudioPlayer&);
        void (*act)(RecordingAudioPlayer&);
        MusicState expected;
    };
    // The lambdas capture nothing, so they convert to the plain function pointers in Case. Commas
    // inside them keep the calls in left-to-right order.
    const Case cases[] = {
        {"resume after stop stays stopped",
         [](RecordingAudioPlayer& p) { p.playMusic("sound/game.ogg", true), p.stopMusic(); },
         [](RecordingAudioPlayer& p) { p.resumeMusic(); }, MusicState::Stopped},
        {"pause and resume after stop stay stopped",
         [](RecordingAudioPlayer& p) { p.playMusic("sound/game.ogg", true), p.stopMusic(); },
         [](RecordingAudioPlayer& p) { p.pauseMusic(), p.resumeMusic(); }, MusicState::Stopped},
        {"resume with nothing ever played", [](RecordingAudioPlayer&) {},
         [](RecordingAudioPlayer& p) { p.resumeMusic(); }, MusicState::Stopped},
        {"pause with nothing playing", [](RecordingAudioPlayer&) {},
         [](RecordingAudioPlayer& p) { p.pauseMusic(); }, MusicState::Stopped},
        {"resume on playing music", [](RecordingAudioPlayer& p) { p.playMusic("sound/game.ogg", true); },
         [](RecordingAudioPlayer& p) { p.resumeMusic(), p.resumeMusic(); }, MusicState::Playing},
        {"pause then resume twice", [](RecordingAudioPlayer& p) { p.playMusic("sound/game.ogg", true); },
         [](RecordingAudioPlayer& p) { p.pauseMusic(), p.resumeMusic(), p.resumeMusic(); }, MusicState::Playing},
        {"stop while paused", [](RecordingAudioPlayer& p) { p.playMusic("sound/game.ogg", true), p.pauseMusic(); },
         [](RecordingAudioPlayer& p) { p.stopMusic(), p.resumeMusic(); }, MusicState::Stopped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingAudioPlayer player;
        c.prepare(player);
        // Taken after prepare, whose own play counts as a start, so that the comparison below
        // covers act alone.
        const int starts = player.musicStarts();
        c.act(player);
        EXPECT_EQ(player.musicState(), c.expected);
        EXPECT_EQ(player.musicStarts(), starts) << "nothing but a play starts a piece";
    }
}

TEST(RecordingAudioPlayer, StopKeepsTheDataAndSamePieceRestarts) {
    RecordingAudioPlayer player;
    player.preloadMusic("sound/result.ogg");
    player.playMusic("sound/result.ogg", true);
    player.playMusic("sound/result.ogg", true);
    // Playing the piece that is already playing starts it again, so two identical plays count as
    // two starts.
    EXPECT_EQ(player.musicStarts(), 2);
    player.stopMusic();
    EXPECT_TRUE(player.isMusicLoaded("sound/result.ogg"));
    // Stopping neither unloads the piece nor clears its name; shutdown is what drops the loaded
    // data, as the next test shows.
    EXPECT_EQ(player.currentMusic(), "sound/result.ogg");
}

TEST(RecordingAudioPlayer, UseAfterShutdownReinitialisesAndKeepsTheFirstVolume) {
    RecordingAudioPlayer player;
    player.setMusicVolume(1.0f);
    player.playMusic("sound/title.ogg", true);
    // The volume call and the play share one initialisation.
    ASSERT_EQ(player.initialisations(), 1);

    player.shutdown();
    EXPECT_FALSE(player.isInitialised());
    EXPECT_EQ(player.musicState(), MusicState::Stopped);
    EXPECT_FALSE(player.isMusicLoaded("sound/title.ogg"));

    // The switch turning sound back on: volume first, then preload and play.
    player.setMusicVolume(0.7f);
    EXPECT_TRUE(player.isInitialised());
    // The volume call by itself reinitialises the player. The four calls after it find it running,
    // so the count is still 2 at the end.
    EXPECT_EQ(player.initialisations(), 2);
    player.preloadMusic("sound/title.ogg");
    player.playMusic("sound/title.ogg", true);
    player.setEffectsVolume(1.0f);
    player.preloadEffect("sound/button.ogg");
    player.playEffect("sound/button.ogg", false, 1.0f, 0.0f, 1.0f);

    EXPECT_EQ(player.initialisations(), 2);
    EXPECT_FLOAT_EQ(player.musicVolume(), 0.7f);
    // The volume in force when the piece started. It would differ from 0.7 if the play had come
    // before the volume call or if reinitialising had reset the volume.
    EXPECT_FLOAT_EQ(player.musicVolumeAtStart(), 0.7f);
    EXPECT_EQ(player.musicState(), MusicState::Playing);
    EXPECT_EQ(player.effectPlays(), 1);
}

TEST(RecordingAudioPlayer, ShutdownTwiceAndPlayAfterShutdownKeepEarlierVolumes) {
    RecordingAudioPlayer player;
    player.setMusicVolume(0.25f);
    player.setEffectsVolume(0.5f);
    player.shutdown();
    player.shutdown();
    // The second shutdown is harmless and does not bring the player up again.
    EXPECT_EQ(player.initialisations(), 1);
    player.playMusic("sound/op.ogg", true);
    EXPECT_EQ(player.initialisations(), 2);
    // No volume was set since the shutdown, so 0.25 has to come from before it.
    EXPECT_FLOAT_EQ(player.musicVolumeAtStart(), 0.25f);
    EXPECT_FLOAT_EQ(player.effectsVolume(), 0.5f);
}

TEST(RecordingAudioPlayer, SameEffectTwiceInOneFrameIsTwoPlays) {
    RecordingAudioPlayer player;
    const int first = player.playEffect("sound/button.ogg", false, 1.0f, 0.0f, 1.0f);
    const int second = player.playEffect("sound/button.ogg", false, 1.0f, 0.0f, 1.0f);
    // Each play gets its own id, even for the same file with the same arguments; plays are not
    // merged.
    EXPECT_NE(first, second);
    EXPECT_EQ(player.effectPlays(), 2);
}

// The state is limited to 0..1 (1.5 becomes 1, -0.5 becomes 0), while the log keeps the caller's
// number so that a test can still see an out-of-range argument.
TEST(RecordingAudioPlayer, VolumesAreClampedButLoggedAsGiven) {
    RecordingAudioPlayer player;
    player.setMusicVolume(1.5f);
    player.setEffectsVolume(-0.5f);
    EXPECT_FLOAT_EQ(player.musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(player.effectsVolume(), 0.0f);
    EXPECT_THAT(player.describedCalls(), ElementsAre("setMusicVolume 1.50", "setEffectsVolume -0.50"));
}

TEST(AudioPlayerShared, DefaultsToARecordingPlayerAndCanBeReplaced) {
    // Clearing the shared player makes the next shared() fall back to the default one. The old
    // player is kept here so that it can be handed back at the end.
    auto previous = AudioPlayer::setShared(nullptr);
    auto* recording = dynamic_cast<RecordingAudioPlayer*>(&AudioPlayer::shared());
    ASSERT_NE(recording, nullptr);
    AudioPlayer::shared().playMusic("sound/end.ogg", true);
    EXPECT_EQ(recording->currentMusic(), "sound/end.ogg");

    auto mine = std::make_unique<RecordingAudioPlayer>();
    // Taken before the move, which leaves mine empty. From the replacement on, recording must no
    // longer be used.
    RecordingAudioPlayer* raw = mine.get();
    AudioPlayer::setShared(std::move(mine));
    EXPECT_EQ(&AudioPlayer::shared(), raw);
    AudioPlayer::setShared(std::move(previous));
}

}  // namespace
}  // namespace engine
