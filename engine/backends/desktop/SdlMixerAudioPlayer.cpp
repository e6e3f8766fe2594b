#include "engine/backends/desktop/SdlMixerAudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/media/SoftLimiter.h"
#include "engine/services/FileIo.h"
#include "engine/services/Files.h"

namespace engine {
namespace {

// The mixer adds the music and every channel at half their level, so that sums up to twice full
// scale stay in its 16 bits instead of saturating there; the limiter on its output gives the
// level back and bends the peaks of the sum under full scale.
constexpr int kMixHeadroom = 2;

int mixerLevel(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME / kMixHeadroom));
}

// The mixer's post-mix hook, on the audio thread: the whole mix, 16-bit samples.
void limitMix(void* limiter, Uint8* stream, int bytes) {
    auto* soft = static_cast<SoftLimiter*>(limiter);
    const std::size_t frames =
        static_cast<std::size_t>(bytes) / sizeof(std::int16_t) / static_cast<std::size_t>(soft->channels());
    soft->process(reinterpret_cast<std::int16_t*>(stream), frames);
}

}  // namespace

struct SdlMixerAudioPlayer::Impl {
    bool open = false;
    bool openFailed = false;  // stays silent (and quiet) until the next shutdown
    bool ownsAudioSubsystem = false;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    std::unordered_map<std::string, Mix_Music*> music;
    std::unordered_map<std::string, Mix_Chunk*> effects;
    std::set<std::string> reportedMissing;  // one log line per file that cannot be loaded
    std::unique_ptr<SoftLimiter> limiter;  // touched by the audio thread only while open

    bool ensureOpen() {
        if (open) return true;
        if (openFailed) return false;
        if (!SDL_WasInit(SDL_INIT_AUDIO)) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("SDL audio", SDL_GetError());
            ownsAudioSubsystem = true;
        }
        if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) ENGINE_LOGW("audio: no Ogg Vorbis support (%s)", Mix_GetError());
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            Mix_Quit();
            releaseSubsystem();
            return fail("the audio device", Mix_GetError());
        }
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        // The mixer keeps the format it is asked for and converts for the device itself.
        if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS) {
            Mix_CloseAudio();
            Mix_Quit();
            releaseSubsystem();
            return fail("the audio device in 16 bits", Mix_GetError());
        }
        SoftLimiterDef def;
        def.channels = channels;
        def.sampleRate = frequency;
        def.inputGain = kMixHeadroom;
        limiter = std::make_unique<SoftLimiter>(def);
        Mix_SetPostMix(limitMix, limiter.get());
        Mix_AllocateChannels(kAudioChannels);
        open = true;
        // The volumes are ours, not the device's: a volume set before this re-open holds.
        Mix_VolumeMusic(mixerLevel(musicVolume));
        Mix_Volume(-1, mixerLevel(effectsVolume));
        return true;
    }

    bool fail(const char* what, const char* why) {
        ENGINE_LOGW("audio: cannot open %s (%s); sound stays off", what, why);
        openFailed = true;
        return false;
    }

    void releaseSubsystem() {
        if (ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsAudioSubsystem = false;
    }

    void close() {
        if (open) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
            for (auto& [path, chunk] : effects) Mix_FreeChunk(chunk);
            for (auto& [path, piece] : music) Mix_FreeMusic(piece);
            Mix_SetPostMix(nullptr, nullptr);
            Mix_CloseAudio();
            Mix_Quit();
            releaseSubsystem();
            reportLimiter();
        }
        limiter.reset();
        effects.clear();
        music.clear();
        reportedMissing.clear();
        open = false;
        openFailed = false;
    }

    // Once the device has stopped: what the limiter did, and whether the mix saturated before it.
    void reportLimiter() const {
        if (!limiter) return;
        if (limiter->saturatedInputSamples() > 0)
            ENGINE_LOGW("audio: %llu samples saturated in the mix before the limiter",
                        static_cast<unsigned long long>(limiter->saturatedInputSamples()));
        if (limiter->lowestGain() < 1.0)
            ENGINE_LOGD("audio: the limiter took peaks down by up to %.2f dB",
                        -20.0 * std::log10(limiter->lowestGain()));
    }

    void reportMissing(const std::string& path, const char* why) {
        if (reportedMissing.insert(path).second)
            ENGINE_LOGW("audio: cannot load %s (%s)", path.c_str(), why);
    }

    // The resolved path of a sound the mixer can read, or nothing (reported once). The mixer reads
    // the file itself; the check first keeps it from blocking on a FIFO or reading a folder.
    std::optional<std::string> readablePath(const std::string& path) {
        std::string resolved = Files::shared().resourcePath(path);
        std::string why;
        if (checkReadableFile(resolved, why) != FileReadStatus::Ok) {
            reportMissing(path, why.c_str());
            return std::nullopt;
        }
        return resolved;
    }

    Mix_Music* loadMusic(const std::string& path) {
        if (auto it = music.find(path); it != music.end()) return it->second;
        const std::optional<std::string> resolved = readablePath(path);
        if (!resolved)
            return nullptr;
        Mix_Music* piece = Mix_LoadMUS(resolved->c_str());
        if (!piece) {
            reportMissing(path, Mix_GetError());
            return nullptr;
        }
        music.emplace(path, piece);
        return piece;
    }

    Mix_Chunk* loadEffect(const std::string& path) {
        if (auto it = effects.find(path); it != effects.end()) return it->second;
        const std::optional<std::string> resolved = readablePath(path);
        if (!resolved)
            return nullptr;
        Mix_Chunk* chunk = Mix_LoadWAV(resolved->c_str());
        if (!chunk) {
            reportMissing(path, Mix_GetError());
            return nullptr;
        }
        effects.emplace(path, chunk);
        return chunk;
    }
};

