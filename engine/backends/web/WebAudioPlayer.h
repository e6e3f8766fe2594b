// The audio player on Web Audio: the page fetches and decodes each sound (Ogg Vorbis, or the asset
// build's MP3 where the browser cannot decode Ogg) and plays it; this keeps the player's own
// state (volumes, re-opening after a shutdown) as the desktop's SDL_mixer player does.
// Decoding is asynchronous: music asked for before its decoding ends starts when it ends; an
// effect still decoding sounds when that ends if it is still near its moment. Until the player's
// first gesture on the page the browser keeps audio still: music waits and starts from its
// beginning then, effects are dropped. A hidden page is silent. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/services/AudioPlayer.h"

namespace engine {

class WebAudioPlayer : public AudioPlayer {
public:
    static constexpr int kAudioChannels = 32;

    // warmPaths: sounds to fetch and decode at once (asset paths), so that the first play of
    // each needs no wait.
    explicit WebAudioPlayer(std::vector<std::string> warmPaths = {});
    ~WebAudioPlayer() override;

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

private:
    bool ensureOpen();

    std::vector<std::string> m_warmPaths;
    bool m_open = false;
    bool m_openFailed = false;  // no Web Audio: silent until the next shutdown
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    int m_nextEffectId = 1;
};

}  // namespace engine
