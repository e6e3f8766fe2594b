/*
 * Keeps volumes and open state on this side and passes playback requests on to the page's audio
 * calls. Every request goes through ensureOpen first, so the audio opens on first use rather than
 * in the constructor, and after a failed open requests do nothing until shutdown clears the flag.
 */
#include "engine/backends/web/WebAudioPlayer.h"

#include <algorithm>

#include "engine/backends/web/WebServiceCalls.h"
#include "engine/services/Files.h"

namespace engine {
namespace {

float clampUnit(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

WebAudioPlayer::WebAudioPlayer(std::vector<std::string> warmPaths) : m_warmPaths(std::move(warmPaths)) {}

WebAudioPlayer::~WebAudioPlayer() { marovane_audio_shutdown(); }

// Tries to open at most once between shutdowns: later calls return the remembered outcome. The
// warm paths are preloaded again after each successful open.
bool WebAudioPlayer::ensureOpen() {
    if (m_open) return true;
    if (m_openFailed) return false;
    // The volumes are the player's: a volume set before this (re-)open holds.
    if (marovane_audio_open(m_musicVolume, m_effectsVolume, Files::shared().resourceDir().c_str()) == 0) {
        m_openFailed = true;  // the page logged why
        return false;
    }
    m_open = true;
    for (const std::string& path : m_warmPaths) marovane_audio_preload(path.c_str());
    return true;
}

void WebAudioPlayer::setMusicVolume(float volume) {
    m_musicVolume = clampUnit(volume);
    // The volume is stored before opening, so it is kept even when the audio cannot open. The
    // first argument picks the group: 1 for music, 0 for effects.
    if (ensureOpen()) marovane_audio_set_volume(1, m_musicVolume);
}

void WebAudioPlayer::preloadMusic(const std::string& path) {
    if (ensureOpen()) marovane_audio_preload(path.c_str());
}

void WebAudioPlayer::playMusic(const std::string& path, bool loop) {
    if (ensureOpen()) marovane_audio_play_music(path.c_str(), loop ? 1 : 0);
}

void WebAudioPlayer::stopMusic() {
    if (ensureOpen()) marovane_audio_stop_music();
}

void WebAudioPlayer::pauseMusic() {
    if (ensureOpen()) marovane_audio_pause_music();
}

void WebAudioPlayer::resumeMusic() {
    if (ensureOpen()) marovane_audio_resume_music();
}

void WebAudioPlayer::setEffectsVolume(float volume) {
    m_effectsVolume = clampUnit(volume);
    if (ensureOpen()) marovane_audio_set_volume(0, m_effectsVolume);
}

void WebAudioPlayer::preloadEffect(const std::string& path) {
    if (ensureOpen()) marovane_audio_preload(path.c_str());
}

// Pitch is ignored here. Returns a fresh id only when the page reports a sound, otherwise -1, and
// a refused effect uses up no id.
int WebAudioPlayer::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan, float gain) {
    if (!ensureOpen()) return -1;
    const int sounds = marovane_audio_play_effect(path.c_str(), loop ? 1 : 0, std::clamp(pan, -1.0f, 1.0f),
                                                  clampUnit(gain), kAudioChannels);
    return sounds != 0 ? m_nextEffectId++ : -1;
}

void WebAudioPlayer::shutdown() {
    if (m_open) marovane_audio_shutdown();
    m_open = false;
    m_openFailed = false;
}

}  // namespace engine
