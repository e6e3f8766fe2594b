// The audio player on SDL2_mixer: Ogg Vorbis music and effects on kAudioChannels channels, mixed
// with headroom and through a SoftLimiter, so that no sum of them clips. Opens the device lazily
// at the first call (again after a shutdown), keeping the volumes. Main thread only; no SDL type.
#pragma once

#include <memory>
#include <string>

#include "engine/services/AudioPlayer.h"

namespace engine {

class SdlMixerAudioPlayer : public AudioPlayer {
public:
    static constexpr int kAudioChannels = 32;

    SdlMixerAudioPlayer();
    ~SdlMixerAudioPlayer() override;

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

    // Opens the device now rather than at the first call that needs it; false, with its log
    // line, when it cannot be opened (the player then stays silent, as it would anyway).
    [[nodiscard]] bool openDevice();

    // Observations of the device state (tests, diagnostics).
    bool isOpen() const;
    bool isMusicPlaying() const;  // playing and not paused
    bool isMusicPaused() const;
    int playingEffectChannels() const;
    int musicVolumeLevel() const;  // the mixer's level, 0 to 64 (half its range: headroom); -1 when closed

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
