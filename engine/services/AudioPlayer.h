// The audio player: looping background music and one-shot sound effects, with volumes, preload,
// pause, resume, stop and shutdown. Engine types only; backends implement it. Main thread only.
//
// Semantics every backend keeps:
// - Volumes run from 0.0 to 1.0 and are the player's own state: a volume set before a play holds
//   for that play, the music volume applies to the music playing now and to later plays, and
//   volumes survive a shutdown.
// - Playing music while music plays or is paused replaces it and is heard (never left paused);
//   playing the piece that already plays restarts it. Stop keeps the decoded data loaded.
// - Pause is a no-op when nothing plays. Resume continues paused music only: it never restarts
//   stopped music and does nothing to music that plays.
// - Effects overlap: every play takes a channel of its own (at least 16), so the same effect
//   played twice in one frame sounds twice; a play with every channel busy is dropped.
// - Shutdown stops music and effects and may drop loaded data. The first call after a shutdown
//   re-initialises the player lazily, and the volume that call sets is the one that holds.
// - A missing or unreadable sound file is silent, with one log line naming the path.
// - No sum of sounds clips: the mix keeps headroom and ends in a SoftLimiter (media/), which
//   leaves what stays under its threshold bit-exact.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // The installed player. Until a host installs one, a RecordingAudioPlayer is installed, so
    // tests and headless runs never open an audio device.
    static AudioPlayer& shared();
    // Installs a player and returns the previous one; nullptr reinstalls a fresh recording player.
    static std::unique_ptr<AudioPlayer> setShared(std::unique_ptr<AudioPlayer> player);

    // Paths are asset paths, relative to the resource folder (or absolute).
    virtual void setMusicVolume(float volume) = 0;
    virtual void preloadMusic(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;

    virtual void setEffectsVolume(float volume) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    // Pitch is accepted for the callers' sake and played at 1.0; pan -1 (left) to 1 (right);
    // gain is multiplied by the effects volume. Returns an id of the play, or -1 when nothing
    // plays (missing file, every channel busy, no device).
    virtual int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;

    virtual void shutdown() = 0;
};

}  // namespace engine
