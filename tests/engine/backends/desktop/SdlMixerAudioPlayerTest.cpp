/*
 * Runs the audio player against SDL's dummy driver and checks its state after sequences of calls,
 * along with the lines it logs. The fixture opens the player, captures the log in m_lines and
 * skips the test when no device opens. The music tests follow play, pause, stop, resume and
 * reopening; the effect test fills the mixer's channels; the last two count log lines for files
 * that cannot be loaded.
 */
#include "engine/backends/desktop/SdlMixerAudioPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnreadableFiles.h"

namespace engine {
namespace {

// A two-second Ogg Vorbis tone beside this file: long enough to still play when looked at.
std::string toneFile() { return (std::filesystem::path(__FILE__).parent_path() / "data" / "tone.ogg").string(); }

class SdlMixerAudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already chosen in the environment. It must be set before the
        // first player call below, which opens the device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        m_previousSink = setLogSink([this](LogLevel, const std::string& line) { m_lines.push_back(line); });
        // Serves to open the device: the player opens on its first call, so isOpen() tells
        // something only after it.
        m_player.setMusicVolume(1.0f);
        if (!m_player.isOpen()) GTEST_SKIP() << "no audio device, even the dummy one";
        // Drops whatever opening the device logged, so the tests that expect exactly one line
        // count only their own.
        m_lines.clear();
    }
    void TearDown() override {
        m_player.shutdown();
        // The sink captures this fixture, so it must be taken out before the fixture is destroyed.
        // It goes after shutdown() so that lines logged while closing still have a live target.
        // TearDown also runs when SetUp skipped.
        setLogSink(m_previousSink);
    }

    SdlMixerAudioPlayer m_player;
    std::vector<std::string> m_lines;
    LogSink m_previousSink;
};

TEST_F(SdlMixerAudioPlayerTest, PlayWhilePausedReplacesAndIsHeard) {
    m_player.playMusic(toneFile(), true);
    ASSERT_TRUE(m_player.isMusicPlaying());
    m_player.pauseMusic();
    ASSERT_TRUE(m_player.isMusicPaused());

    m_player.playMusic(toneFile(), true);
    EXPECT_TRUE(m_player.isMusicPlaying());
    EXPECT_FALSE(m_player.isMusicPaused());
}

// Covers both ways into the stopped state, from paused and from playing, because a pause left over
// from before the stop could otherwise let resumeMusic() start the track again.
TEST_F(SdlMixerAudioPlayerTest, ResumeNeverRestartsStoppedMusic) {
    m_player.playMusic(toneFile(), true);
    m_player.pauseMusic();
    m_player.stopMusic();
    m_player.resumeMusic();
    EXPECT_FALSE(m_player.isMusicPlaying());
    m_player.playMusic(toneFile(), true);
    m_player.stopMusic();
    m_player.resumeMusic();
    EXPECT_FALSE(m_player.isMusicPlaying());
}

TEST_F(SdlMixerAudioPlayerTest, ShutdownThenFirstCallReopensWithItsVolume) {
    m_player.playMusic(toneFile(), true);
    m_player.shutdown();
    EXPECT_FALSE(m_player.isOpen());
    // The first call after shutdown() both reopens the device and carries a setting, so the volume
    // must survive the opening; the level is checked at the end, after music has started.
    m_player.setMusicVolume(0.7f);
    EXPECT_TRUE(m_player.isOpen());
    m_player.preloadMusic(toneFile());
    m_player.playMusic(toneFile(), true);
    EXPECT_TRUE(m_player.isMusicPlaying());
    EXPECT_EQ(m_player.musicVolumeLevel(), 45);  // 0.7 of 64 (the mixer's 128 less the headroom), rounded
}

TEST_F(SdlMixerAudioPlayerTest, SameEffectTwiceTakesTwoChannelsAndAFullMixerDrops) {
    const int first = m_player.playEffect(toneFile(), false, 1.0f, 0.0f, 1.0f);
    const int second = m_player.playEffect(toneFile(), false, 1.0f, 0.0f, 1.0f);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(m_player.playingEffectChannels(), 2);
    // Starts at 2 because two channels are already taken. The tone lasts long enough for them all
    // to be busy together, so the next effect finds no free channel and gets -1 instead of cutting
    // another off.
    for (int i = 2; i < SdlMixerAudioPlayer::kAudioChannels; ++i) {
        ASSERT_GE(m_player.playEffect(toneFile(), false, 1.0f, 0.0f, 1.0f), 0) << i;
    }
    EXPECT_EQ(m_player.playEffect(toneFile(), false, 1.0f, 0.0f, 1.0f), -1);
    EXPECT_GE(SdlMixerAudioPlayer::kAudioChannels, 16);
}

TEST_F(SdlMixerAudioPlayerTest, MissingFileIsSilentWithOneLogLine) {
    const std::string missing = "/nonexistent/sound/he9.ogg";
    EXPECT_EQ(m_player.playEffect(missing, false, 1.0f, 0.0f, 1.0f), -1);
    EXPECT_EQ(m_player.playEffect(missing, false, 1.0f, 0.0f, 1.0f), -1);
    m_player.playMusic(missing, true);
    EXPECT_FALSE(m_player.isMusicPlaying());
    // Three failed attempts, two as an effect and one as music, share a single line: a path is
    // reported once, not once per call or per kind of sound.
    ASSERT_EQ(m_lines.size(), 1u);
    EXPECT_NE(m_lines[0].find(missing), std::string::npos);
}

TEST_F(SdlMixerAudioPlayerTest, UnreadableFileIsSilentWithOneLogLine) {
    testsupport::BlockingWatchdog watchdog;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("marovane-audio-" + std::to_string(getpid()))).string();
    for (const testsupport::UnreadableFile& file : testsupport::makeUnreadableFiles(dir, "title.ogg")) {
        SCOPED_TRACE(file.kind);
        // Cleared for each file, so the count below covers the four calls on this path alone; a
        // failed preload followed by a failed play must still give one line.
        m_lines.clear();
        m_player.preloadMusic(file.path);
        m_player.playMusic(file.path, true);
        EXPECT_FALSE(m_player.isMusicPlaying());
        m_player.preloadEffect(file.path);
        EXPECT_EQ(m_player.playEffect(file.path, false, 1.0f, 0.0f, 1.0f), -1);
        ASSERT_EQ(m_lines.size(), 1u);
        EXPECT_NE(m_lines[0].find(file.path), std::string::npos) << m_lines[0];
    }
}

}  // namespace
}  // namespace engine
