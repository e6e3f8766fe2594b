// An audio player that plays nothing: it logs every call with its arguments and models the state
// a real player would be in (music playing, paused or stopped, the current piece, the volumes,
// shutdown and re-initialisation), for tests and headless runs. It must keep the same semantics
// as the real backend (see AudioPlayer.h).
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "engine/services/AudioPlayer.h"

namespace engine {

enum class AudioCallKind {
    SetMusicVolume,
    PreloadMusic,
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    SetEffectsVolume,
    PreloadEffect,
    PlayEffect,
    Shutdown,
};

// One call as it was made. Fields a call does not take keep their defaults.
struct AudioCall {
    AudioCallKind kind = AudioCallKind::Shutdown;
    std::string path;
    bool loop = false;
    float volume = 0.0f;
    float pitch = 0.0f;
    float pan = 0.0f;
    float gain = 0.0f;
    std::int64_t frame = -1;  // from the frame source, -1 without one

    // For example "playEffect sound/button.ogg loop=0 pitch=1.00 pan=0.00 gain=1.00".
    std::string describe() const;
    bool operator==(const AudioCall&) const = default;
};
std::ostream& operator<<(std::ostream& os, const AudioCall& call);
const char* audioCallName(AudioCallKind kind);

enum class MusicState { Stopped, Playing, Paused };
std::ostream& operator<<(std::ostream& os, MusicState state);

class RecordingAudioPlayer : public AudioPlayer {
public:
    void setMusicVolume(float volume) override;
    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& path) override;
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void shutdown() override;

    const std::vector<AudioCall>& calls() const { return m_calls; }
    std::vector<std::string> describedCalls() const;
    void clearCalls() { m_calls.clear(); }
    // Stamps each call with a frame number (the test fixture hands in the director's counter).
    void setFrameSource(std::function<std::int64_t()> source) { m_frameSource = std::move(source); }

    MusicState musicState() const { return m_musicState; }
    // The piece last played (kept after a stop, cleared by a shutdown).
    const std::string& currentMusic() const { return m_currentMusic; }
    bool musicLoops() const { return m_musicLoop; }
    // How often a piece was started from its beginning (plays and restarts).
    int musicStarts() const { return m_musicStarts; }
    float musicVolume() const { return m_musicVolume; }
    float effectsVolume() const { return m_effectsVolume; }
    // The volume a piece was heard at when it started: the music volume at the time of the play.
    float musicVolumeAtStart() const { return m_musicVolumeAtStart; }
    bool isInitialised() const { return m_initialised; }
    int initialisations() const { return m_initialisations; }
    int effectPlays() const { return m_effectPlays; }
    bool isMusicLoaded(const std::string& path) const { return m_loadedMusic.count(path) != 0; }
    bool isEffectLoaded(const std::string& path) const { return m_loadedEffects.count(path) != 0; }

private:
    AudioCall& record(AudioCallKind kind);
    void ensureInitialised();

    std::vector<AudioCall> m_calls;
    std::function<std::int64_t()> m_frameSource;
    MusicState m_musicState = MusicState::Stopped;
    std::string m_currentMusic;
    bool m_musicLoop = false;
    int m_musicStarts = 0;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    float m_musicVolumeAtStart = 0.0f;
    bool m_initialised = false;
    int m_initialisations = 0;
    int m_effectPlays = 0;
    int m_nextEffectId = 1;
    std::set<std::string> m_loadedMusic;
    std::set<std::string> m_loadedEffects;
};

}  // namespace engine