SdlMixerAudioPlayer::SdlMixerAudioPlayer() : m_impl(std::make_unique<Impl>()) {}

SdlMixerAudioPlayer::~SdlMixerAudioPlayer() { m_impl->close(); }

void SdlMixerAudioPlayer::setMusicVolume(float volume) {
    // Store first, so that a re-open caused by this very call applies the new volume.
    m_impl->musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (m_impl->ensureOpen()) Mix_VolumeMusic(mixerLevel(m_impl->musicVolume));
}

void SdlMixerAudioPlayer::preloadMusic(const std::string& path) {
    if (m_impl->ensureOpen()) m_impl->loadMusic(path);
}

void SdlMixerAudioPlayer::playMusic(const std::string& path, bool loop) {
    if (!m_impl->ensureOpen()) return;
    // Replacing: the old piece ends even when the new one cannot be loaded.
    Mix_HaltMusic();
    Mix_Music* piece = m_impl->loadMusic(path);
    if (!piece) return;
    if (Mix_PlayMusic(piece, loop ? -1 : 1) != 0) {
        ENGINE_LOGW("audio: cannot play %s (%s)", path.c_str(), Mix_GetError());
        return;
    }
    // The mixer's pause flag is global and, in some versions, outlives a halt and a new play: clear
    // it, or music played while paused would stay silent.
    Mix_ResumeMusic();
    Mix_VolumeMusic(mixerLevel(m_impl->musicVolume));
}

void SdlMixerAudioPlayer::stopMusic() {
    if (m_impl->ensureOpen()) Mix_HaltMusic();
}

void SdlMixerAudioPlayer::pauseMusic() {
    if (!m_impl->ensureOpen()) return;
    if (Mix_PlayingMusic() && !Mix_PausedMusic()) Mix_PauseMusic();
}

void SdlMixerAudioPlayer::resumeMusic() {
    if (!m_impl->ensureOpen()) return;
    // Only music that is still there and paused: a halted piece never starts again.
    if (Mix_PlayingMusic() && Mix_PausedMusic()) Mix_ResumeMusic();
}

void SdlMixerAudioPlayer::setEffectsVolume(float volume) {
    m_impl->effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    if (m_impl->ensureOpen()) Mix_Volume(-1, mixerLevel(m_impl->effectsVolume));
}

void SdlMixerAudioPlayer::preloadEffect(const std::string& path) {
    if (m_impl->ensureOpen()) m_impl->loadEffect(path);
}

int SdlMixerAudioPlayer::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan, float gain) {
    if (!m_impl->ensureOpen()) return -1;
    Mix_Chunk* chunk = m_impl->loadEffect(path);
    if (!chunk) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        ENGINE_LOGD("audio: every channel busy, %s dropped", path.c_str());
        return -1;
    }
    Mix_Volume(channel, mixerLevel(m_impl->effectsVolume * std::clamp(gain, 0.0f, 1.0f)));
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);  // 255, 255 for the centre removes the panning
    return channel;
}

void SdlMixerAudioPlayer::shutdown() { m_impl->close(); }

bool SdlMixerAudioPlayer::openDevice() { return m_impl->ensureOpen(); }

bool SdlMixerAudioPlayer::isOpen() const { return m_impl->open; }

bool SdlMixerAudioPlayer::isMusicPlaying() const {
    return m_impl->open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

bool SdlMixerAudioPlayer::isMusicPaused() const {
    return m_impl->open && Mix_PlayingMusic() && Mix_PausedMusic();
}

int SdlMixerAudioPlayer::playingEffectChannels() const { return m_impl->open ? Mix_Playing(-1) : 0; }

int SdlMixerAudioPlayer::musicVolumeLevel() const { return m_impl->open ? Mix_VolumeMusic(-1) : -1; }

}  // namespace engine
